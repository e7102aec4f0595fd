// The main window's footer keeps one layout while the user checks: the scan view is as high before
// the calibration as after it, after the page reading has put its status line in the footer, after
// Re-calibrate and when the scan is opened again with its remembered calibration; the footer ends at
// the foot of the window's client area, with no band under it; the main window and the Help window
// stand inside the screen. CTest runs this on screens of 1600 x 1000 and 1366 x 768 pixels and on
// 1600 x 1000 at a scale of 1.5.

#include "AppRun.h"
#include "desktop/ScanView.h"
#include "mainwindow/Form1.h"
#include "windows/HelpWindow.h"

#include <QAction>
#include <QLabel>
#include <QScreen>
#include <QtTest>

namespace {

QString sample(const char *name) {
    return QStringLiteral(SCANPROOF_SOURCE_DIR "/samples/") + QLatin1String(name);
}

QString describe(const QRect &r) {
    return QStringLiteral("%1 x %2 at %3, %4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// What the user sees of the layout: the view's height, the footer's height and the band left under
// the footer in the client area (pixels).
struct Seen {
    int view = 0, footer = 0, bandUnder = 0;
    bool operator==(const Seen &o) const {
        return view == o.view && footer == o.footer && bandUnder == o.bandUnder;
    }
};

Seen seen(Form1 &w) {
    QCoreApplication::processEvents(); // a layout the event asked for is laid
    const QWidget *foot = w.findChild<QWidget *>(QStringLiteral("FootFrame"));
    return Seen{w.view()->height(), foot->height(), w.clientArea()->height() - foot->geometry().bottom() - 1};
}

char *toString(const Seen &s) {
    return qstrdup(QStringLiteral("view %1 px high, footer %2, band under it %3")
                       .arg(s.view)
                       .arg(s.footer)
                       .arg(s.bandUnder)
                       .toUtf8()
                       .constData());
}

} // namespace

class TestFooterLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void oneLayoutWhileChecking();
    void helpWindowInsideTheScreen();
};

void TestFooterLayout::oneLayoutWhileChecking() {
    QTemporaryDir settings;
    const QString store = settings.filePath(QStringLiteral("Scanproof.conf"));
    Seen first;
    {
        AppRun r(store);
        r.answerScanTypes({3, 1, false});
        r.app->openFiles(sample("1866B3-0244.jpg"), sample("1866B3-0244.SCA"));
        Form1 *w = r.window();
        QTRY_VERIFY(w && w->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect area = w->screen()->availableGeometry();
        QTRY_VERIFY2(area.contains(w->frameGeometry()),
                     qPrintable(describe(w->frameGeometry()) + QLatin1String(" on ") + describe(area)));
        first = seen(*w);
        QCOMPARE(first.bandUnder, 0);
        QVERIFY(first.view > 0);

        r.calibrate();
        // The reading's status line has come (here: why the page cannot be read).
        QTRY_VERIFY(!w->findChild<QLabel *>(QStringLiteral("ReadingStatus"))->text().isEmpty());
        QCOMPARE(seen(*w), first);

        w->findChild<QAction *>(QStringLiteral("MenuCalibrate"))->trigger();
        QCOMPARE(seen(*w), first);
        r.calibrate();
        QTRY_VERIFY(!w->findChild<QLabel *>(QStringLiteral("ReadingStatus"))->text().isEmpty());
        QCOMPARE(seen(*w), first);
        QVERIFY(area.contains(w->frameGeometry()));
        w->close();
    }
    // The scan opened again, in the window of the size the first run left: its remembered
    // calibration has the page read at once, before the user confirms it.
    AppRun again(store);
    again.answerScanTypes({3, 1, false});
    again.app->openFiles(sample("1866B3-0244.jpg"), sample("1866B3-0244.SCA"));
    Form1 *w = again.window();
    QTRY_VERIFY(w && w->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_VERIFY(!w->findChild<QLabel *>(QStringLiteral("ReadingStatus"))->text().isEmpty());
    QCOMPARE(seen(*w), first);
    again.calibrate();
    QCOMPARE(seen(*w), first);
    const QRect area = w->screen()->availableGeometry();
    QTRY_VERIFY2(area.contains(w->frameGeometry()),
                 qPrintable(describe(w->frameGeometry()) + QLatin1String(" on ") + describe(area)));
}

void TestFooterLayout::helpWindowInsideTheScreen() {
    AppRun r;
    r.answerScanTypes({3, 1, false});
    r.app->openFiles(sample("1866B3-0244.jpg"), sample("1866B3-0244.SCA"));
    QTRY_VERIFY(r.window() && r.window()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(r.window()));
    r.key(Qt::Key_F1);
    HelpWindow *help = r.app->helpWindow();
    QVERIFY(help);
    QTRY_VERIFY(help->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(help));
    const QRect area = help->screen()->availableGeometry();
    QTRY_VERIFY2(area.contains(help->frameGeometry()),
                 qPrintable(describe(help->frameGeometry()) + QLatin1String(" on ") + describe(area)));
}

QTEST_MAIN(TestFooterLayout)
#include "tst_footerlayout.moc"
