// The top rows of a scan read apart from the rest (loadScanTop): the same pixels as the whole decode
// gives those rows, for each kind and layout it reads; none for the others, and the same refusals.
#include "platform/ScanLoader.h"
#include "platform/ScanRender.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Rows of strokes on paper, with a grey ramp across, so that a row out of place or a grey changed shows.
QImage page(int w, int h, QImage::Format format) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const bool ink = (y % 40) > 12 && (y % 40) < 30 && (x / 7 + y / 5) % 4 == 0;
            const int v = ink ? 30 + (x * 3 + y) % 60 : 200 + (x + 2 * y) % 50;
            line[x] = format == QImage::Format_RGB32 ? qRgb(v, (v + y) % 256, 255 - v) : qRgb(v, v, v);
        }
    }
    if (format == QImage::Format_Mono)
        return img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    return img.convertToFormat(format);
}

int allOf(QSize picture) {
    return picture.height();
}

// The largest difference of a channel between two pictures of one size and layout, and their mean.
struct Difference {
    int most = 0;
    double mean = 0;
};
Difference difference(const QImage &a, const QImage &b) {
    Difference d;
    qint64 sum = 0, count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int c : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                d.most = qMax(d.most, qAbs(c));
                sum += qAbs(c);
                ++count;
            }
        }
    d.mean = count ? double(sum) / count : 0;
    return d;
}

} // namespace

class TestScanTop : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString write(const QString &name, const QImage &image, const QByteArray &format, int compression) {
        const QString path = dir.filePath(name);
        QImageWriter w(path, format);
        if (compression >= 0)
            w.setCompression(compression);
        if (format == "jpeg")
            w.setQuality(90);
        if (!w.write(image))
            qFatal("cannot write %s: %s", qPrintable(name), qPrintable(w.errorString()));
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void topIsTheWholeDecodesTop_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("rows");
        // Rows that end inside a JPEG's band of 8 or 16 and inside a TIFF's strip.
        QTest::newRow("jpeg grey") << "grey.jpg" << int(QImage::Format_Grayscale8) << QByteArray("jpeg") << -1
                                   << 133;
        QTest::newRow("jpeg colour") << "colour.jpg" << int(QImage::Format_RGB32) << QByteArray("jpeg") << -1
                                     << 77;
        QTest::newRow("tiff grey") << "grey.tif" << int(QImage::Format_Grayscale8) << QByteArray("tiff") << 0
                                   << 133;
        QTest::newRow("tiff grey lzw")
            << "grey-lzw.tif" << int(QImage::Format_Grayscale8) << QByteArray("tiff") << 1 << 201;
        QTest::newRow("tiff bilevel")
            << "mono.tif" << int(QImage::Format_Mono) << QByteArray("tiff") << 0 << 99;
        QTest::newRow("tiff bilevel lzw")
            << "mono-lzw.tif" << int(QImage::Format_Mono) << QByteArray("tiff") << 1 << 250;
        QTest::newRow("tiff colour") << "colour.tif" << int(QImage::Format_RGB888) << QByteArray("tiff") << 0
                                     << 60;
        QTest::newRow("tiff colour lzw")
            << "colour-lzw.tif" << int(QImage::Format_RGB888) << QByteArray("tiff") << 1 << 299;
        QTest::newRow("all rows") << "all.tif" << int(QImage::Format_Grayscale8) << QByteArray("tiff") << 1
                                  << 300;
    }
    void topIsTheWholeDecodesTop() {
        QFETCH(QString, name);
        QFETCH(int, format);
        QFETCH(QByteArray, kind);
        QFETCH(int, compression);
        QFETCH(int, rows);
        const QString path = write(name, page(331, 300, QImage::Format(format)), kind, compression);
        const LoadedScan whole = loadScan(path);
        QCOMPARE(whole.error, ScanError::None);
        const LoadedScan top = loadScanTop(path, [rows](QSize) { return rows; });
        QCOMPARE(top.error, ScanError::None);
        QCOMPARE(top.format, kind);
        QCOMPARE(top.pictureSize, whole.image.size());
        QCOMPARE(top.image.size(), QSize(331, rows));
        QCOMPARE(top.image.format(), whole.image.format());
        QCOMPARE(top.image, whole.image.copy(0, 0, 331, rows));
    }

    // The reduced top is the level copy the view would draw from at that zoom, near enough: the
    // decoder's own scaling keeps each square's average but not its rounding.
    void reducedTopIsTheLevelOfTheTop_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("reducedRows");
        // Rows that end inside a square, and all of a picture whose last square is cut short.
        QTest::newRow("grey, halves") << int(QImage::Format_Grayscale8) << 1 << 133 << 66;
        QTest::newRow("grey, quarters") << int(QImage::Format_Grayscale8) << 2 << 133 << 33;
        QTest::newRow("grey, eighths") << int(QImage::Format_Grayscale8) << 3 << 133 << 16;
        QTest::newRow("grey, eighths of all") << int(QImage::Format_Grayscale8) << 3 << 300 << 38;
        QTest::newRow("colour, quarters") << int(QImage::Format_RGB32) << 2 << 77 << 19;
        QTest::newRow("colour, eighths of all") << int(QImage::Format_RGB32) << 3 << 300 << 38;
    }
    void reducedTopIsTheLevelOfTheTop() {
        QFETCH(int, format);
        QFETCH(int, shift);
        QFETCH(int, rows);
        QFETCH(int, reducedRows);
        const QString path = write(QStringLiteral("reduced-%1-%2.jpg").arg(format).arg(shift),
                                   page(331, 300, QImage::Format(format)), "jpeg", -1);
        const LoadedScan whole = loadScan(path);
        QCOMPARE(whole.error, ScanError::None);
        const LoadedScan top = loadScanReducedTop(
            path, [rows](QSize) { return rows; }, shift);
        QCOMPARE(top.error, ScanError::None);
        QCOMPARE(top.pictureSize, whole.image.size());
        QCOMPARE(top.image.size(), QSize((331 + (1 << shift) - 1) >> shift, reducedRows));
        QCOMPARE(top.image.format(), whole.image.format());
        const QImage level =
            ScanRender::boxDownscale(whole.image, shift).copy(0, 0, top.image.width(), reducedRows);
        // The squares cut short at the right and foot average the decoder's padding too: left out.
        const QRect inner(0, 0, 331 >> shift, rows < 300 ? reducedRows : 300 >> shift);
        const Difference d = difference(top.image.copy(inner), level.copy(inner));
        // Grey within a rounding; colour's chroma, stored at half the rows and columns, is spread back
        // out another way at a reduced scale, which this page's hard coloured edges show.
        const bool grey = format == QImage::Format_Grayscale8;
        QVERIFY2(grey ? d.mean < 0.5 && d.most <= 2 : d.mean < 6 && d.most <= 64,
                 qPrintable(QStringLiteral("mean %1, most %2").arg(d.mean).arg(d.most)));
    }

    // Kinds and layouts with no cheap way to their top: the whole decode shows them.
    void noTopWhereTheCodingHasNone_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("png") << "grey.png" << int(QImage::Format_Grayscale8) << QByteArray("png");
        QTest::newRow("tiff palette") << "palette.tif" << int(QImage::Format_Indexed8) << QByteArray("tiff");
        QTest::newRow("tiff with alpha") << "alpha.tif" << int(QImage::Format_ARGB32) << QByteArray("tiff");
    }
    void noTopWhereTheCodingHasNone() {
        QFETCH(QString, name);
        QFETCH(int, format);
        QFETCH(QByteArray, kind);
        QImage image =
            page(120, 90, QImage::Format(format == QImage::Format_Indexed8 ? QImage::Format_RGB32 : format));
        if (format == QImage::Format_Indexed8)
            image = image.convertToFormat(QImage::Format_Indexed8);
        const QString path = write(name, image, kind, -1);
        QCOMPARE(loadScan(path).error, ScanError::None);
        const LoadedScan top = loadScanTop(path, allOf);
        QCOMPARE(top.error, ScanError::None);
        QVERIFY(top.image.isNull());
        QCOMPARE(top.pictureSize, QSize(120, 90));
        const LoadedScan reduced = loadScanReducedTop(path, allOf, 2);
        QCOMPARE(reduced.error, ScanError::None);
        QVERIFY(reduced.image.isNull());
        QCOMPARE(reduced.pictureSize, QSize(120, 90));
    }

    // A file refused before decoding is refused by both; one whose data fails further down is for the
    // whole decode to refuse, and its top may still be read.
    void refusedAsTheWholeDecodeRefuses_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cutAt"); // percent of the file kept
        QTest::addColumn<bool>("refusedAtOnce");
        QTest::newRow("jpeg cut near its end") << "cut.jpg" << 95 << true;
        QTest::newRow("jpeg cut in its first rows") << "early.jpg" << 5 << true;
        QTest::newRow("tiff cut in its first rows") << "early.tif" << 5 << false;
        QTest::newRow("tiff cut near its end") << "late.tif" << 95 << false;
    }
    void refusedAsTheWholeDecodeRefuses() {
        QFETCH(QString, name);
        QFETCH(int, cutAt);
        QFETCH(bool, refusedAtOnce);
        const QString whole =
            write(QStringLiteral("whole-") + name, page(331, 300, QImage::Format_Grayscale8),
                  name.endsWith(QLatin1String("jpg")) ? "jpeg" : "tiff", 0);
        QFile in(whole);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        const QString path = dir.filePath(name);
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(bytes.size() * cutAt / 100));
        out.close();
        const LoadedScan full = loadScan(path);
        QCOMPARE(full.error, ScanError::Damaged);
        const LoadedScan top = loadScanTop(path, [](QSize) { return 40; });
        const LoadedScan reduced = loadScanReducedTop(
            path, [](QSize) { return 40; }, 3);
        if (refusedAtOnce) {
            QCOMPARE(top.error, full.error);
            QCOMPARE(top.errorText, full.errorText);
            QVERIFY(top.image.isNull());
            QCOMPARE(reduced.error, full.error);
            QCOMPARE(reduced.errorText, full.errorText);
            QVERIFY(reduced.image.isNull());
        } else {
            QCOMPARE(top.error, ScanError::None);
            // Rows read are rows of the picture; rows the file lacks are never made up.
            if (!top.image.isNull())
                QCOMPARE(top.image, loadScan(whole).image.copy(0, 0, 331, 40));
            if (cutAt < 10)
                QVERIFY(top.image.isNull());
        }
    }
};

QTEST_GUILESS_MAIN(TestScanTop)
#include "tst_scantop.moc"
