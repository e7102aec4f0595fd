// The windows on a screen of 1600 x 1000 pixels at 100 %, 150 % and 200 % (CTest runs this with
// QT_SCALE_FACTOR 1, 1.5 and 2): every label shows its whole text, and the main window, least size
// and footer included, stays inside the screen's available area.

#include "AppRun.h"
#include "desktop/QtFileChooser.h"
#include "desktop/ScanView.h"
#include "help/HelpPages.h"
#include "mainwindow/DiagPanel.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ScanTypesDialog.h"
#include "windows/AboutBox.h"
#include "windows/HelpWindow.h"
#include "windows/StartForm.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Falls back to 1.0 when the variable is unset or not a number, so the test also runs outside
// CTest.
double scaleAsked() {
    bool ok = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

// The folder is a string literal from the build, joined to the next one by the preprocessor stage,
// so the macro must stay a quoted string.
QString sample(const char *name) {
    return QStringLiteral(SCANPROOF_SOURCE_DIR "/samples/") + QLatin1String(name);
}

// The labels of a window that do not show their whole text, each with what it needs and has.
QStringList cutLabels(const QWidget &window) {
    QStringList cut;
    for (const QLabel *l : window.findChildren<QLabel *>()) {
        // isVisibleTo asks whether the label would show if the window did, so deliberately hidden
        // labels are skipped and empty ones have nothing to cut.
        if (l->text().isEmpty() || !l->isVisibleTo(&window))
            continue;
        const QSize has = l->size();
        // A wrapping label can trade width for height, so its width is taken as given and the
        // height for it is asked. A label on one line needs its full size hint in both directions.
        const QSize needs =
            l->wordWrap() ? QSize(has.width(), l->heightForWidth(has.width())) : l->sizeHint();
        if (needs.width() > has.width() || needs.height() > has.height())
            cut << QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
                       .arg(l->objectName(), l->text())
                       .arg(needs.width())
                       .arg(needs.height())
                       .arg(has.width())
                       .arg(has.height());
    }
    return cut;
}

// Whether the child's whole rectangle shows on the screen.
bool onScreen(const QWidget &child, const QRect &area) {
    // The child's corner is turned into screen coordinates because the available area is given in
    // those.
    return area.contains(QRect(child.mapToGlobal(QPoint(0, 0)), child.size()));
}

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void screenAsConfigured();
    void wholeLabels_data();
    void wholeLabels();
    void mainWindowInsideTheScreen();
    void fileDialogSizedToTheScreen();
};

void TestScreenFit::screenAsConfigured() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    // Guards the other tests: if the scale or the screen is not the one asked for, their results
    // say nothing about it.
    QCOMPARE(screen->devicePixelRatio(), scaleAsked());
    // Qt gives the size in logical pixels, so a larger scale leaves less room: 1600 x 1000 becomes
    // 1067 x 667 at 1.5 and 800 x 500 at 2.
    QCOMPARE(screen->size(), QSize(qRound(1600 / scaleAsked()), qRound(1000 / scaleAsked())));
}

void TestScreenFit::wholeLabels_data() {
    // The column holds functions that build a window, not windows, so a window is made when its
    // row runs and belongs to the test from then on.
    QTest::addColumn<std::function<QWidget *()>>("make");
    QTest::newRow("About box") << std::function<QWidget *()>(
        [] { return new AboutBox(StartForm::versionText()); });
    QTest::newRow("start screen") << std::function<QWidget *()>([] {
        auto *f = new StartForm;
        f->Load();
        return f;
    });
    QTest::newRow("start screen, files chosen") << std::function<QWidget *()>([] {
        auto *f = new StartForm;
        // Takes the place of the user's choice of files and has to be set before the stage clicks
        // below. The long scan name puts the label's width to the test.
        f->LoadFiles = [](FileKind kind) -> std::optional<QString> {
            return kind == FileKind::Scan ? QStringLiteral("/scans/Births 1866 September B3 page 0244.jpg")
                                          : QStringLiteral("/t/1866B3-0244.SCA");
        };
        f->Load();
        f->Stage1_Click();
        f->Stage2_Click();
        return f;
    });
    QTest::newRow("scan-type form") << std::function<QWidget *()>([] {
        auto *d = new ScanTypesDialog;
        d->fill(1, 3, false);
        return d;
    });
    // One row per help page, counted from the pages themselves, so an added page is tested without
    // a change here.
    for (int page = 0; page < HelpPages::count(); ++page)
        QTest::addRow("help page %d", page) << std::function<QWidget *()>([page] {
            auto *h = new HelpWindow(QStringLiteral("/home/user/.config/Scanproof/Scanproof.conf"));
            // The test holds the window in a unique_ptr. Deletion on close would free it a second
            // time, so it is switched off.
            h->setAttribute(Qt::WA_DeleteOnClose, false);
            // Pages are reached by stepping forward from the first, so page 3 takes three steps
            // and page 0 none.
            for (int i = 0; i < page; ++i)
                h->ShowHelpPage(+1);
            return h;
        });
}

void TestScreenFit::wholeLabels() {
    QFETCH(std::function<QWidget *()>, make);
    std::unique_ptr<QWidget> window(make());
    window->show();
    // The sizes are settled by the layout when the window is shown, so the labels are not measured
    // before.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QStringList cut = cutLabels(*window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("; "))));
    // The labels lie inside their window.
    for (const QLabel *l : window->findChildren<QLabel *>())
        if (l->isVisibleTo(window.get()) && l->parentWidget() == window.get())
            QVERIFY2(window->rect().contains(l->geometry()), qPrintable(l->objectName()));
}

// The main window as the program opens it, then maximised: inside the available area, its footer's
// last button and the diagnostics panel on the screen.
void TestScreenFit::mainWindowInsideTheScreen() {
    AppRun r;
    // The answer to the scan-type question is prepared before the files are opened, so that the
    // opening has it at hand.
    r.answerScanTypes({3, 1, false});
    r.app->openFiles(sample("1866B3-0244.jpg"), sample("1866B3-0244.SCA"));
    Form1 *w = r.window();
    QTRY_VERIFY(w && w->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect area = w->screen()->availableGeometry();
    QTRY_VERIFY2(area.contains(w->frameGeometry()),
                 qPrintable(QStringLiteral("window %1 x %2 at %3, %4 on %5 x %6")
                                .arg(w->frameGeometry().width())
                                .arg(w->frameGeometry().height())
                                .arg(w->frameGeometry().x())
                                .arg(w->frameGeometry().y())
                                .arg(area.width())
                                .arg(area.height())));
    // The widths of the window frame on its four sides. For left and top the frame has the smaller
    // coordinate, for right and bottom the larger, so the subtraction turns round and all four
    // come out positive or 0.
    const QMargins frame(w->geometry().left() - w->frameGeometry().left(),
                         w->geometry().top() - w->frameGeometry().top(),
                         w->frameGeometry().right() - w->geometry().right(),
                         w->frameGeometry().bottom() - w->geometry().bottom());
    // minimumWidth leaves out the frame, which also takes room on the screen, so both sides are
    // added before comparing.
    QVERIFY(w->minimumWidth() + frame.left() + frame.right() <= area.width());
    QVERIFY(w->minimumHeight() + frame.top() + frame.bottom() <= area.height());
    // Where the footer does not fit in one row it takes two, and the window may be narrower still.
    QVERIFY(w->minimumWidth() < area.width() * 9 / 10);

    // The diagnostics panel is opened before the loop, so it takes part in all three window
    // states.
    r.key(Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(w->diagPanel()->isVisible());
    // The order matters: "opened" measures the window as it came up, then it is shrunk, and it is
    // maximised from the small size.
    for (const QString &state :
         {QStringLiteral("opened"), QStringLiteral("least"), QStringLiteral("maximised")}) {
        if (state == QLatin1String("least")) {
            // As small as it goes, the footer still whole.
            w->resize(w->minimumSize());
            QTRY_COMPARE(w->size(), w->minimumSize());
        } else if (state == QLatin1String("maximised")) {
            w->showMaximized();
            QTRY_VERIFY(w->isMaximized());
            // The maximised flag can be set before the new geometry arrives, so the width is
            // waited for separately.
            QTRY_VERIFY(w->frameGeometry().width() <= area.width());
        }
        QVERIFY2(area.contains(w->frameGeometry()), qPrintable(state));
        for (const char *name : {"ExitButton", "ShowStats", "Frame4", "FootLabel", "im"}) {
            const QWidget *c = w->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(c && c->isVisible() && onScreen(*c, area), qPrintable(state + QLatin1Char(' ') + name));
            // Being on the screen is not enough: a widget may lie there and still be cut by the
            // window's edge, so it must be inside the client area too.
            QVERIFY2(
                w->clientArea()->rect().contains(QRect(c->mapTo(w->clientArea(), QPoint(0, 0)), c->size())),
                qPrintable(state + QLatin1Char(' ') + name));
        }
        // A scroll bar that is not needed is hidden, and its position then does not count.
        QVERIFY2(onScreen(*w->view()->verticalScrollBar(), area) ||
                     !w->view()->verticalScrollBar()->isVisible(),
                 qPrintable(state));
        QVERIFY2(onScreen(*w->diagPanel(), area), qPrintable(state));
    }
}

// The open dialog takes a good part of the screen, inside it, with its columns as wide as what they
// show; it opens where it is asked, on the file asked for.
void TestScreenFit::fileDialogSizedToTheScreen() {
    QtFileChooser chooser;
    FileChooser::Request request;
    request.title = QStringLiteral("Select the file containing your transcription");
    request.filters = {QStringLiteral("VRX and SCA Files (*.SCA *.VRX)"), QStringLiteral("All Files (*)")};
    request.folder = QStringLiteral(SCANPROOF_SOURCE_DIR "/samples");
    request.fileName = QStringLiteral("1866B3-0244.SCA");
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            seen << QStringLiteral("no dialog");
            return;
        }
        const QRect area = dialog->screen()->availableGeometry();
        if (dialog->width() < area.width() / 2 || dialog->height() < area.height() / 2)
            seen << QStringLiteral("small: %1 x %2").arg(dialog->width()).arg(dialog->height());
        if (!area.contains(dialog->frameGeometry()))
            seen << QStringLiteral("off the screen");
        auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QTRY_VERIFY(tree && tree->model()->rowCount(tree->rootIndex()) >= 4);
        // "531.92 KiB", not "531...KiB". The sizes come from the model's own thread, and the columns
        // are fitted to them when they arrive: on a busy machine that is a moment after the rows.
        const QFontMetrics fm(tree->font());
        const QAbstractItemModel *model = tree->model();
        const auto cut = [&] {
            QStringList texts;
            for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row)
                for (int column = 1; column < tree->header()->count(); ++column) {
                    const QString text = model->index(row, column, tree->rootIndex()).data().toString();
                    if (tree->header()->sectionSize(column) < fm.horizontalAdvance(text))
                        texts << QStringLiteral("\"%1\" cut").arg(text);
                }
            return texts;
        };
        QDeadlineTimer settled(5000);
        while (!cut().isEmpty() && !settled.hasExpired())
            QTest::qWait(20);
        seen << cut();
        const QStringList selected = dialog->selectedFiles();
        if (selected.size() != 1 || !selected.first().endsWith(QLatin1String("/samples/1866B3-0244.SCA")))
            seen << QStringLiteral("selected ") + selected.join(QLatin1Char(','));
        dialog->reject();
    });
    QCOMPARE(chooser.choose(request), QString());
    QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QLatin1String("; "))));
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
