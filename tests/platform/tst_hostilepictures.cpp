// Picture files made to hurt: each must end in a clear message or a correct picture, never a crash
// or a wrong picture. The files are made here, byte by byte where Qt would not write them.

#include "platform/ScanLoader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Writes the low byte first, matching the "II" mark with which tiff() opens its file. The length
// is given to append, since either byte may be zero.
void put16(QByteArray &b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
void put32(QByteArray &b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// An uncompressed grey TIFF of `pages` pages that all share one strip of pixel data. The header
// claims width x height; `data` bytes of pixels follow (fewer than claimed makes it cut short).
QByteArray tiff(quint32 width, quint32 height, int pages, int bits, const QByteArray &data,
                int photometric = 1) {
    // The length of 4 keeps the zero byte that ends the signature; without it the array would stop
    // before that byte and every offset below would be one too high.
    QByteArray b("II*\0", 4);
    put32(b, 8); // the first page's directory follows the header
    const int entries = 8;
    // A directory is a 2-byte count, eight 12-byte entries and a 4-byte link, 102 bytes in all.
    // With one page the pixels therefore start at 8 + 102 = 110, with 1000 pages at 102008. Adding
    // an entry below means raising the count too.
    const quint32 ifdSize = 2 + entries * 12 + 4;
    const quint32 dataAt = 8 + ifdSize * pages;
    for (int p = 0; p < pages; ++p) {
        put16(b, entries);
        // Each entry holds one value in a 4-byte field. A 16-bit value (type 3) goes into the
        // first two bytes and is padded with zeros, while a 32-bit one (type 4) fills the field.
        auto entry = [&](quint16 tag, quint16 type, quint32 value) {
            put16(b, tag);
            put16(b, type);
            put32(b, 1);
            if (type == 3) {
                put16(b, quint16(value));
                put16(b, 0);
            } else {
                put32(b, value);
            }
        };
        entry(256, 4, width);       // ImageWidth
        entry(257, 4, height);      // ImageLength
        entry(258, 3, bits);        // BitsPerSample
        entry(259, 3, 1);           // no compression
        entry(262, 3, photometric); // 1: black is zero, 0: white is zero
        entry(273, 4, dataAt);      // StripOffsets
        entry(278, 4, height);      // RowsPerStrip
        // The true number of bytes given, which may be far below what width, height and bits call
        // for.
        entry(279, 4, data.size()); // StripByteCounts
        // The link to the next directory, where 0 ends the chain. The first of several pages links
        // to 8 + 102 = 110.
        put32(b, p + 1 < pages ? 8 + ifdSize * (p + 1) : 0);
    }
    return b + data;
}

// A GIF of `frames` frames of one white pixel each.
QByteArray gif(int frames) {
    // Both arrays hold zero bytes, so their lengths are spelled out; they must be changed together
    // with the bytes.
    QByteArray b("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00", 19);
    const QByteArray frame(",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    for (int f = 0; f < frames; ++f)
        b += frame;
    return b + ';';
}

// Encodes through Qt to get well-formed bytes that the tests can then cut. A failure ends the
// whole run, because QVERIFY can only be used in a function that returns nothing.
QByteArray encoded(const QImage &img, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter w(&buffer, format);
    if (!w.write(img))
        qFatal("cannot encode the test picture: %s", qPrintable(w.errorString()));
    return bytes;
}

// A small real JPEG or PNG whose header is made to claim width x height pixels: its SOF0 frame
// header, or its IHDR chunk (whose checksum the PNG reader checks, so it is made again).
QByteArray claiming(QByteArray picture, quint32 width, quint32 height) {
    if (picture.startsWith("\xFF\xD8")) {
        const int sof = picture.indexOf("\xFF\xC0");
        if (sof < 0)
            qFatal("the test JPEG has no SOF0 frame header");
        qToBigEndian(quint16(height), picture.data() + sof + 5);
        qToBigEndian(quint16(width), picture.data() + sof + 7);
        return picture;
    }
    const int ihdr = picture.indexOf("IHDR");
    qToBigEndian(width, picture.data() + ihdr + 4);
    qToBigEndian(height, picture.data() + ihdr + 8);
    quint32 crc = 0xFFFFFFFF;
    for (int i = ihdr; i < ihdr + 4 + 13; ++i) {
        crc ^= uchar(picture[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    qToBigEndian(~crc, picture.data() + ihdr + 17);
    return picture;
}

// Light paper of grey 230 with a dark line of grey 20 in every twelfth row, starting at row 8 and
// leaving 4 columns free at either side.
QImage page(int w, int h) {
    QImage img(w, h, QImage::Format_Grayscale8);
    img.fill(230);
    for (int y = 8; y < h; y += 12)
        for (int x = 4; x < w - 4; ++x)
            img.scanLine(y)[x] = 20;
    return img;
}

} // namespace

class TestHostilePictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void refused_data();
    void refused();
    void firstPageOfMany_data();
    void firstPageOfMany();
    void sixteenBitGreyReadsTrue_data();
    void sixteenBitGreyReadsTrue();
    void largestGreyScanLoads();
    void blankestPicturesLoad_data();
    void blankestPicturesLoad();
    void folderNamedLikeAScan();
    void fileThatCannotBeOpened();

private:
    // The file is closed when f goes out of scope, so its bytes are on disk before the caller
    // loads the path. Writing the same name again replaces the old contents, as the two rows of
    // the 16-bit test do.
    QString write(const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the test file");
        return path;
    }
    // Removes itself and the files left in it when the test object is destroyed.
    QTemporaryDir dir;
};

void TestHostilePictures::refused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("says");
    const QImage small = page(300, 200);
    const QByteArray jpeg = encoded(small, "jpeg"), tif = encoded(small, "tiff"), oneFrame = gif(1);
    QTest::newRow("header claims 100000 x 100000")
        << "huge-header.tif" << tiff(100000, 100000, 1, 8, QByteArray(64, 'x')) << ScanError::TooLarge
        << "100000 x 100000 pixels";
    // A few hundred bytes that would decode to 1.5 GB.
    QTest::newRow("decompression bomb")
        << "bomb.tif" << tiff(19000, 19000, 1, 8, QByteArray(64, 'x')) << ScanError::Damaged << "damaged";
    QTest::newRow("jpeg cut short") << "cut.jpg" << jpeg.left(jpeg.size() / 2) << ScanError::Damaged
                                    << "incomplete";
    QTest::newRow("gif cut short") << "cut.gif" << oneFrame.left(oneFrame.size() - 4) << ScanError::Damaged
                                   << "damaged";
    QTest::newRow("tiff cut short") << "cut.tif" << tif.left(tif.size() / 2) << ScanError::Damaged
                                    << "damaged";
    QTest::newRow("jpeg header only") << "header.jpg" << jpeg.left(200) << ScanError::Damaged << "damaged";
    // A few hundred bytes whose headers claim 20000 x 20000 pixels: grey, within the limits but
    // not in so few bytes, refused as the header is read (decoded, the missing data would be made
    // up into 400 MB of grey); in colour, refused as larger than the limits.
    QTest::newRow("jpeg header claims 20000 x 20000 grey")
        << "claims-grey.jpg" << claiming(encoded(page(64, 64), "jpeg"), 20000, 20000) << ScanError::Damaged
        << "its header claims a picture of 20000 x 20000 pixels, more than its";
    QTest::newRow("jpeg header claims 20000 x 20000 colour")
        << "claims-colour.jpg"
        << claiming(encoded(page(64, 64).convertToFormat(QImage::Format_RGB32), "jpeg"), 20000, 20000)
        << ScanError::TooLarge << "(20000 x 20000 pixels) needs 1525 MB of memory, more than the 600 MB";
    QTest::newRow("png header claims 20000 x 20000 grey")
        << "claims-grey.png" << claiming(encoded(page(64, 64), "png"), 20000, 20000) << ScanError::Damaged
        << "its header claims a picture of 20000 x 20000 pixels, more than its";
    QTest::newRow("png header claims 20000 x 20000 palette")
        << "claims-palette.png"
        << claiming(encoded(page(64, 64).convertToFormat(QImage::Format_Indexed8), "png"), 20000, 20000)
        << ScanError::Damaged << "more than its";
    QTest::newRow("text named as a scan")
        << "text.jpg" << QByteArray("+INFO,a,b\r\n") << ScanError::NotAPicture << "not a picture";
}

void TestHostilePictures::refused() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    QFETCH(QString, says);
    const LoadedScan s = loadScan(write(name, bytes));
    QCOMPARE(s.error, error);
    QVERIFY(s.image.isNull());
    QVERIFY2(s.errorText.contains(says, Qt::CaseInsensitive), qPrintable(s.errorText));
    QVERIFY2(s.errorText.contains(name), qPrintable(s.errorText));
    // The top the view reads first: refused alike, or, for a fault only the decoding finds, left to the
    // whole decode to tell; never a picture made up of what the file does not hold.
    const LoadedScan top =
        loadScanTop(dir.filePath(name), [](QSize size) { return qMin(size.height(), 64); });
    if (top.error != ScanError::None) {
        QCOMPARE(top.error, error);
        QCOMPARE(top.errorText, s.errorText);
    } else {
        QCOMPARE(error, ScanError::Damaged);
    }
    // And reduced, as a view zoomed out reads it.
    for (const int shift : {1, 3}) {
        const LoadedScan reduced = loadScanReducedTop(
            dir.filePath(name), [](QSize size) { return qMin(size.height(), 64); }, shift);
        if (reduced.error != ScanError::None) {
            QCOMPARE(reduced.error, error);
            QCOMPARE(reduced.errorText, s.errorText);
            QVERIFY(reduced.image.isNull());
        } else {
            QCOMPARE(error, ScanError::Damaged);
        }
    }
}

void TestHostilePictures::firstPageOfMany_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    // One full page at 8 bits, 1200 bytes. The 1000 directories all point at it, so the file stays
    // at 8 + 102000 + 1200 = 103208 bytes.
    QByteArray pixels(40 * 30, char(200));
    QTest::newRow("tiff of 1000 pages") << "pages.tif" << tiff(40, 30, 1000, 8, pixels) << QSize(40, 30);
    QTest::newRow("gif of 1000 frames") << "frames.gif" << gif(1000) << QSize(1, 1);
}

// Further pages are no error; the image must have the size of a single page.
void TestHostilePictures::firstPageOfMany() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    const LoadedScan s = loadScan(write(name, bytes));
    QCOMPARE(s.error, ScanError::None);
    QCOMPARE(s.image.size(), size);
}

void TestHostilePictures::sixteenBitGreyReadsTrue_data() {
    QTest::addColumn<int>("photometric");
    QTest::addColumn<QList<int>>("expected");
    // 0x4000 is 16384, and 16384 / 257 = 63.75, hence 64. With white as zero the scale is turned
    // over: 255 - 63.75 = 191.25, hence 191.
    QTest::newRow("black is zero") << 1 << QList<int>{0, 64, 128, 255};
    QTest::newRow("white is zero") << 0 << QList<int>{255, 191, 127, 0};
}

void TestHostilePictures::sixteenBitGreyReadsTrue() {
    // Grey levels 0, 0x4000, 0x8000 and 0xFFFF must come out as the same greys in 8 bits.
    QFETCH(int, photometric);
    QFETCH(QList<int>, expected);
    // Each level fills one row of four 2-byte pixels, so row y holds level y and is compared with
    // expected[y] below.
    QByteArray pixels;
    for (quint16 v : {quint16(0), quint16(0x4000), quint16(0x8000), quint16(0xFFFF)})
        for (int k = 0; k < 4; ++k)
            put16(pixels, v);
    const LoadedScan s = loadScan(write("grey16.tif", tiff(4, 4, 1, 16, pixels, photometric)));
    // Either outcome passes, a correct picture or a refusal that mentions the 16 bits; a picture
    // with wrong greys does not.
    if (s.error != ScanError::None) {
        // Refusing is allowed, but clearly.
        QVERIFY2(s.errorText.contains("16"), qPrintable(s.errorText));
        return;
    }
    // Checked before the greys, because the loop reads one byte as one pixel, which holds for this
    // format.
    QCOMPARE(s.image.format(), QImage::Format_Grayscale8);
    for (int y = 0; y < 4; ++y)
        QVERIFY2(qAbs(int(s.image.constScanLine(y)[0]) - expected[y]) <= 1,
                 qPrintable(QString("row %1 reads %2").arg(y).arg(s.image.constScanLine(y)[0])));
}

void TestHostilePictures::largestGreyScanLoads() {
    // A grey scan of 12410 x 17540 pixels (217 million) lies within what the program accepts.
    const QString path = dir.filePath("large.jpg");
    // The picture made here is freed at the end of this statement, so it does not take up memory
    // beside the loaded one.
    QVERIFY(page(12410, 17540).save(path, "jpeg", 50));
    const LoadedScan s = loadScan(path);
    QVERIFY2(s.error == ScanError::None, qPrintable(s.errorText));
    QCOMPARE(s.image.size(), QSize(12410, 17540));
    QCOMPARE(s.image.format(), QImage::Format_Grayscale8);
    // Deleted at once to give the disk space back; if a check above fails, the temporary folder's
    // own removal takes care of it.
    QFile::remove(path);
}

void TestHostilePictures::blankestPicturesLoad_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Blank pages packed as tightly as the writers can: the least a file can hold its picture in
    // is never more than a true file has.
    const auto blank = [](QImage::Format format) {
        QImage img(2000, 2000, QImage::Format_RGB32);
        img.fill(Qt::white);
        return img.convertToFormat(format);
    };
    const auto written = [](const QImage &img, const char *format, bool tightest) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter w(&buffer, format);
        w.setQuality(0);
        w.setOptimizedWrite(tightest);
        w.setProgressiveScanWrite(tightest);
        if (!w.write(img))
            qFatal("cannot encode the test picture: %s", qPrintable(w.errorString()));
        return bytes;
    };
    QTest::newRow("jpeg grey") << "blank-grey.jpg"
                               << written(blank(QImage::Format_Grayscale8), "jpeg", false);
    QTest::newRow("jpeg grey, optimised and progressive")
        << "blank-grey-tight.jpg" << written(blank(QImage::Format_Grayscale8), "jpeg", true);
    QTest::newRow("jpeg colour, optimised and progressive")
        << "blank-colour-tight.jpg" << written(blank(QImage::Format_RGB32), "jpeg", true);
    QTest::newRow("png black and white")
        << "blank-mono.png" << written(blank(QImage::Format_Mono), "png", false);
    QTest::newRow("png palette") << "blank-palette.png"
                                 << written(blank(QImage::Format_Indexed8), "png", false);
    QTest::newRow("png grey") << "blank-grey.png" << written(blank(QImage::Format_Grayscale8), "png", false);
}

void TestHostilePictures::blankestPicturesLoad() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const LoadedScan s = loadScan(write(name, bytes));
    QVERIFY2(s.error == ScanError::None, qPrintable(s.errorText));
    QCOMPARE(s.image.size(), QSize(2000, 2000));
    QCOMPARE(s.image.pixelColor(1000, 1000), QColor(Qt::white));
}

// A folder passes a test for existence and has a picture's suffix, yet the message must call it a
// folder.
void TestHostilePictures::folderNamedLikeAScan() {
    QVERIFY(QDir(dir.path()).mkdir("folder.jpg"));
    const LoadedScan s = loadScan(dir.filePath("folder.jpg"));
    QCOMPARE(s.error, ScanError::NotAPicture);
    QVERIFY2(s.errorText.contains("is a folder"), qPrintable(s.errorText));
}

void TestHostilePictures::fileThatCannotBeOpened() {
    // A socket exists and is no folder, but opening it fails for every user, root too.
    const QString path = dir.filePath("socket.jpg");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // The comparison is strict so that at least one byte of the zeroed sun_path stays free to end
    // the name.
    QVERIFY(size_t(native.size()) < sizeof(addr.sun_path));
    memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    // Binding is what makes the socket appear in the folder under this name.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    // The descriptor is closed before the checks, since a failed check returns from the test at
    // once. Closing does not remove the socket's file, which goes with the folder.
    const LoadedScan s = loadScan(path);
    ::close(fd);
    QCOMPARE(s.error, ScanError::Unreadable);
    QVERIFY2(s.errorText.contains("cannot be opened"), qPrintable(s.errorText));
}

QTEST_MAIN(TestHostilePictures)
#include "tst_hostilepictures.moc"
