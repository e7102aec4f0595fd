// The entries at the tops of the column pieces of a scan of part of a page, told by reading the names
// printed there: the run of entries matched against lines as a reader gave them (runs that match,
// runs that several places match, misread lines, a wrapped name and a surname heading above the top,
// a run outside the window), a scripted reader over a drawn page (the print as typed, nothing read,
// names not on the page), and drawn part pages read by Tesseract, where no top may be told wrong.

#include "ModelBuilder.h"
#include "SamplePages.h"
#include "SampleRun.h"
#include "TruthCalibration.h"

#include "pagelines/LineFinder.h"
#include "pagereading/PieceTops.h"
#include "pagereading/TesseractReader.h"
#include "transcription/ScanTypes.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

using namespace SamplePages;

namespace {

const char *const Surnames[] = {"ABBOTT", "BAKER",  "CARTER", "DAVIES", "EDWARDS", "FISHER", "GREEN",
                                "HARRIS", "IRVING", "JONES",  "KING",   "LEWIS",   "MASON",  "NORTH"};
const char *const Forenames[] = {"John", "Mary Ann", "William", "Sarah", "Thomas", "Eliza", "George"};

// A page of 120 entries, three of each surname, forenames in turn; the transcription has a header.
Transcription page() {
    Transcription m;
    m.HasThirdCol = false;
    ModelBuilder b(m);
    b.header(QStringLiteral("+S,1870,Mar"));
    for (int e = 0; e < 120; ++e)
        b.entry(QStringLiteral("%1%2,%3,Leeds,9b,%4")
                    .arg(QLatin1String(Surnames[(e / 3) % 14]))
                    .arg(e / 42 == 0 ? QString() : QString::number(e / 42))
                    .arg(QLatin1String(Forenames[e % 7]))
                    .arg(100 + e));
    for (int i = 1; i <= m.LineCount; ++i)
        if (m.lines[i].EntryNo >= 1)
            m.lines[i].LineJump = 1;
    return m;
}

PeriodLayout partLayout(int scanType) {
    PeriodLayout l;
    l.NumColumns = 3;
    l.ScanType = static_cast<qint16>(scanType);
    return l;
}

// The print of the entries from line first on, one a row, from grid line 10.
QList<PieceTops::LineRead> printed(const Transcription &m, int first, int rows) {
    QList<PieceTops::LineRead> lines;
    for (int k = 0; k < rows; ++k) {
        const TransLine &t = m.at(first + k);
        lines << PieceTops::LineRead{10 + k, t.Surname + QStringLiteral(", ") + t.Forenames, 95};
    }
    return lines;
}

// Answers each crop from the column and grid line it shows; nothing for the others.
class ScriptedReader : public FieldReader {
public:
    std::function<QString(int column, int gridLine)> text;
    FieldText read(const QImage &crop, FieldKind) override {
        const QString said =
            text(crop.text(QStringLiteral("column")).toInt(), crop.text(QStringLiteral("gridLine")).toInt());
        return {said, said.isEmpty() ? 0 : 95, {}};
    }
};

} // namespace

class TestPieceTops : public QObject {
    Q_OBJECT
private slots:
    void window_data();
    void window();
    void match_data();
    void match();
    void scriptedOverDrawnPage_data();
    void scriptedOverDrawnPage();
    void drawnParts();
};

void TestPieceTops::window_data() {
    QTest::addColumn<int>("scanType");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // 120 entries in three columns of 40; a third of a column either way, at least 6.
    QTest::newRow("top half, column 1") << 21 << 1 << 1 << 14;
    QTest::newRow("top half, column 3") << 21 << 3 << 68 << 94;
    QTest::newRow("bottom half, column 1") << 22 << 1 << 8 << 34;
    QTest::newRow("middle third, column 2") << 32 << 2 << 41 << 67;
    QTest::newRow("bottom third, column 3") << 33 << 3 << 95 << 120;
}

void TestPieceTops::window() {
    QFETCH(int, scanType);
    QFETCH(int, column);
    const Transcription m = page();
    const PieceTops::Window w = PieceTops::windowFor(m, partLayout(scanType), column);
    QTEST(w.from, "from");
    QTEST(w.to, "to");
}

void TestPieceTops::match_data() {
    QTest::addColumn<int>("top");        // the line whose entry the piece starts with
    QTest::addColumn<QString>("change"); // what is done to the rows read
    QTest::addColumn<int>("told");       // the line told; 0 none
    QTest::addColumn<int>("gridLine");
    // Line 2 holds entry 1; the window of a top half's second column is entries 28..54.
    QTest::newRow("a clear run") << 41 << "" << 41 << 10;
    QTest::newRow("one line misread") << 41 << "garble row 2" << 41 << 10;
    QTest::newRow("the top line not read") << 41 << "blank row 0" << 41 << 10;
    QTest::newRow("two lines misread") << 41 << "garble rows 1 3" << 0 << 0;
    QTest::newRow("only two lines read") << 41 << "keep 2" << 0 << 0;
    QTest::newRow("nothing read") << 41 << "blank all" << 0 << 0;
    QTest::newRow("forenames only under the first of a surname") << 41 << "surname once" << 41 << 10;
    QTest::newRow("a run outside the window") << 20 << "" << 0 << 0;
    QTest::newRow("the same run twice in the window") << 41 << "twice" << 0 << 0;
    QTest::newRow("the wrapped rest of the name before") << 41 << "wrapped before" << 41 << 11;
    QTest::newRow("a surname heading above") << 41 << "heading" << 41 << 11;
}

void TestPieceTops::match() {
    QFETCH(int, top);
    QFETCH(QString, change);
    Transcription m = page();
    PeriodLayout layout = partLayout(21);
    QList<PieceTops::LineRead> lines = printed(m, top, 5);
    if (change == QLatin1String("garble row 2"))
        lines[2].text = QStringLiteral("Xqzv Wkp");
    else if (change == QLatin1String("blank row 0"))
        lines[0].text.clear();
    else if (change == QLatin1String("garble rows 1 3"))
        lines[1].text = lines[3].text = QStringLiteral("Xqzv Wkp");
    else if (change == QLatin1String("keep 2"))
        for (int k = 2; k < lines.size(); ++k)
            lines[k].text.clear();
    else if (change == QLatin1String("blank all"))
        for (PieceTops::LineRead &l : lines)
            l.text.clear();
    else if (change == QLatin1String("surname once"))
        for (int k = 0; k < lines.size(); ++k)
            if (m.at(top + k).Surname == m.at(top + k - 1).Surname && k > 0)
                lines[k].text = m.at(top + k).Forenames;
    if (change == QLatin1String("twice")) {
        // Further down the window the same five entries again.
        for (int k = 0; k < 5; ++k) {
            m.lines[top + 8 + k].Surname = m.at(top + k).Surname;
            m.lines[top + 8 + k].Forenames = m.at(top + k).Forenames;
        }
    }
    if (change == QLatin1String("wrapped before")) {
        // The entry before wraps onto a second printed line, the first line read.
        layout.ForenameWrapLen = 12;
        m.lines[top - 1].Forenames = QStringLiteral("Mary Elizabeth Ann");
        lines.prepend(PieceTops::LineRead{9, QStringLiteral("Ann"), 90});
        for (int k = 0; k < lines.size(); ++k)
            lines[k].gridLine = 10 + k;
    }
    if (change == QLatin1String("heading")) {
        // Surnames on lines of their own: a new one starts at the top.
        layout.SurnameOwnLine = true;
        m.lines[top].Surname = QStringLiteral("OWEN");
        for (int k = 1; k < 5; ++k)
            m.lines[top + k].Surname = QStringLiteral("OWEN");
        lines.clear();
        lines << PieceTops::LineRead{10, QStringLiteral("OWEN"), 95};
        for (int k = 0; k < 4; ++k)
            lines << PieceTops::LineRead{11 + k, m.at(top + k).Forenames, 95};
    }
    const PieceTop t = PieceTops::match(m, layout, lines, false, PieceTops::windowFor(m, layout, 2));
    QTEST(t.line, "told");
    if (t.line != 0)
        QTEST(t.gridLine, "gridLine");
}

void TestPieceTops::scriptedOverDrawnPage_data() {
    QTest::addColumn<QString>("reads");
    QTest::addColumn<bool>("told");
    QTest::newRow("the print as transcribed") << "truth" << true;
    QTest::newRow("nothing read") << "nothing" << false;
    QTest::newRow("another page's names") << "other" << false;
}

// A drawn bottom half read by a reader that answers from where the entries really stand: the tops
// told are those printed, and none when the print reads as nothing or as names not on the page.
void TestPieceTops::scriptedOverDrawnPage() {
    QFETCH(QString, reads);
    QFETCH(bool, told);
    Sample s;
    for (const Sample &k : pageKinds())
        if (k.part == 22) {
            s = k;
            break;
        }
    QCOMPARE(s.part, 22);
    QTemporaryDir dir;
    Options options;
    options.small = true;
    Result made;
    QString error;
    QVERIFY2(makeSample(s, options, dir.path(), &made, &error), qPrintable(error));
    const Truth truth = readTruth(made.truthPath);
    Calibrated c = calibrate(made, truth, 1);
    c.layout.ScanType = ScanTypes::BottomHalf;
    const QImage scan = QImageReader(made.scanPath).read();
    const PageLines::Found found = PageLines::read(scan).layout(3, 1);
    QCOMPARE(int(found.columns.size()), 3);
    ScriptedReader reader;
    reader.text = [&](int column, int gridLine) {
        // The truth's row printed on this grid line of this column.
        const QPointF at = found.pointAt(column - 1, gridLine);
        for (const TruthRow &r : truth.rows)
            if (r.column == column && std::abs(r.y - at.y()) < 0.5 * r.pitch) {
                const TransLine &t = c.model->at(r.line);
                if (reads == QLatin1String("nothing"))
                    return QString();
                if (reads == QLatin1String("other"))
                    return QStringLiteral("ZEBEDEE, Quentin %1").arg(r.line);
                return t.Surname + QStringLiteral(", ") + t.Forenames;
            }
        return QString();
    };
    const QList<PieceTop> tops = PieceTops::identify(scan, found, *c.model, c.layout, reader);
    QCOMPARE(int(tops.size()), 3);
    for (int col = 1; col <= 3; ++col) {
        int first = 0;
        for (const TruthRow &r : truth.rows)
            if (r.column == col) {
                first = r.line;
                break;
            }
        QCOMPARE(tops[col - 1].line, told ? first : 0);
    }
}

void TestPieceTops::drawnParts() {
    QString why;
    if (!TesseractReader::available(&why))
        QSKIP(qPrintable(why));
    auto reader = TesseractReader::factory()();
    QVERIFY(reader);
    int right = 0, silent = 0;
    QStringList wrong;
    for (const Sample &s : pageKinds()) {
        if (s.part == 1)
            continue;
        QTemporaryDir dir;
        Options options;
        options.small = true;
        Result made;
        QString error;
        QVERIFY2(makeSample(s, options, dir.path(), &made, &error), qPrintable(error));
        const Truth truth = readTruth(made.truthPath);
        Calibrated c = calibrate(made, truth, 1);
        const SampleLayout l = layoutOf(s);
        c.layout.ScanType = qint16(l.scanType);
        c.layout.NumColumns = qint16(l.numColumns);
        const QImage scan = QImageReader(made.scanPath).read();
        const PageLines::Found found = PageLines::read(scan).layout(c.layout.NumColumns, 1);
        const QList<PieceTop> tops = PieceTops::identify(scan, found, *c.model, c.layout, *reader);
        for (int col = 1; col <= c.layout.NumColumns; ++col) {
            int first = 0;
            for (const TruthRow &r : truth.rows)
                if (r.column == col) {
                    first = r.line;
                    break;
                }
            const PieceTop t = tops.value(col - 1);
            if (t.line == 0)
                ++silent;
            else if (t.line == first)
                ++right;
            else
                wrong << QStringLiteral("%1 (%2) column %3: told line %4, printed there is line %5")
                             .arg(s.base, s.kind)
                             .arg(col)
                             .arg(t.line)
                             .arg(first);
        }
    }
    qInfo("column tops told right %d, left untold %d, told wrong %d", right, silent, int(wrong.size()));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    QVERIFY(right > 0);
}

QTEST_MAIN(TestPieceTops)
#include "tst_piecetops.moc"
