#include "platform/ScanLoader.h"

#include "platform/CodedSize.h"
#include "platform/JpegTop.h"
#include "platform/TiffTop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <memory>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

void raiseAllocationLimit() {
    // A static initialiser runs once even when several loads start together.
    static const bool done = [] {
        QImageReader::setAllocationLimit(ScanLimits::DecoderAllocationMB);
        return true;
    }();
    Q_UNUSED(done);
}

LoadedScan failure(int code, const QString &text) {
    LoadedScan r;
    r.error = code;
    r.errorText = text;
    return r;
}

int bytesPerPixel(QImage::Format f) {
    switch (f) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Grayscale8:
    case QImage::Format_Indexed8:
    case QImage::Format_Alpha8:
        return 1;
    case QImage::Format_Grayscale16:
        return 2;
    case QImage::Format_Invalid:
        return 4; // not known before decoding: assume the widest common case
    default:
        return qMax(1, QImage::toPixelFormat(f).bitsPerPixel() / 8);
    }
}

int storedDepth(const QImage &img) {
    switch (img.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
        return 24;
    default:
        return img.depth();
    }
}

// The view works on two layouts only: 8-bit grey and 32-bit RGB.
QImage toViewFormat(QImage img) {
    switch (img.format()) {
    case QImage::Format_Grayscale8:
        return img;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Grayscale16:
        return img.convertToFormat(QImage::Format_Grayscale8);
    default:
        // Grey pictures stored as colour (GIF frames come as RGB32) take a quarter of the memory as
        // grey; allGray stops at the first coloured pixel, so true colour costs little to tell.
        if (!img.hasAlphaChannel() && img.allGray())
            return img.convertToFormat(QImage::Format_Grayscale8);
        break;
    }
    if (!img.hasAlphaChannel())
        return img.convertToFormat(QImage::Format_RGB32);
    QImage flat(img.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return flat;
    flat.setDotsPerMeterX(img.dotsPerMeterX());
    flat.setDotsPerMeterY(img.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, img);
    return flat;
}

// A picture of the size and layout the reader will decode, for it to decode into, with its memory
// mapped in one call: left to itself the system maps a page-sized picture a page at a time as the
// decoder first writes to it, tens of thousands of faults that took about a third of the time of
// reading an uncompressed TIFF. A null image when the layout is not one the view keeps (the reader
// then makes its own picture, as it also does should its layout differ after all).
QImage decodeTarget(const QSize &size, QImage::Format format) {
    if (!size.isValid() || (format != QImage::Format_Grayscale8 && format != QImage::Format_RGB32))
        return QImage();
    QImage image(size, format);
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr qsizetype Large = 8 * 1024 * 1024; // below this the faults cost little
    if (!image.isNull() && image.sizeInBytes() >= Large) {
        // A system older than Linux 5.14 refuses the advice, and the pages are mapped as before.
        const auto start = reinterpret_cast<quintptr>(image.constBits());
        const auto first = start & ~(quintptr(sysconf(_SC_PAGESIZE)) - 1);
        madvise(reinterpret_cast<void *>(first), size_t(start - first) + size_t(image.sizeInBytes()),
                MADV_POPULATE_WRITE);
    }
#endif
    return image;
}

// libjpeg pads a cut-off file with grey and reports only a warning, so a JPEG whose end-of-image
// marker is missing is taken as cut short.
bool jpegHasEnd(QFile &file) {
    const qint64 tail = qMin<qint64>(file.size(), 4096);
    if (!file.seek(file.size() - tail))
        return false;
    return file.read(tail).contains("\xFF\xD9");
}

} // namespace

// The file opened and its header checked: every refusal that needs no decoding.
struct Opened {
    LoadedScan refusal; // error set when the file is refused
    std::unique_ptr<QFile> file;
    std::unique_ptr<QImageReader> reader;
    QByteArray format;
    QSize size;
    QString shown;
};

Opened openScan(const QString &path) {
    raiseAllocationLimit();
    Opened o;
    const auto refuse = [&o](int code, const QString &text) {
        o.refusal = failure(code, text);
        return std::move(o);
    };
    const QString shown = QDir::toNativeSeparators(path);
    o.shown = shown;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return refuse(ScanError::Missing,
                      QStringLiteral("The picture file \"%1\" cannot be found.").arg(shown));
    if (info.isDir())
        return refuse(ScanError::NotAPicture,
                      QStringLiteral("\"%1\" is a folder, not a picture file.").arg(shown));
    o.file = std::make_unique<QFile>(path);
    QFile &file = *o.file;
    if (!file.open(QIODevice::ReadOnly))
        return refuse(
            ScanError::Unreadable,
            QStringLiteral("The picture file \"%1\" cannot be opened (%2).").arg(shown, file.errorString()));
    if (file.size() == 0)
        return refuse(ScanError::NotAPicture,
                      QStringLiteral("The file \"%1\" is empty, so it holds no picture.").arg(shown));

    // Read before the picture reader starts on the file, which must then find it at its start.
    const qint64 leastBytes = leastCodedBytes(file);
    const bool cutJpeg = file.peek(3) == QByteArray("\xFF\xD8\xFF", 3) && !jpegHasEnd(file);
    if (!file.seek(0))
        return refuse(
            ScanError::Unreadable,
            QStringLiteral("The picture file \"%1\" cannot be read (%2).").arg(shown, file.errorString()));
    o.reader = std::make_unique<QImageReader>(&file);
    QImageReader &reader = *o.reader;
    if (!reader.canRead())
        return refuse(ScanError::NotAPicture,
                      QStringLiteral("The file \"%1\" is not a picture that Scanproof can show "
                                     "(a JPEG, GIF or TIFF file).")
                          .arg(shown));
    o.format = reader.format();
    const QSize size = reader.size();
    o.size = size;
    if (size.isValid()) {
        const qint64 pixels = qint64(size.width()) * size.height();
        if (size.width() > ScanLimits::MaxSide || size.height() > ScanLimits::MaxSide ||
            pixels > ScanLimits::MaxPixels)
            return refuse(ScanError::TooLarge,
                          QStringLiteral("The picture in \"%1\" is %2 x %3 pixels, larger than Scanproof "
                                         "can show (at most %4 pixels a side and %5 million pixels in all).")
                              .arg(shown)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(ScanLimits::MaxSide)
                              .arg(ScanLimits::MaxPixels / 1000000));
        const qint64 mb = pixels * bytesPerPixel(reader.imageFormat()) / (1024 * 1024);
        if (mb > ScanLimits::AllocationMB)
            return refuse(ScanError::TooLarge,
                          QStringLiteral("The picture in \"%1\" (%2 x %3 pixels) needs %4 MB of memory, "
                                         "more than the %5 MB Scanproof allows for a scan.")
                              .arg(shown)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(mb)
                              .arg(ScanLimits::AllocationMB));
        // Within the limits, but not in so few bytes: decoded, the missing data would be made up
        // (libjpeg pads with grey) into a picture of that size.
        if (file.size() < leastBytes)
            return refuse(ScanError::Damaged,
                          QStringLiteral("The picture file \"%1\" is damaged: its header claims a picture of "
                                         "%2 x %3 pixels, more than its %4 bytes can hold.")
                              .arg(shown)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(file.size()));
    }

    // libjpeg pads a cut-off file with grey and reports only a warning: told before any row is
    // decoded, so that no part of such a picture is ever shown.
    if (o.format == "jpeg" && cutJpeg)
        return refuse(
            ScanError::Damaged,
            QStringLiteral("The picture file \"%1\" is damaged or incomplete: its data ends before the "
                           "end of the picture.")
                .arg(shown));
    return o;
}

LoadedScan loadScan(const QString &path) {
    Opened o = openScan(path);
    if (o.refusal.error != ScanError::None)
        return o.refusal;
    QImageReader &reader = *o.reader;
    const QString &shown = o.shown;
    const QByteArray &format = o.format;
    QFile &file = *o.file;
    QImage img = decodeTarget(o.size, reader.imageFormat());
    if (!reader.read(&img))
        return failure(ScanError::Damaged, QStringLiteral("The picture file \"%1\" is damaged or incomplete: "
                                                          "its picture data cannot be read.")
                                               .arg(shown));
    LoadedScan r;
    r.format = format;
    r.sourceDepth = format == "gif" ? 8 : storedDepth(img); // GIF frames come decoded to RGB32
    r.fileSize = file.size();
    r.image = toViewFormat(std::move(img));
    r.pictureSize = r.image.size();
    if (r.image.isNull())
        return failure(ScanError::NoMemory,
                       QStringLiteral("There is not enough memory to show the picture in "
                                      "\"%1\".")
                           .arg(shown));
    return r;
}

namespace {
// A scan opened for its top: what its header tells (or its refusal), and the rows wanted of it (0: none).
struct TopAsked {
    Opened opened;
    LoadedScan scan;
    int rows = 0;
};
TopAsked askTop(const QString &path, const std::function<int(QSize)> &rowsFor) {
    TopAsked a{openScan(path), {}, 0};
    const Opened &o = a.opened;
    if (o.refusal.error != ScanError::None) {
        a.scan = o.refusal;
        return a;
    }
    a.scan.format = o.format;
    a.scan.fileSize = o.file->size();
    a.scan.pictureSize = o.size;
    a.rows = o.size.isValid() && rowsFor ? rowsFor(o.size) : 0;
    return a;
}
} // namespace

LoadedScan loadScanTop(const QString &path, const std::function<int(QSize)> &rowsFor) {
    TopAsked a = askTop(path, rowsFor);
    Opened &o = a.opened;
    LoadedScan &r = a.scan;
    const int rows = a.rows;
    if (rows <= 0)
        return r;
    const QRect top(0, 0, o.size.width(), qMin(rows, o.size.height()));
    QImage img;
    if (o.format == "jpeg") {
        // Qt's JPEG reader stops decoding below the clip; the rows above it are decoded in full.
        o.reader->setClipRect(top);
        if (!o.reader->read(&img) || img.size() != top.size())
            img = QImage();
    } else if (o.format == "tiff") {
        img = readTiffTop(path, o.size, top.height());
    }
    if (!img.isNull())
        r.image = toViewFormat(std::move(img));
    return r;
}

LoadedScan loadScanReducedTop(const QString &path, const std::function<int(QSize)> &rowsFor, int shift) {
    TopAsked a = askTop(path, rowsFor);
    Opened &o = a.opened;
    LoadedScan &r = a.scan;
    const int rows = a.rows;
    if (rows <= 0 || o.format != "jpeg")
        return r;
    o.reader.reset(); // libjpeg reads the file on its own
    QImage img = readJpegTopReduced(path, o.size, qMin(rows, o.size.height()), shift);
    if (!img.isNull())
        r.image = toViewFormat(std::move(img));
    return r;
}
