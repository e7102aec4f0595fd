/*
 * Tests the statistics window over a small transcription built in memory. Rig holds the model,
 * history and chosen view that the window works on by reference, and replaces its calls to the
 * rest of the program with entries in a list, so a test can check both what is displayed and which
 * calls went out in what order. The text is built when UpdateStats runs or an option is chosen; a
 * change to the model alone does not alter it.
 */
#include "ModelBuilder.h"
#include "windows/Form3.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// A window over a small model with one query and one flagged entry; its calls out are recorded.
struct Rig {
    // These four must stay declared above w: members are made in order of declaration, and the
    // window is handed references to them.
    Transcription m;
    PeriodLayout layout;
    History history;
    std::int16_t StatsView = 0;
    QStringList calls;
    Form3 w{Form3::Sources{m, layout, history, StatsView}};

    Rig() {
        m.IndexEvent = "B";
        m.IndexYear = 1866;
        m.IndexQuarter = 3;
        m.TransFile = "/t/1866B3P244.sca";
        // The builder's lines count from 1: header 1, page 2, Adams 3, Brown 4. The question mark
        // in Brown's forename is what the Queries view picks up.
        ModelBuilder(m)
            .header("+S,1866,Sep")
            .page(244)
            .entry("Adams,Ann,Leeds,9b,1")
            .entry("Brown,B?b,York,9c,2");
        history.records[1].ImgFile = "1866B3P244.jpg";
        history.records[1].SCAFile = "1866B3P244.sca";
        history.records[1].RecNo = 4;
        // The scan starts out away from record 1. The save callback sets the index to 1, which is
        // how a test can tell that a second update does not save again.
        history.HistIndex = 3;
        w.SaveForHistory = [this] {
            calls << "save";
            history.HistIndex = 1;
        };
        // A fixed clock, so that the date in the History text can be compared literally.
        w.now = [] { return QDateTime(QDate(2024, 5, 6), QTime(10, 30)); };
        w.PrintStats = [this] { calls << "print"; };
        w.FocusMainWindow = [this] { calls << "focus"; };
        w.CloseMainWindow = [this] { calls << "close main"; };
    }
    QList<bool> underlined() const {
        QList<bool> out;
        for (int i = 0; i < 5; ++i)
            out << w.option(i)->font().underline();
        return out;
    }
    QString view() const { return w.text1()->toPlainText(); }
};
} // namespace

class TestForm3 : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void optionsShowTheirView_data();
    void optionsShowTheirView();
    void historySavesTheScanFirst();
    void flaggingShowsAtTheNextUpdate();
    void hideAndExit();
    void closingWithTheWindowControl_data();
    void closingWithTheWindowControl();
};

void TestForm3::controls() {
    Rig r;
    QCOMPARE(r.w.windowTitle(), QString("Scanproof Statistics"));
    QCOMPARE(r.w.size(), QSize(537, 372)); // 8055 x 5580 twips
    QCOMPARE(r.w.option(3)->text(), QString("Flagged Records"));
    QCOMPARE(r.w.option(4)->geometry(), QRect(403, 120, 97, 25));
    QCOMPARE(r.w.text1()->geometry(), QRect(16, 144, 505, 185));
    QCOMPARE(r.w.command1()->text(), QString("Hide"));
    QCOMPARE(r.w.command1()->toolTip(), QString("Click to clear screen"));
    QCOMPARE(r.underlined(), (QList<bool>{true, false, false, false, false}));
    QVERIFY(r.w.stats()->isReadOnly() && r.w.text1()->isReadOnly());
    QCOMPARE(r.w.text1()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// Expected texts begin with the line number, right-aligned in three places. In the History row,
// Page 244 comes from the model and the 4 lines match RecNo.
void TestForm3::optionsShowTheirView_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::newRow("File Header") << 0 << "  1  +S,1866,Sep\n  2  +PAGE,244\n .. VRX records ..";
    QTest::newRow("Queries") << 1 << "  4 Brown,B?b,York,9c,2";
    QTest::newRow("Warnings") << 2 << "None";
    QTest::newRow("Flagged Records") << 3 << "None";
    QTest::newRow("History") << 4
                             << "06 May 2024 10:30 - Births 1866 Qtr 3 Page 244 - 4 lines\n"
                                " -- only the last 10 pages checked are shown --";
}

void TestForm3::optionsShowTheirView() {
    QFETCH(int, index);
    QFETCH(QString, shown);
    Rig r;
    r.w.UpdateStats();
    QTest::mouseClick(r.w.option(index), Qt::LeftButton);
    // The click is seen in the Rig's own StatsView, since the window writes through its reference.
    QCOMPARE(r.StatsView, std::int16_t(index));
    QCOMPARE(r.view(), shown);
    QList<bool> expected{false, false, false, false, false};
    expected[index] = true;
    QCOMPARE(r.underlined(), expected);
    QCOMPARE(r.w.printButton()->isEnabled(), index != 4); // the History view cannot be printed
}

void TestForm3::historySavesTheScanFirst() {
    Rig r;
    // The History view is chosen before the first update, so that update has to save the scan and
    // then show it.
    r.StatsView = 4;
    r.w.UpdateStats();
    QCOMPARE(r.calls, QStringList{"save"});
    QVERIFY(r.view().startsWith("06 May 2024 10:30 - "));
    r.w.UpdateStats(); // record 1 already: no second save
    QCOMPARE(r.calls, QStringList{"save"});
}

void TestForm3::flaggingShowsAtTheNextUpdate() {
    Rig r;
    r.w.UpdateStats();
    QVERIFY(r.w.stats()->toPlainText().endsWith("2 VRX entries in file, total of 4 lines in file"));
    r.w.SelectOption(3);
    QCOMPARE(r.view(), QString("None"));
    // Index 3 is Adams, as lines count from 1. The flag is set behind the window's back, and the
    // view stays at None until UpdateStats.
    r.m.lines[3].Flagged = true;
    QCOMPARE(r.view(), QString("None")); // nothing refreshes by itself
    r.w.UpdateStats();
    QCOMPARE(r.view(), QString("  3 Adams,Ann,Leeds,9b,1"));
}

void TestForm3::hideAndExit() {
    Rig r;
    r.w.show();
    QTest::mouseClick(r.w.printButton(), Qt::LeftButton);
    // In the default mode printing is followed by handing the focus back to the main window; Hide
    // then does so once more.
    QCOMPARE(r.calls, (QStringList{"print", "focus"}));
    QTest::mouseClick(r.w.command1(), Qt::LeftButton);
    QVERIFY(!r.w.isVisible());
    QCOMPARE(r.calls, (QStringList{"print", "focus", "focus"}));

    Rig alone; // the program's only window
    alone.w.setMode(Form3::Mode::Exit);
    QCOMPARE(alone.w.command1()->text(), QString("Exit"));
    alone.w.show();
    QTest::mouseClick(alone.w.printButton(), Qt::LeftButton);
    QTest::mouseClick(alone.w.command1(), Qt::LeftButton);
    // In Exit mode printing leaves the focus alone, and the button closes the main window instead
    // of returning to it.
    QCOMPARE(alone.calls, (QStringList{"print", "close main"}));
    QVERIFY(!alone.w.isVisible());
}

// Closing by the window control makes the same call as the button does in Hide and Exit mode. In
// Die mode the window must close without calling out.
void TestForm3::closingWithTheWindowControl_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("Hide") << int(Form3::Mode::Hide) << QStringList{"focus"};
    QTest::newRow("Exit") << int(Form3::Mode::Exit) << QStringList{"close main"};
    QTest::newRow("Die") << int(Form3::Mode::Die) << QStringList{};
}

void TestForm3::closingWithTheWindowControl() {
    QFETCH(int, mode);
    QFETCH(QStringList, calls);
    Rig r;
    r.w.setMode(Form3::Mode(mode));
    r.w.show();
    QVERIFY(r.w.close());
    QVERIFY(!r.w.isVisible());
    QCOMPARE(r.calls, calls);
}

QTEST_MAIN(TestForm3)
#include "tst_form3.moc"
