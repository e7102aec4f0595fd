#pragma once

#include "desktop/ScriptedDialogRunner.h"
#include "mainwindow/Form1.h"
#include "platform/RecordingReportPrinter.h"
#include "platform/ScriptedFileChooser.h"
#include "platform/ScriptedPrompt.h"
#include "platform/ScriptedScanTypeChooser.h"
#include "settings/SettingsStore.h"
#include "windows/ScanproofApp.h"
#include "windows/StartForm.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// One whole run of the program with every service scripted: messages, file dialogs, the scan-type
// question, the printer, the About box, the clock and the end of the run. The settings live in a
// folder of the run's own. Keys and clicks reach the real windows as the user's would.
struct AppRun {
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    ScriptedFileChooser chooser;
    ScriptedScanTypeChooser scanTypes;
    ScriptedDialogRunner dialogs;
    RecordingReportPrinter printer;
    std::unique_ptr<SettingsStore> store;
    // The page reader's engines: none by default, so that a run does not hang on the real reader's
    // timing; a test of the reading sets its own before the scan is opened.
    FieldReaderFactory readers = [] { return std::unique_ptr<FieldReader>(); };
    // The line finder; empty: the real one.
    std::function<PageLines::Reading(const QImage &, const std::function<bool()> &)> finder;
    // A page whose print lines it up is calibrated without keys (a test of the stages' own proposals
    // turns it off).
    bool lineUp = true;
    std::unique_ptr<ScanproofApp> app;
    bool quit = false;

    // storePath: the settings file, by default one in the run's own folder. realPrinter: a printer
    // to use instead of the recording one.
    explicit AppRun(const QString &storePath = QString(), ReportPrinter *realPrinter = nullptr) {
        store = std::make_unique<SettingsStore>(
            storePath.isEmpty() ? dir.filePath(QStringLiteral("Scanproof.conf")) : storePath);
        ScanproofApp::Services sv;
        sv.prompt = &prompt;
        sv.chooser = &chooser;
        sv.store = store.get();
        sv.scanTypes = &scanTypes;
        sv.dialogs = &dialogs;
        sv.readers = [this] { return readers ? readers() : nullptr; };
        sv.findLines = [this](const QImage &scan, const std::function<bool()> &cancelled) {
            return finder ? finder(scan, cancelled) : PageLines::read(scan, cancelled);
        };
        sv.lineUpFromPrint = [this] { return lineUp; };
        sv.printer = realPrinter ? realPrinter : &printer;
        sv.quit = [this] { quit = true; };
        sv.now = [] { return QDateTime(QDate(2024, 5, 6), QTime(10, 30)); };
        app = std::make_unique<ScanproofApp>(sv);
    }
    ~AppRun() { app.reset(); }
    AppRun(const AppRun &) = delete;
    AppRun &operator=(const AppRun &) = delete;

    RunState &s() { return app->state(); }
    Form1 *window() { return app->mainWindow(); }

    // Every scan-type question answered with this layout.
    void answerScanTypes(const ScanTypeChooser::Choice &choice) {
        for (int k = 0; k < 8; ++k)
            scanTypes.answers << choice;
    }

    // A key pressed on the main window, as the keyboard delivers it.
    void key(int k, Qt::KeyboardModifiers mods = {}) {
        Form1 *w = window();
        if (!w->isActiveWindow()) {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
        }
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key(k), mods);
    }
    void click(const char *button) {
        auto *b = window()->findChild<QAbstractButton *>(QLatin1String(button));
        QVERIFY(b && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The start screen's four steps, the file dialogs answered from chooser.answers.
    void throughStartScreen() {
        StartForm *f = app->startForm();
        QVERIFY(f->stage(1)->isEnabled());
        f->stage(1)->click();
        QTRY_VERIFY(f->stage(2)->isEnabled());
        f->stage(2)->click();
        QTRY_VERIFY(f->stage(3)->isEnabled());
        f->stage(3)->click();
        QTRY_VERIFY(f->stage(4)->isEnabled());
        f->stage(4)->click();
    }
    // Accepts every proposal of the calibration.
    void calibrate() {
        QTRY_VERIFY(window() && window()->isVisible());
        QTRY_VERIFY(s().calib.CalibStage >= 1);
        for (int guard = 0; guard < 8 && s().calib.CalibStage > 0; ++guard)
            key(Qt::Key_Return);
        QCOMPARE(s().calib.CalibStage, qint16(0));
    }
};
