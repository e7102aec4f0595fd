/*
 * Checks how the entries of a transcription become the texts of the box: names, district with
 * volume and page, notes, footer and the tooltip's whole entry. Rows are appended to a RunState,
 * whose model, layout and calibration settings the text functions read. Some tests call those
 * functions directly and compare the bare text; others step through the rows as a key would and
 * read the captions afterwards. Text widths come from a fake measurer, so the expected widths and
 * cuts can be worked out by counting characters.
 */
#include "FakeTextMeasurer.h"
#include "commands/Refresh.h"
#include "presentation/RecordText.h"
#include "presentation/Stepping.h"
#include "state/RunState.h"

#include <QtTest>

namespace {

// Wide gaps are written as counts, so that an expected text can be checked against a tab position
// by adding up.
QString sp(int n) {
    return QString(n, QLatin1Char(' '));
}

// Appends rows to a model the way the reader would leave them.
struct Lines {
    // A reference, not a copy: what is appended here is what the RunState under test reads.
    Transcription &m;

    // Returns the number of the new row, counted from 1, which is also what CurrentLine and
    // ColFirst hold. The default jump of 1 stands for an entry on the very next line of the page.
    int entry(const QString &surname, const QString &forenames, const QString &district = QString(),
              const QString &volume = QString(), const QString &page = QString(), qint16 jump = 1) {
        TransLine &l = next();
        l.Surname = surname;
        l.Forenames = forenames;
        l.District = district;
        l.Volume = volume;
        l.PageRef = page;
        l.LineJump = jump;
        // Entries have a count of their own beside the row count. With an information line first
        // and two entries after it, the second entry is row 3 but EntryNo 2, which is what the
        // footer test relies on.
        l.EntryNo = ++m.EntryCount;
        l.LineText = surname + QLatin1Char(',') + forenames;
        return m.LineCount;
    }
    // Adds a row that is not an entry, such as a comment or an information line, and leaves
    // EntryCount alone. Surname gets the first character, "#" for "# a comment", and stays empty
    // for an empty line.
    int other(const QString &text) {
        TransLine &l = next();
        l.Surname = text.left(1);
        l.LineText = text;
        return m.LineCount;
    }
    // LineCount is raised before it is used as the index, so the first row is lines[1], and
    // CurrentLine 0 can mean "before the records". The row is reset first so that nothing of an
    // earlier one shows through fields the caller does not set.
    TransLine &next() {
        ++m.LineCount;
        TransLine &l = m.lines[m.LineCount];
        l = TransLine();
        return l;
    }
};

// A roomy box so that nothing is shortened unless a test asks for it.
struct Fixture {
    RunState s;
    FakeTextMeasurer fm;
    // Declared after s, since it binds to s.model as the fixture is built. A fixture has to stay
    // where it was made: a copy's add and measure would still point into the first one.
    Lines add{s.model};
    Fixture() {
        s.measure = &fm;
        s.box.Width = 100000;
    }
    // ShowRecord as a key runs it: the texts are fitted when the event ends.
    int show(int direction) {
        // The direction is +1 or -1 for a step and 0 to show the present entry again. The value
        // handed back is the line jump that ShowRecord reports; the fitting that follows does not
        // alter it.
        const int jump = Stepping::ShowRecord(s, direction);
        Refresh::AfterEvent(s);
        return jump;
    }
};

// Separate bits, so that a single int column of the district table can name a late layout or none;
// districtText() turns them back into the model's three flags.
enum Fmt { None = 0, BD93 = 1, M93 = 2, M94 = 4 };

} // namespace

class TestRecordText : public QObject {
    Q_OBJECT
private slots:
    void nameText_data();
    void nameText();
    void repeatAcrossCommentLine();
    void districtText_data();
    void districtText();
    void fitting_data();
    void fitting();
    void stepForwardAndJumps();
    void endAndBackAgain();
    void startOfRecords();
    void limitsWhileCalibrating();
    void plusAndMinusKeepTheStageInstruction();
    void followingLines_data();
    void followingLines();
    void noFollowingLinesWhileCalibrating();
    void lastLineOfFullFile();
    void flagNote();
    void flaggingKeepsTheNotesInOrder_data();
    void flaggingKeepsTheNotesInOrder();
    void footer();
    void cutEntryShownWhole_data();
    void cutEntryShownWhole();
    void wholeEntryAsTyped();
};

// The entry under test has the district Leeds and the third column 45 throughout. Whether they
// show depends on the layout: tabDist 99 keeps Leeds out of the name text, tabDist 0 puts it four
// spaces after the name, and a position such as 35 lines it up there. The 45 needs thirdCol.
void TestRecordText::nameText_data() {
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("tabFname");
    QTest::addColumn<int>("tabAge");
    QTest::addColumn<int>("tabDist");
    QTest::addColumn<bool>("thirdCol");
    QTest::addColumn<QString>("previous"); // surname of the entry before; empty: none
    QTest::addColumn<QString>("surname");
    QTest::addColumn<int>("calibStage");
    QTest::addColumn<bool>("showRepeats");
    QTest::addColumn<bool>("columnStart");
    QTest::addColumn<QString>("expected");

    QTest::newRow("times repeat") << "T" << 0 << 0 << 99 << false << "SMITH"
                                  << "SMITH" << 0 << false << false << "  ------ John";
    // Courier marks a repeated surname with two dashes where Times has six. In both the comma goes
    // with the surname.
    QTest::newRow("courier repeat") << "C" << 0 << 0 << 99 << false << "SMITH"
                                    << "SMITH" << 0 << false << false << "  -- John";
    QTest::newRow("repeats shown") << "T" << 0 << 0 << 99 << false << "SMITH"
                                   << "SMITH" << 0 << true << false << "  SMITH, John";
    QTest::newRow("calibrating") << "T" << 0 << 0 << 99 << false << "SMITH"
                                 << "SMITH" << 2 << false << false << "  SMITH, John";
    QTest::newRow("first of a column") << "T" << 0 << 0 << 99 << false << "SMITH"
                                       << "SMITH" << 0 << false << true << "  SMITH, John";
    // The placeholder "(blank)" is written out again even when the entry before has it too, so
    // equal surnames alone are not enough for the dashes.
    QTest::newRow("blank surname") << "T" << 0 << 0 << 99 << false << "(blank)"
                                   << "(blank)" << 0 << false << false << "  (blank), John";
    // The comparison minds upper and lower case: SMITH after Smith is not a repeat.
    QTest::newRow("surname differs in case") << "T" << 0 << 0 << 99 << false << "Smith"
                                             << "SMITH" << 0 << false << false << "  SMITH, John";
    QTest::newRow("no previous entry") << "T" << 0 << 0 << 99 << false << ""
                                       << "SMITH" << 0 << false << false << "  SMITH, John";
    // A tab counts the characters before the field, with its leading space included: "  SMITH" is
    // 7, and 9 more make 16, so " John" starts at character 17. That makes 21, and 13 more give
    // 34, so " Leeds" starts at 35.
    QTest::newRow("tabFname 17") << "C" << 17 << 0 << 35 << false << ""
                                 << "SMITH" << 0 << false << false
                                 << "  SMITH" + sp(9) + " John" + sp(13) + " Leeds";
    // The surname ends at character 22, past the tab at 17, so the forename follows after a single
    // space. The district still finds its place: 22 + 5 + 7 = 34 characters stand before " Leeds".
    QTest::newRow("tabFname 17, long surname")
        << "C" << 17 << 0 << 35 << false << ""
        << "ABCDEFGHIJKLMNOPQRST" << 0 << false << false << "  ABCDEFGHIJKLMNOPQRST John" + sp(7) + " Leeds";
    // The dashes are padded like a surname: 4 characters and 12 spaces again make 16, so the
    // forenames stay in line down the column.
    QTest::newRow("tabFname 17, repeat")
        << "C" << 17 << 0 << 35 << false << "SMITH"
        << "SMITH" << 0 << false << false << "  --" + sp(12) + " John" + sp(13) + " Leeds";
    QTest::newRow("death index 1870") << "T" << 0 << 0 << 99 << true << ""
                                      << "SMITH" << 0 << false << false << "  SMITH, John    45";
    QTest::newRow("district after the name") << "T" << 0 << 0 << 0 << false << ""
                                             << "SMITH" << 0 << false << false << "  SMITH, John    Leeds";
    // Without a forename tab the comma form is kept, and the later tabs still hold: 13 + 11 = 24
    // characters stand before " 45" at 25, and 24 + 3 + 8 = 35 before " Leeds" at 36.
    QTest::newRow("age and district at tabs")
        << "C" << 0 << 25 << 36 << true << ""
        << "SMITH" << 0 << false << false << "  SMITH, John" + sp(11) + " 45" + sp(8) + " Leeds";
}

void TestRecordText::nameText() {
    QFETCH(QString, font);
    QFETCH(int, tabFname);
    QFETCH(int, tabAge);
    QFETCH(int, tabDist);
    QFETCH(bool, thirdCol);
    QFETCH(QString, previous);
    QFETCH(QString, surname);
    QFETCH(int, calibStage);
    QFETCH(bool, showRepeats);
    QFETCH(bool, columnStart);
    QFETCH(QString, expected);

    Fixture f;
    f.s.layout.FontCode = font;
    f.s.layout.tabFname = tabFname;
    f.s.layout.tabAge = tabAge;
    f.s.layout.tabDist = tabDist;
    f.s.layout.NumColumns = 2;
    f.s.model.HasThirdCol = thirdCol;
    f.s.calib.CalibStage = calibStage;
    f.s.form.MenuShowRptSurnamesChecked = showRepeats;
    // Rows count from 1, so 0 says that there is no entry before this one.
    int prev = 0;
    if (!previous.isEmpty())
        prev = f.add.entry(previous, "Ann");
    const int cur = f.add.entry(surname, "John", "Leeds");
    f.s.model.lines[cur].ThirdCol = "45";
    // The layout has two columns, so column 2 is a real one, and its first entry must show its
    // surname in full even if it repeats the one before.
    if (columnStart)
        f.s.calib.ColFirst[2] = cur;
    f.s.model.CurrentLine = cur;

    // Called directly, without a step or a fitting, so the spaces compared are those the layout
    // asks for, none squeezed out.
    QCOMPARE(
        RecordText::nameText(f.s.model, f.s.layout, f.s.calib, f.s.form.MenuShowRptSurnamesChecked, prev),
        expected);
}

void TestRecordText::repeatAcrossCommentLine() {
    Fixture f;
    f.add.entry("SMITH", "Ann");
    f.add.other("# a comment");
    f.add.entry("SMITH", "John");
    // Two steps reach row 3, because the comment on row 2 is passed over. The surname before it is
    // then looked for at row 1, not in the comment.
    f.show(1);
    f.show(1);
    QCOMPARE(f.s.model.CurrentLine, qint16(3));
    QCOMPARE(f.s.box.NameBox.Caption, QString("  ------ John"));

    // A column start beyond NumColumns is not a column start.
    f.s.layout.NumColumns = 1;
    f.s.calib.ColFirst[2] = 3;
    f.show(0);
    QCOMPARE(f.s.box.NameBox.Caption, QString("  ------ John"));
    // Column 1 lies within NumColumns, so the same row now counts as the start of a column and its
    // surname is written out.
    f.s.calib.ColFirst[1] = 3;
    f.show(0);
    QCOMPARE(f.s.box.NameBox.Caption, QString("  SMITH, John"));
}

// The rows differ in font, in VolPageStyle and in whether the district leads the text (tabDist 99)
// or already stands in the name line. Together these choose the spacing between volume and page.
void TestRecordText::districtText_data() {
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("tabDist");
    QTest::addColumn<QString>("district");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("fmt");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("expected");

    // Times: volume left in six, page right in six.
    QTest::newRow("times") << "T" << 0 << 99 << "Leeds"
                           << "9b"
                           << "123" << 0 << ""
                           << "Leeds   9b    123";
    // After 9b, the page 123 stands four spaces away and the page 123456 two. The four-character
    // volume of the next row also keeps two, so a long field does not run into its neighbour.
    QTest::newRow("times long page") << "T" << 0 << 99 << "Leeds"
                                     << "9b"
                                     << "123456" << 0 << ""
                                     << "Leeds   9b  123456";
    QTest::newRow("times long volume") << "T" << 0 << 99 << "Leeds"
                                       << "10ab"
                                       << "12" << 0 << ""
                                       << "Leeds   10ab  12";
    // With the district in the name line, the text begins at the volume, with no spaces left where
    // the district would have been.
    QTest::newRow("times district in name line") << "T" << 0 << 0 << "Leeds"
                                                 << "9b"
                                                 << "123" << 0 << ""
                                                 << "9b    123";
    QTest::newRow("times untrimmed page") << "T" << 0 << 99 << "Leeds"
                                          << "9b"
                                          << " 12 " << 0 << ""
                                          << "Leeds   9b    12";

    // Courier, district in the name line (the text starts empty).
    QTest::newRow("rule 1") << "C" << 1 << 32 << "Leeds"
                            << "9b"
                            << "123" << 0 << ""
                            << "9b 123";
    QTest::newRow("rule 2") << "C" << 2 << 32 << "Leeds"
                            << "12a"
                            << "45" << 0 << ""
                            << "12 a    45";
    // Style 2 sets the last character of a volume apart, as in "12 a". A volume of one character
    // has nothing to set apart and must not gain a leading space.
    QTest::newRow("rule 2 one-character volume") << "C" << 2 << 32 << "Leeds"
                                                 << "5"
                                                 << "45" << 0 << ""
                                                 << "5    45";
    // With no volume the page stands alone, without the gap that would have followed the volume.
    QTest::newRow("rule 2 empty volume") << "C" << 2 << 32 << "Leeds"
                                         << ""
                                         << "45" << 0 << ""
                                         << "45";
    // A page of six characters leaves no room for the split: the volume stays whole and one space
    // is left.
    QTest::newRow("rule 2 page too long") << "C" << 2 << 32 << "Leeds"
                                          << "12a"
                                          << "123456" << 0 << ""
                                          << "12a 123456";
    QTest::newRow("rule 3") << "C" << 3 << 32 << "Leeds"
                            << "9b"
                            << "123" << 0 << ""
                            << "9b  123";
    QTest::newRow("rule 4 one character") << "C" << 4 << 32 << "Leeds"
                                          << "9"
                                          << "123" << 0 << ""
                                          << "9   123";
    // The gap shrinks as the volume grows: "9" is followed by three spaces and "10a" by two.
    QTest::newRow("rule 4 three characters") << "C" << 4 << 32 << "Leeds"
                                             << "10a"
                                             << "123" << 0 << ""
                                             << "10a  123";
    // Here the extra columns come first, then two spaces, then volume and page spaced as in the
    // one-character row of rule 4.
    QTest::newRow("rule 5") << "C" << 5 << 46 << "Leeds"
                            << "9"
                            << "123" << 0 << "X1"
                            << "X1  9   123";
    // Courier, district leading the second part.
    QTest::newRow("rule 6 long page") << "C" << 2 << 99 << "Leeds"
                                      << "9b"
                                      << "12345" << 0 << ""
                                      << "Leeds  9b 12345";
    // A volume of four characters brings the gap down to one space, as the five-character page
    // does in the row above.
    QTest::newRow("rule 6 long volume") << "C" << 0 << 99 << "Leeds"
                                        << "10ab"
                                        << "1" << 0 << ""
                                        << "Leeds  10ab 1";
    // Style 1 put one space between 9b and 123 when the district was in the name line. With the
    // district leading the text, the same style gives three.
    QTest::newRow("rule 7") << "C" << 1 << 99 << "Leeds"
                            << "9b"
                            << "123" << 0 << ""
                            << "Leeds  9b   123";
    QTest::newRow("rule 7 page trimmed") << "C" << 0 << 99 << "Leeds"
                                         << "9b"
                                         << " 123 " << 0 << ""
                                         << "Leeds  9b   123";
    // The late layouts take their fixed-width block as it stands.
    QTest::newRow("1993 births/deaths") << "C" << 5 << 34 << "Leeds"
                                        << "9"
                                        << "1" << int(BD93) << "  AB  12 "
                                        << "  AB  12 ";
    // Of the three late layouts this one has the blanks at its ends taken off; those inside the
    // block stay, since they hold its columns. Style, volume and page are given but do not show.
    QTest::newRow("1993 marriages") << "C" << 5 << 34 << "Leeds"
                                    << "9"
                                    << "1" << int(M93) << "  AB  12 "
                                    << "AB  12";
    QTest::newRow("1994 marriages") << "C" << 5 << 34 << "Leeds"
                                    << "9"
                                    << "1" << int(M94) << "  AB  12 "
                                    << "  AB  12 ";
}

void TestRecordText::districtText() {
    QFETCH(QString, font);
    QFETCH(int, style);
    QFETCH(int, tabDist);
    QFETCH(QString, district);
    QFETCH(QString, volume);
    QFETCH(QString, page);
    QFETCH(int, fmt);
    QFETCH(QString, extra);
    QFETCH(QString, expected);

    Fixture f;
    f.s.layout.FontCode = font;
    f.s.layout.VolPageStyle = style;
    f.s.layout.tabDist = tabDist;
    f.s.model.Fmt1993BD = fmt & BD93;
    f.s.model.Fmt1993M = fmt & M93;
    f.s.model.Fmt1994M = fmt & M94;
    f.s.model.CurrentLine = f.add.entry("SMITH", "John", district, volume, page);
    // Set after entry(), which starts from a cleared row. The model has one row, so lines[1] is
    // the current line.
    f.s.model.lines[1].ExtraCols = extra;
    QCOMPARE(RecordText::districtText(f.s.model, f.s.layout), expected);
}

// The expected widths follow from the lengths of the captions, the two leading spaces of both
// included. In the first row 13 and 19 characters share 3600 twips: 3600 x 13 / 32 = 1462.5 and
// 3600 x 19 / 32 = 2137.5.
void TestRecordText::fitting_data() {
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("tabFname");
    QTest::addColumn<int>("tabDist");
    QTest::addColumn<QString>("district");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dist");
    QTest::addColumn<int>("nameWidth");
    QTest::addColumn<int>("distWidth");

    // 100 twips a character. Times "  SMITH, John" (13) and "Leeds   9b    123" (17) need 32 with
    // the gap: 3200 > 0.9 x 3500, and one squeezed space of the district makes it fit.
    QTest::newRow("fits as is") << "T" << 0 << 99 << "Leeds" << 3600 << "  SMITH, John"
                                << "  Leeds   9b    123" << 1462 << 2138; // 1462.5 and 2137.5: halves to even
    // The limit is 0.9 x 3500 = 3150, just under the 3200 needed. One space less leaves 13 and 18
    // characters, which share the box as 3500 x 13 / 31 = 1467.7 and 3500 x 18 / 31 = 2032.3.
    QTest::newRow("stage 1, district") << "T" << 0 << 99 << "Leeds" << 3500 << "  SMITH, John"
                                       << "  Leeds  9b    123" << 1468 << 2032;
    // Courier "  SMITH   John" (14) and "9b1234" (6): the district has no double space and the name
    // is short, so stage 2 squeezes the name's gap: 21 chars fit in 0.97 x 2200.
    QTest::newRow("stage 2, name") << "C" << 10 << 0 << "" << 2200 << "  SMITH  John"
                                   << "  9b1234" << 1362 << 838;
    // "  SMITH" + 9 + " John" is 21 characters: its last 16 hold a double space.
    QTest::newRow("stage 1, end of a long name")
        << "C" << 17 << 0 << "" << 2950 << "  SMITH" + sp(8) + " John"
        << "  9b1234" << 2107 << 843;
    // Nothing fits in 100 twips: everything is squeezed, then cut down to five characters each.
    QTest::newRow("stage 3 to the end") << "T" << 0 << 99 << "Leeds" << 100 << "  S.."
                                        << "  ..123" << 42 << 58;
}

void TestRecordText::fitting() {
    QFETCH(QString, font);
    QFETCH(int, tabFname);
    QFETCH(int, tabDist);
    QFETCH(QString, district);
    QFETCH(int, boxWidth);
    QFETCH(QString, name);
    QFETCH(QString, dist);
    QFETCH(int, nameWidth);
    QFETCH(int, distWidth);

    Fixture f;
    f.s.layout.FontCode = font;
    f.s.layout.tabFname = tabFname;
    f.s.layout.tabDist = tabDist;
    f.s.layout.VolPageStyle = 1;
    f.s.box.Width = boxWidth;
    // In Courier with style 1, a page of four characters closes up to the volume as "9b1234". That
    // leaves no gap to squeeze in the district text, so the name has to give way; the page 123 in
    // Times keeps its wide gaps.
    f.add.entry("SMITH", "John", district, "9b", font == "C" ? "1234" : "123");
    f.show(1);
    QCOMPARE(f.s.box.NameBox.Caption, name);
    QCOMPARE(f.s.box.DistBox.Caption, dist);

    // The labels share the box in proportion to their texts.
    QCOMPARE(f.s.box.NameBox.Width, nameWidth);
    QCOMPARE(f.s.box.DistBox.Width, distWidth);
    // The labels meet without a gap or an overlap. The rounded widths still add up to the box, as
    // 1468 + 2032 = 3500.
    QCOMPARE(f.s.box.DistBox.Left, f.s.box.NameBox.Width);
}

// The entries have different jumps, 1 and 3, so the value returned shows which of them it was
// taken from. The information line and the empty line are passed over in both directions.
void TestRecordText::stepForwardAndJumps() {
    Fixture f;
    f.add.other("+INFO,x");
    f.add.entry("ADAMS", "Ann", "Leeds", "9b", "1", 1);
    f.add.other("");
    f.add.entry("BAKER", "Bob", "York", "9d", "2", 3);

    QCOMPARE(f.show(1), 0); // from the start: the box stays on the first line
    QCOMPARE(f.s.model.CurrentLine, qint16(2));
    QCOMPARE(f.s.box.NameBox.Caption, QString("  ADAMS, Ann"));
    QCOMPARE(f.s.box.DistBox.Caption, QString("  Leeds   9b      1"));
    QCOMPARE(f.show(1), 3); // the jump of the entry arrived at
    QCOMPARE(f.s.model.CurrentLine, qint16(4));
    // Showing the entry again reports 1, not its own jump of 3, and does not move: the step back
    // on the next line still leaves from BAKER.
    QCOMPARE(f.show(0), 1);
    QCOMPARE(f.show(-1), 3); // the jump of the entry left
    QCOMPARE(f.s.model.CurrentLine, qint16(2));
}

void TestRecordText::endAndBackAgain() {
    Fixture f;
    f.add.entry("ADAMS", "Ann", "Leeds", "9b", "1", 2);
    f.add.entry("BAKER", "Bob", "York", "9d", "2", 2);
    f.add.other("# after the last");
    f.s.model.CurrentLine = 2;
    f.show(0);

    // The place past the end is LineCount + 1, here 4: the comment on row 3 is passed over like
    // any other. No jump is reported, although the entries have jumps of 2.
    QCOMPARE(f.show(1), 0);
    QCOMPARE(f.s.model.CurrentLine, qint16(4));
    QVERIFY(f.s.box.NameBox.Caption.isEmpty());
    QVERIFY(f.s.box.DistBox.Caption.isEmpty());
    QVERIFY(f.s.box.FootLabel.isEmpty());
    // Lines of the caption are parted by "\r", and a last "\r " closes it. The note about the line
    // after BAKER is gone, as no entry is shown.
    QCOMPARE(f.s.box.NotesBox.Caption, QString(".... Reached end of records ....\r "));

    QCOMPARE(f.show(1), 0); // stays at the end
    QCOMPARE(f.s.model.CurrentLine, qint16(4));

    // Coming back from past the end reports 0, since no entry was left, and the entry's own notes
    // are made again in place of the end's.
    QCOMPARE(f.show(-1), 0);
    QCOMPARE(f.s.model.CurrentLine, qint16(2));
    QCOMPARE(f.s.box.NameBox.Caption, QString("  BAKER, Bob"));
    QCOMPARE(f.s.box.NotesBox.Caption, QString("  Following line: # after the last\r "));
}

void TestRecordText::startOfRecords() {
    Fixture f;
    f.add.entry("ADAMS", "Ann", "Leeds", "9b", "1", 2);
    QCOMPARE(f.show(1), 0);
    // Row 0 is the place before the first entry. The box is emptied there as at the end, and the
    // message is the sole note.
    QCOMPARE(f.show(-1), 0);
    QCOMPARE(f.s.model.CurrentLine, qint16(0));
    QVERIFY(f.s.box.NameBox.Caption.isEmpty());
    QCOMPARE(f.s.notes.NoteLines[1], QString(".... Reached start of records ...."));
    QVERIFY(f.s.notes.NoteLines[2].isEmpty());

    // An empty transcription: both ways lead to a limit.
    Fixture e;
    // With LineCount 0 the place past the end is row 1. Stepping back from it meets no entry and
    // goes straight to 0, and the start's message takes the slot of the end's.
    QCOMPARE(e.show(1), 0);
    QCOMPARE(e.s.model.CurrentLine, qint16(1));
    QCOMPARE(e.s.notes.NoteLines[1], QString(".... Reached end of records ...."));
    QCOMPARE(e.show(-1), 0);
    QCOMPARE(e.s.model.CurrentLine, qint16(0));
    QCOMPARE(e.s.notes.NoteLines[1], QString(".... Reached start of records ...."));
}

// In a column stage + and - choose the entry the box stands for: the stage's instruction and notes
// stay in the box, and the end of the records is told only while the box stands past it.
void TestRecordText::plusAndMinusKeepTheStageInstruction() {
    const QString instruction = QStringLiteral("Move this box ... column 2, then press the ENTER key.");
    const QString found = QStringLiteral("Placed on the lines found");
    Fixture f;
    f.add.entry("ADAMS", "Ann");
    f.add.entry("BAKER", "Bob");
    f.s.calib.CalibStage = 3;
    f.s.model.CurrentLine = 1;
    // The two texts are set in different ways, as a note and as a comment. The box shows notes
    // above comments, which decides where a later message lands.
    f.s.notes.set(Notes::AddNote, found);
    f.s.notes.set(Notes::AddComment, instruction);
    const QString stage = found + "\r" + instruction + "\r ";
    // From row 1 these steps go to rows 2, 1 and 2, so they stay on entries and the caption must
    // not change at all.
    for (int direction : {+1, -1, +1}) {
        f.show(direction);
        QCOMPARE(f.s.box.NotesBox.Caption, stage);
    }
    f.show(+1); // past the last entry
    // The end's message comes after the note already there but above the instruction, although the
    // instruction was set before it. While calibrating it is worded without the dots.
    QCOMPARE(f.s.box.NotesBox.Caption, found + "\r Reached end of records\r" + instruction + "\r ");
    // One step back stands on BAKER again, and the message has to go while the two texts of the
    // stage stay.
    f.show(-1);
    QCOMPARE(f.s.box.NotesBox.Caption, stage);
    QCOMPARE(f.s.model.CurrentLine, qint16(2));
}

void TestRecordText::limitsWhileCalibrating() {
    Fixture f;
    f.add.entry("ADAMS", "Ann", "Leeds", "9b", "1");
    f.s.calib.CalibStage = 1;
    f.show(1);
    QCOMPARE(f.show(1), 0);
    // In a calibration stage the name stays at both limits, where outside one it would be emptied.
    // District and footer are cleared as usual.
    QCOMPARE(f.s.box.NameBox.Caption, QString("  ADAMS, Ann")); // kept while calibrating
    QVERIFY(f.s.box.DistBox.Caption.isEmpty());
    QVERIFY(f.s.box.FootLabel.isEmpty());
    QCOMPARE(f.s.notes.NoteLines[1], QString(" Reached end of records"));
    // The first step back returns from past the end to the entry; it takes the second to reach the
    // start.
    f.show(-1);
    f.show(-1);
    QCOMPARE(f.s.notes.NoteLines[1], QString(" Reached start of records"));
    QCOMPARE(f.s.box.NameBox.Caption, QString("  ADAMS, Ann"));
}

void TestRecordText::followingLines_data() {
    QTest::addColumn<int>("comments");
    QTest::addColumn<QStringList>("expected");
    const QString p = QStringLiteral("  Following line: ");
    QTest::newRow("none") << 0 << QStringList{"", "", ""};
    QTest::newRow("two") << 2 << QStringList{p + "#1", p + "#2", ""};
    QTest::newRow("three") << 3 << QStringList{p + "#1", p + "#2", p + "#3"};
    // There are three slots. Three comments fill them, but from the fourth on the last slot is
    // given to the pointer, so four and six comments give the same result.
    QTest::newRow("four: pointer") << 4 << QStringList{p + "#1", p + "#2", Notes::statisticsPointer()};
    QTest::newRow("six: four looked at") << 6 << QStringList{p + "#1", p + "#2", Notes::statisticsPointer()};
}

void TestRecordText::followingLines() {
    QFETCH(int, comments);
    QFETCH(QStringList, expected);
    Fixture f;
    f.add.entry("ADAMS", "Ann");
    for (int k = 1; k <= comments; ++k)
        f.add.other(QStringLiteral("#%1").arg(k));
    // A second entry with a comment of its own ends the run: in the row without comments, "# after
    // Baker" must not be taken for a line following ADAMS.
    f.add.entry("BAKER", "Bob");
    f.add.other("# after Baker");
    f.show(1);
    // CommentLines is used from index 1, the list of expected texts from 0.
    for (int k = 1; k <= 3; ++k)
        QCOMPARE(f.s.notes.CommentLines[k], expected[k - 1]);
}

void TestRecordText::noFollowingLinesWhileCalibrating() {
    Fixture f;
    f.add.entry("ADAMS", "Ann");
    f.add.other("# a comment");
    // The entry is flagged and has a comment after it, so there are two reasons for a note; the
    // empty caption shows that both are held back.
    f.s.model.lines[1].Flagged = true;
    f.s.calib.CalibStage = 2;
    f.show(1);
    QVERIFY(f.s.box.NotesBox.Caption.isEmpty());
    QVERIFY(!f.s.box.FootLabel.isEmpty()); // the footer is written while calibrating too
}

void TestRecordText::lastLineOfFullFile() {
    Fixture f;
    // Stops one short of MaxLines, so that the entry added next takes the last row, 1000.
    for (int k = 1; k < Transcription::MaxLines; ++k)
        f.add.other(QStringLiteral("# %1").arg(k));
    f.add.entry("ZYLBERG", "Zak");
    QCOMPARE(f.s.model.LineCount, qint16(1000));
    f.s.model.CurrentLine = 999;
    QCOMPARE(f.show(1), 1);
    QCOMPARE(f.s.model.CurrentLine, qint16(1000));
    // Nothing follows row 1000, so the search for following lines has to stop at LineCount instead
    // of looking at a row 1001.
    QVERIFY(f.s.box.NotesBox.Caption.isEmpty());

    // A stale row left beyond LineCount (a shorter file read again) is not a following line.
    Fixture g;
    g.add.entry("ADAMS", "Ann");
    g.add.other("# stale");
    // Row 2 still holds its text; the lowered count alone says that it no longer belongs to the
    // transcription.
    g.s.model.LineCount = 1;
    g.show(1);
    QVERIFY(g.s.box.NotesBox.Caption.isEmpty());
}

void TestRecordText::flagNote() {
    const QString flag = QStringLiteral("  **FLAGGED**  Press M to clear flag");
    Fixture f;
    f.add.entry("ADAMS", "Ann");
    f.add.other("# note");
    f.s.model.lines[1].Flagged = true;
    f.show(1);
    QCOMPARE(f.s.box.NotesBox.Caption, flag + "\r  Following line: # note\r ");
    f.s.model.lines[1].Flagged = false;
    // Another note is present when the flag's is taken out, so the check would notice if the
    // refresh emptied the whole list.
    f.s.notes.set(Notes::AddNote, "other");
    f.show(0); // a refresh keeps the notes but takes the flag note out
    QCOMPARE(f.s.box.NotesBox.Caption, QString("other\r  Following line: # note\r "));
}

// M on an entry the page reading doubts, reached with D: the flag note comes first, where showing
// the entry afresh puts it, and the reading's note and D's place stay in their order under it; M
// again takes the flag note out and leaves the others as they were.
void TestRecordText::flaggingKeepsTheNotesInOrder_data() {
    QTest::addColumn<bool>("doubted");      // the page reading has a note for the entry
    QTest::addColumn<QString>("otherNote"); // a note a command added after the entry was shown
    QTest::newRow("doubted, reached with D") << true << "Doubtful entry 2 of 5";
    QTest::newRow("doubted, nothing else") << true << "";
    QTest::newRow("not doubted, reached with N") << false << "Changed entry 1 of 3";
}

void TestRecordText::flaggingKeepsTheNotesInOrder() {
    QFETCH(bool, doubted);
    QFETCH(QString, otherNote);
    const QString flag = QStringLiteral("  **FLAGGED**  Press M to clear flag");
    const QString reads = QStringLiteral("Print reads: forenames Anne");
    Fixture f;
    f.add.entry("ADAMS", "Ann");
    f.add.other("# note");
    if (doubted)
        f.s.reading.doubts.insert(1, PrintReading::Doubt{1, {{"forenames", "Ann", "Anne", 80}}, 1});
    // Builds the caption from the top down: flag, reading, the command's note, following line.
    // Unflagged in the first row of data it gives "Print reads: forenames Anne", "Doubtful entry 2
    // of 5" and the following line, parted by "\r".
    const auto shown = [&](bool flagged) {
        QStringList lines;
        if (flagged)
            lines << flag;
        if (doubted)
            lines << reads;
        if (!otherNote.isEmpty())
            lines << otherNote;
        lines << "  Following line: # note";
        return lines.join(QLatin1Char('\r')) + "\r ";
    };
    f.show(1);
    // Added after the step, as a command does once it has arrived, because a step to an entry
    // makes its notes afresh. AfterEvent then ends the event in which the note was set.
    if (!otherNote.isEmpty())
        f.s.notes.set(Notes::AddNote, otherNote);
    Refresh::AfterEvent(f.s);
    QCOMPARE(f.s.box.NotesBox.Caption, shown(false));
    // The flag is set twice. The second time its note is made after the others were already there,
    // and it must still come out on top.
    for (bool flagged : {true, false, true}) {
        f.s.model.lines[1].Flagged = flagged;
        f.show(0); // as M does
        QCOMPARE(f.s.box.NotesBox.Caption, shown(flagged));
    }
    // Shown afresh, the flagged entry's notes stand as they stood after M.
    f.s.model.CurrentLine = 0;
    f.show(1);
    if (!otherNote.isEmpty())
        f.s.notes.set(Notes::AddNote, otherNote);
    Refresh::AfterEvent(f.s);
    QCOMPARE(f.s.box.NotesBox.Caption, shown(true));
}

void TestRecordText::footer() {
    Fixture f;
    f.add.other("+INFO,x");
    f.add.entry("ADAMS", "Ann");
    f.add.entry("BAKER", "Bob Carl");
    f.add.other("# end");
    f.show(1);
    f.show(1);
    // The line numbers count rows of every kind, the information line and the last comment
    // included; the entry numbers count ADAMS and BAKER alone. The names go on a second line,
    // without the district.
    QCOMPARE(f.s.box.FootLabel, QString(" Line 3 of 4,  VRX entry 2 of 2\r  BAKER, Bob Carl"));
}

void TestRecordText::cutEntryShownWhole_data() {
    QTest::addColumn<QString>("forenames");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<QString>("whole");     // WholeEntry, the box's tooltip
    QTest::addColumn<QString>("footNames"); // the footer's second line

    // 100 twips a character; the footer's label is 3975 wide, 39 characters.
    QTest::newRow("fits") << "Sa?ah" << 100000 << ""
                          << "  GARDNER, Sa?ah";
    // "  GARDNER, Sa?ah" (16) and "Dewsbury   9b    673" (20) fit 0.9 x 3900 once the district's
    // double spaces go: squeezed, nothing cut.
    QTest::newRow("squeezed only") << "Sa?ah" << 3900 << ""
                                   << "  GARDNER, Sa?ah";
    // Even with single spaces the two texts need over 30 characters, and the box has room for 20,
    // so something is cut. The footer's line is 16 + 19 = 35 characters and fits in 39.
    QTest::newRow("cut, room in the footer") << "Sa?ah" << 2000 << "GARDNER, Sa?ah  Dewsbury  9b  673"
                                             << "  GARDNER, Sa?ah  Dewsbury  9b  673";
    // The names take 30 characters and district, volume and page another 19, together 49 against
    // 39. The footer then shows the names alone, while the tooltip still has the whole entry.
    QTest::newRow("cut, no room in the footer")
        << "Sarah Elizabeth Ann" << 2000 << "GARDNER, Sarah Elizabeth Ann  Dewsbury  9b  673"
        << "  GARDNER, Sarah Elizabeth Ann";
}

// A field cut short to fit the box: the whole entry goes to the box's tooltip, and to the footer's
// status line where that has room for it.
void TestRecordText::cutEntryShownWhole() {
    QFETCH(QString, forenames);
    QFETCH(int, boxWidth);
    QFETCH(QString, whole);
    QFETCH(QString, footNames);

    Fixture f;
    f.s.layout.FontCode = QStringLiteral("T");
    f.s.layout.tabFname = 0;
    f.s.layout.tabDist = 99;
    f.s.box.Width = boxWidth;
    f.s.box.FontFace = QStringLiteral("Times New Roman");
    f.s.calib.FrameFontSize = 12;
    f.add.entry("GARDNER", forenames, "Dewsbury", "9b", "673");
    f.show(1);
    QCOMPARE(f.s.box.WholeEntry, whole);
    QCOMPARE(f.s.box.FootLabel, QString(" Line 1 of 1,  VRX entry 1 of 1\r") + footNames);
    // An empty WholeEntry means that nothing was cut, so there are no dots to look for.
    if (whole.isEmpty())
        return;
    QVERIFY(f.s.box.NameBox.Caption.endsWith(QLatin1String("..")) ||
            f.s.box.DistBox.Caption.contains(QLatin1String("..")));
    // The footer's line was measured in its own face; the next texts are measured in the box's again.
    QCOMPARE(f.fm.face, QString("Times New Roman"));
    // The size set in FrameFontSize above. If the footer's own size were left in the measurer, the
    // next name and district would be fitted by the wrong widths.
    QCOMPARE(f.fm.points, 12.0);
}

void TestRecordText::wholeEntryAsTyped() {
    TransLine l;
    l.Surname = QStringLiteral("GARDNER");
    l.Forenames = QStringLiteral("Sa?ah");
    l.District = QStringLiteral("Dewsbury");
    l.Volume = QStringLiteral("9b");
    l.PageRef = QStringLiteral(" 673");
    // The parts are joined by two spaces, and the blank before 673 is taken off. The third column
    // is still empty here and leaves no gap.
    QCOMPARE(RecordText::wholeEntry(l), QString("GARDNER, Sa?ah  Dewsbury  9b  673"));
    l.ThirdCol = QStringLiteral("SMITH");
    // Without forenames the comma goes too, and the third column takes its place between the names
    // and the district.
    l.Forenames.clear();
    QCOMPARE(RecordText::wholeEntry(l), QString("GARDNER  SMITH  Dewsbury  9b  673"));
}

// No window system is needed, because the fake measurer stands in for real fonts.
QTEST_GUILESS_MAIN(TestRecordText)
#include "tst_recordtext.moc"
