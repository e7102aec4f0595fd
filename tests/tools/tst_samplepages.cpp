#include "SamplePages.h"
#include "TruthCalibration.h"

#include "presentation/RecordText.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace SamplePages;

Q_DECLARE_METATYPE(SamplePages::Sample)

namespace {

// The lines of a transcription file (CR LF, Windows-1252), and the numbers of its entry lines.
QStringList transcriptionOf(const QString &path, QList<int> *entryLines, QList<int> *pageNumbers) {
    QFile sca(path);
    if (!sca.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder dec("windows-1252");
    QStringList lines = QString(dec.decode(sca.readAll())).split(QStringLiteral("\r\n"));
    lines.removeLast();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QLatin1String("+PAGE,")))
            *pageNumbers << lines[i].mid(6).toInt();
        else if (!lines[i].startsWith(QLatin1Char('+')) && !lines[i].startsWith(QLatin1Char('#')) &&
                 !lines[i].isEmpty())
            *entryLines << i + 1;
    }
    return lines;
}

// The grey levels of the band where a row's last printed line stands, from its left edge over twelve
// lines' width (a wrapped line may hold only the end of the third column).
QList<int> printBand(const QImage &img, const TruthRow &row) {
    QList<int> v;
    for (int y = int(row.y - row.pitch * 0.9); y < int(row.y); ++y)
        for (int x = int(row.x); x < int(row.x + row.pitch * 12) && x < img.width(); ++x)
            v << img.constScanLine(y)[x];
    return v;
}

int percentile(QList<int> v, double p) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[std::min(int(v.size()) - 1, int(p * v.size()))];
}

} // namespace

class TestSamplePages : public QObject {
    Q_OBJECT
private slots:
    void filesAgree_data();
    void filesAgree();
    void kindsAgree_data();
    void kindsAgree();
    void sameSeedSameFiles_data();
    void sameSeedSameFiles();
    void layoutSlipsAgree();
    void gifRoundTrip();
    void boxSetsOutThePrint_data();
    void boxSetsOutThePrint();
};

void TestSamplePages::filesAgree_data() {
    QTest::addColumn<QString>("base");
    for (const Sample &s : standardSamples() + periodSamples())
        QTest::newRow(qPrintable(s.base)) << s.base;
}

// The transcription, the scan and the truth file of each sample describe the same page.
void TestSamplePages::filesAgree() {
    QFETCH(QString, base);
    const Sample sample = sampleNamed(base);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Options options;
    options.small = true;
    options.dpi = 150;
    Result r;
    QString error;
    QVERIFY2(makeSample(sample, options, dir.path(), &r, &error), qPrintable(error));

    // Transcription: CR LF lines, Windows-1252, header before the entries.
    QFile sca(r.transcriptionPath);
    QVERIFY(sca.open(QIODevice::ReadOnly));
    const QByteArray bytes = sca.readAll();
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    QStringDecoder dec("windows-1252");
    QStringList lines = QString(dec.decode(bytes)).split(QStringLiteral("\r\n"));
    lines.removeLast();
    QVERIFY(lines.value(0).startsWith(QLatin1String("+INFO,")));
    QCOMPARE(lines.value(0).section(QLatin1Char(','), 4, 4).left(1),
             QString(QChar::fromLatin1(sample.event)));
    QCOMPARE(lines.value(1).section(QLatin1Char(','), 1, 1).toInt(), sample.year);

    // The file name tells the same year, event, quarter and first page as the header.
    const QRegularExpression nameRx(QStringLiteral("^(\\d{4})([BMD])(\\d?)-(\\d+)$"));
    const auto m = nameRx.match(sample.base);
    QVERIFY(m.hasMatch());
    QCOMPARE(m.captured(1).toInt(), sample.year);
    QCOMPARE(m.captured(3).isEmpty(), sample.year >= 1984);
    QCOMPARE(m.captured(3).toInt(), sample.quarter);
    QCOMPARE(m.captured(4).toInt(), sample.pages.first());

    QList<int> entryLines, pageNumbers;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QLatin1String("+PAGE,")))
            pageNumbers << lines[i].mid(6).toInt();
        else if (!lines[i].startsWith(QLatin1Char('+')) && !lines[i].startsWith(QLatin1Char('#')) &&
                 !lines[i].isEmpty())
            entryLines << i + 1;
    }
    QCOMPARE(pageNumbers, sample.pages);

    // Truth: one row per entry, in order, naming the entry's own line.
    const Truth t = readTruth(r.truthPath);
    QCOMPARE(t.rows.size(), entryLines.size());
    QCOMPARE(t.rows.size(), r.entries);
    QVERIFY(r.entries > 10);
    for (int i = 0; i < t.rows.size(); ++i) {
        QCOMPARE(t.rows[i].entry, i + 1);
        QCOMPARE(t.rows[i].line, entryLines[i]);
    }

    // Image: the format of its extension, the size the truth file gives.
    QImageReader reader(r.scanPath);
    const char *expectedFormat = sample.format == Format::Jpeg   ? "jpeg"
                                 : sample.format == Format::Tiff ? "tiff"
                                                                 : "gif";
    QCOMPARE(reader.format(), QByteArray(expectedFormat));
    const QImage img = reader.read().convertToFormat(QImage::Format_Grayscale8);
    QVERIFY(!img.isNull());
    QCOMPARE(img.size(), r.imageSize);
    QCOMPARE(t.facts.value("image_width").toInt(), img.width());
    QCOMPARE(t.facts.value("image_height").toInt(), img.height());

    // Positions: inside the image, columns in order, lines going down each column, and ink on the
    // line just above every position (the printed entry is really there).
    const int numColumns = sample.style.columnsPerPage * int(sample.pages.size());
    int column = 1;
    for (int i = 0; i < t.rows.size(); ++i) {
        const TruthRow &row = t.rows[i];
        QVERIFY(row.x > 0 && row.x < img.width());
        QVERIFY(row.y > 0 && row.y < img.height());
        QVERIFY(row.pitch > 0);
        QVERIFY(row.column == column || row.column == column + 1);
        column = row.column;
        if (i > 0 && t.rows[i - 1].column == row.column) {
            const TruthRow &prev = t.rows[i - 1];
            QVERIFY2(row.y - prev.y > 0.9 * row.pitch, qPrintable(QString::number(row.entry)));
            QVERIFY(row.y - prev.y < 3.1 * row.pitch);
            QVERIFY(std::abs(row.x - prev.x) < 2.0);
        }
        int darkest = 255;
        for (int y = int(row.y - row.pitch * 0.9); y < int(row.y); ++y)
            for (int x = int(row.x); x < int(row.x + row.pitch * 4); ++x)
                darkest = std::min(darkest, int(img.pixelColor(x, y).red()));
        QVERIFY2(darkest < 110, qPrintable(QStringLiteral("no ink above entry %1").arg(row.entry)));
    }
    QCOMPARE(column, numColumns);

    // The deliberate faults, and only these.
    int outOfOrder = 0, queries = 0, age110 = 0;
    QString previous;
    for (int ln : entryLines) {
        const QStringList f = lines[ln - 1].split(QLatin1Char(','));
        if (f[0] < previous)
            ++outOfOrder;
        previous = f[0];
        queries += lines[ln - 1].contains(QRegularExpression(QStringLiteral("[*_?{\\[]"))) ? 1 : 0;
        age110 += sample.event == 'D' && f[2] == QLatin1String("110") ? 1 : 0;
    }
    QCOMPARE(outOfOrder, sample.faultOutOfOrder ? 1 : 0);
    QCOMPARE(queries, sample.faultQuery.isEmpty() ? 0 : 1);
    QCOMPARE(age110, sample.faultAge110 ? 1 : 0);
}

void TestSamplePages::kindsAgree_data() {
    QTest::addColumn<Sample>("sample");
    const QList<Sample> kinds = pageKinds();
    for (int i = 0; i < kinds.size(); ++i)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kinds[i].kind).arg(i))) << kinds[i];
}

// Each page of the measuring set: its truth names the transcription's entries in order, stands on
// printed ink inside the scan (a frame, a fold's shadow or a cut part of the page notwithstanding),
// and the scan shows what its kind says.
void TestSamplePages::kindsAgree() {
    QFETCH(Sample, sample);
    QVERIFY(!sample.kind.isEmpty());
    QTemporaryDir dir;
    Options options;
    options.small = true;
    Result r;
    QString error;
    QVERIFY2(makeSample(sample, options, dir.path(), &r, &error), qPrintable(error));
    QList<int> entryLines, pageNumbers;
    const QStringList lines = transcriptionOf(r.transcriptionPath, &entryLines, &pageNumbers);
    QCOMPARE(entryLines.size(), r.entries);
    const Truth t = readTruth(r.truthPath);
    QCOMPARE(t.rows.size(), r.shown);
    QVERIFY(r.shown > 10);
    const double inkShare = sample.inkShare > 0 ? sample.inkShare : 38.0 / 227.0;
    QCOMPARE(t.facts.value(QStringLiteral("kind")), sample.kind);
    const QImage img = QImage(r.scanPath).convertToFormat(QImage::Format_Grayscale8);
    QCOMPARE(img.size(), r.imageSize);
    QCOMPARE(t.facts.value(QStringLiteral("dpi")).toInt(), sample.dpi);

    // The transcription covers one page of a two-page scan, or all of it; a part of a page shows
    // some of the whole page's entries.
    if (sample.transcribedPage > 0)
        QCOMPARE(pageNumbers, QList<int>{sample.pages[sample.transcribedPage - 1]});
    else
        QCOMPARE(pageNumbers, sample.pages);
    if (sample.part != 1)
        QVERIFY(r.shown < r.entries * 3 / 4);
    else
        QCOMPARE(r.shown, r.entries);

    const int columns =
        sample.style.columnsPerPage * (sample.transcribedPage > 0 ? 1 : int(sample.pages.size()));
    QList<int> perColumn(columns + 1);
    int last = 0;
    for (int i = 0; i < t.rows.size(); ++i) {
        const TruthRow &row = t.rows[i];
        QVERIFY(row.entry >= 1 && row.entry <= entryLines.size());
        QCOMPARE(row.line, entryLines[row.entry - 1]);
        QVERIFY(row.entry > last);
        last = row.entry;
        QVERIFY(row.column >= 1 && row.column <= columns);
        ++perColumn[row.column];
        QVERIFY(row.x > 0 && row.x + row.pitch * 4 < img.width());
        QVERIFY(row.y - row.pitch > 0 && row.y < img.height());
        if (i > 0 && t.rows[i - 1].column == row.column) {
            QCOMPARE(row.entry, t.rows[i - 1].entry + 1); // a column's entries follow one another
            QVERIFY(row.y - t.rows[i - 1].y > 0.9 * row.pitch);
            QVERIFY(row.y - t.rows[i - 1].y < 4.1 * row.pitch);
        }
        // Ink above the place, darker than the paper around it by a good part of the print's contrast.
        const QList<int> band = printBand(img, row);
        const int paper = percentile(band, 0.7), ink = percentile(band, 0.005);
        QVERIFY2(
            ink < paper * (1 - 0.35 * (1 - inkShare)),
            qPrintable(QStringLiteral("no ink above entry %1: %2 on %3").arg(row.entry).arg(ink).arg(paper)));
        // Below it, before the next line's capitals, clear paper: the place is under the descenders,
        // not on them.
        QList<int> below;
        for (int y = int(row.y + row.pitch * 0.06); y < int(row.y + row.pitch * 0.2) && y < img.height(); ++y)
            for (int x = int(row.x); x < int(row.x + row.pitch * 3); ++x)
                below << img.constScanLine(y)[x];
        QVERIFY2(percentile(below, 0.01) > paper * (1 - 0.5 * (1 - inkShare)) - 25,
                 qPrintable(QStringLiteral("ink below entry %1: %2 on %3")
                                .arg(row.entry)
                                .arg(percentile(below, 0.01))
                                .arg(paper)));
    }
    for (int c = 1; c <= columns; ++c)
        QVERIFY2(perColumn[c] > 0, qPrintable(QString::number(c)));
    if (sample.lastColumnFill < 1.0)
        QVERIFY(perColumn[columns] < perColumn[1] * 3 / 4);

    auto mean = [&img](QRect area) {
        area &= img.rect();
        double sum = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                sum += img.constScanLine(y)[x];
        return sum / (double(area.width()) * area.height());
    };
    const int w = img.width(), h = img.height();
    const double middle = mean(QRect(w * 2 / 5, h * 9 / 10, w / 5, h / 20)); // paper below the print
    if (sample.border > 0) {
        // The scanner's frame in every corner, the page inside it.
        for (const QPoint &corner : {QPoint(0, 0), QPoint(w - 8, 0), QPoint(0, h - 8), QPoint(w - 8, h - 8)})
            QVERIFY2(mean(QRect(corner, QSize(8, 8))) < 60,
                     qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        QVERIFY(middle > 150);
    }
    if (sample.foldShadow != Sample::Side::None) {
        const int x = sample.foldShadow == Sample::Side::Left ? 2 : w - 6;
        QVERIFY(mean(QRect(x, h / 2, 4, h / 10)) < 0.4 * middle);
    }
    if (sample.inkShare > 0) {
        // Grey ink on grey paper: the print's darkest, over all the rows, near its share of the paper
        // (a little lighter where the strokes are thinner than a pixel).
        QList<int> all;
        for (const TruthRow &row : t.rows)
            all << printBand(img, row);
        const double share = percentile(all, 0.002) / double(percentile(all, 0.7));
        QVERIFY2(share > sample.inkShare - 0.08 && share < sample.inkShare + 0.12,
                 qPrintable(QString::number(share)));
        QVERIFY(percentile(all, 0.7) < 215);
    }
}

void TestSamplePages::sameSeedSameFiles_data() {
    QTest::addColumn<Sample>("sample");
    QTest::newRow("1995B-0123") << sampleNamed(QStringLiteral("1995B-0123"));
    const QList<Sample> kinds = pageKinds();
    for (int i = 0; i < kinds.size(); ++i)
        if (kinds[i].border > 0 || kinds[i].part != 1 || kinds[i].foldShadow != Sample::Side::None) {
            Sample small = kinds[i];
            small.dpi = 100;
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kinds[i].kind).arg(i))) << small;
        }
}

void TestSamplePages::sameSeedSameFiles() {
    QFETCH(Sample, sample);
    QTemporaryDir a, b;
    Options options;
    options.small = true;
    options.dpi = 100;
    Result ra, rb;
    QVERIFY(makeSample(sample, options, a.path(), &ra, nullptr));
    QVERIFY(makeSample(sample, options, b.path(), &rb, nullptr));
    for (const auto &[pa, pb] :
         {std::pair{ra.transcriptionPath, rb.transcriptionPath}, std::pair{ra.truthPath, rb.truthPath},
          std::pair{ra.scanPath, rb.scanPath}}) {
        QFile fa(pa), fb(pb);
        QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
        QVERIFY2(fa.readAll() == fb.readAll(), qPrintable(pa));
    }
}

// Noise makes the code table fill and restart many times; Qt's reader must give back every pixel.
// Typed with slips of layout among the typing errors: an entry left out has no line and no truth
// row, an entry typed twice two lines and a row for each at the entry's print, and the .errors file
// names each.
void TestSamplePages::layoutSlipsAgree() {
    Sample sample = standardSamples().value(1); // three columns of entries
    sample.typingErrorsPer100 = 30;
    sample.layoutSlips = true;
    QTemporaryDir dir;
    Options options;
    options.small = true;
    options.dpi = 150;
    Result r;
    QString error;
    QVERIFY2(makeSample(sample, options, dir.path(), &r, &error), qPrintable(error));
    QList<int> entryLines, pageNumbers;
    const QStringList lines = transcriptionOf(r.transcriptionPath, &entryLines, &pageNumbers);
    const Truth t = readTruth(r.truthPath);
    QCOMPARE(t.rows.size(), entryLines.size());
    for (int i = 0; i < t.rows.size(); ++i)
        QCOMPARE(t.rows[i].line, entryLines[i]);
    int leftOut = 0, twice = 0;
    for (const TypingError &e : readErrors(r.errorsPath)) {
        QVERIFY2(entryLines.contains(e.line), qPrintable(e.field));
        if (e.field == QLatin1String("entry left out"))
            ++leftOut;
        if (e.field != QLatin1String("entry typed twice"))
            continue;
        ++twice;
        QCOMPARE(lines.value(e.line), lines.value(e.line - 1));
        const int at = int(entryLines.indexOf(e.line));
        QCOMPARE(t.rows[at].y, t.rows[at + 1].y);
    }
    QVERIFY(leftOut > 0 && twice > 0);
    QCOMPARE(r.entries, int(entryLines.size()));
}

void TestSamplePages::gifRoundTrip() {
    QImage img(333, 257, QImage::Format_Grayscale8);
    QRandomGenerator rng(7);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.scanLine(y)[x] = uchar(y < 100 ? (x * 255) / img.width() : rng.bounded(256));
    QByteArray bytes;
    QBuffer buf(&bytes);
    QVERIFY(buf.open(QIODevice::WriteOnly));
    QVERIFY(writeGreyGif(img, &buf));
    const QImage back = QImage::fromData(bytes, "gif").convertToFormat(QImage::Format_Grayscale8);
    QCOMPARE(back.size(), img.size());
    for (int y = 0; y < img.height(); ++y)
        QVERIFY2(memcmp(back.constScanLine(y), img.constScanLine(y), size_t(img.width())) == 0,
                 qPrintable(QString::number(y)));
}

void TestSamplePages::boxSetsOutThePrint_data() {
    QTest::addColumn<Sample>("sample");
    for (const Sample &s : periodSamples())
        QTest::newRow(qPrintable(s.base)) << s;
}

// The program's record box sets out the fields of each entry of the period pages in the order the
// page prints them; on the fixed-pitch pages the print sets the third column one cell after the
// box's tab for it and the district at the box's tab, cells counted from the line's left edge and the
// box's first character (its two leading spaces included), as the page reader expects.
void TestSamplePages::boxSetsOutThePrint() {
    QFETCH(Sample, sample);
    QTemporaryDir dir;
    Options options;
    options.small = true;
    options.dpi = 100;
    Result r;
    QString error;
    QVERIFY2(makeSample(sample, options, dir.path(), &r, &error), qPrintable(error));
    Calibrated c = calibrate(r, readTruth(r.truthPath), 0.5);
    QVERIFY(c.ok);
    Transcription &m = *c.model;
    const bool fixedPitch = sample.style.line == PrintStyle::Typewriter;
    QCOMPARE(c.layout.FontCode, QString(fixedPitch ? QStringLiteral("C") : QStringLiteral("T")));
    QCOMPARE(c.layout.SurnameOwnLine, sample.style.surnameOwnLine);
    QCOMPARE(c.layout.GapEvery10, sample.style.gapEvery10);
    int entries = 0, placed = 0;
    for (int i = 1; i <= m.LineCount; ++i) {
        const TransLine &t = m.at(i);
        if (t.EntryNo < 1)
            continue;
        ++entries;
        m.CurrentLine = i;
        const QString name = RecordText::nameText(m, c.layout, Calibration(), true, 0);
        const QString district = RecordText::districtText(m, c.layout);
        // Every field, in the print's order: the extra column of the annual indexes and the 1990s
        // blocks before volume and page.
        const QString fields = t.Surname + QLatin1Char(',') + t.Forenames + t.ThirdCol + t.District +
                               t.ExtraCols + t.Volume + t.PageRef;
        QCOMPARE(QString(name + district).remove(QLatin1Char(' ')), QString(fields).remove(QLatin1Char(' ')));
        if (!fixedPitch)
            continue;
        const int third =
            m.HasThirdCol ? int(name.lastIndexOf(t.ThirdCol, name.lastIndexOf(t.District) - 1)) : -1;
        const int at = int(name.lastIndexOf(t.District));
        if (at != c.layout.tabDist)
            continue; // a name too long for its tab pushes what follows it
        ++placed;
        QCOMPARE(at, sample.style.districtCell);
        if (m.HasThirdCol && third == c.layout.tabAge)
            QCOMPARE(third + 1, sample.style.thirdCell);
    }
    QVERIFY(entries > 10);
    QVERIFY(!fixedPitch || placed > entries / 2);
}

QTEST_MAIN(TestSamplePages)
#include "tst_samplepages.moc"
