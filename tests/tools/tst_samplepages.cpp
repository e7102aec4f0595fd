#include "SamplePages.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace SamplePages;

class TestSamplePages : public QObject {
    Q_OBJECT
private slots:
    void filesAgree_data();
    void filesAgree();
    void sameSeedSameFiles();
    void gifRoundTrip();
};

void TestSamplePages::filesAgree_data() {
    QTest::addColumn<QString>("base");
    for (const Sample &s : standardSamples())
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

void TestSamplePages::sameSeedSameFiles() {
    const Sample sample = sampleNamed(QStringLiteral("1995B-0123"));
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

QTEST_MAIN(TestSamplePages)
#include "tst_samplepages.moc"
