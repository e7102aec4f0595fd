/*
 * Decodes the top rows of a TIFF into a QImage. readTiffTop opens the file, checks its tags and
 * sets up a RowLayout that turns file rows into picture rows. It then reads row by row through its
 * own handle, or hands over to readStrips, where each share opens the file again because a libtiff
 * handle holds the state of its current strip and cannot serve several threads at once. A failure
 * on either path gives a null image, not a partly filled one.
 */
#include "platform/TiffTop.h"

#include "threads/ShareOut.h"

#include <QFile>

#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <memory>

namespace {

int quiet(TIFF *, void *, const char *, const char *, va_list) {
    return 1; // handled: the whole decode that follows says what is wrong with the file
}

struct TiffClose {
    void operator()(TIFF *t) const { TIFFClose(t); }
};
using Tiff = std::unique_ptr<TIFF, TiffClose>;

// The file opened with libtiff's messages kept quiet. "m": read through the file, not a mapping, which
// a file cut short meanwhile would fault on.
Tiff open(const QByteArray &name) {
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    Tiff tif(TIFFOpenExt(name.constData(), "rm", options));
    // The options are needed only during the open, so they are freed whether or not it succeeded.
    TIFFOpenOptionsFree(options);
    return tif;
}

// How a row of the file becomes a row of the picture.
struct RowLayout {
    uint32_t width = 0;
    bool grey = false, bilevel = false;
    uchar one = 255; // what a set bit shows
    void convert(const uchar *in, uchar *out) const {
        if (grey) {
            memcpy(out, in, size_t(width));
        } else if (bilevel) {
            // The leftmost pixel is the highest bit: x = 10 takes byte 1, shifted right by 5. A
            // clear bit shows the opposite of one.
            for (uint32_t x = 0; x < width; ++x)
                out[x] = (in[x >> 3] >> (7 - (x & 7)) & 1) ? one : uchar(255 - one);
        } else {
            auto *px = reinterpret_cast<QRgb *>(out);
            for (uint32_t x = 0; x < width; ++x)
                px[x] = qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
        }
    }
};

// The top's strips shared out over the cores, each share through a handle of its own: strips are coded
// apart, so a share decodes its own without the ones above. False on any error.
bool readStrips(const QByteArray &name, const RowLayout &layout, tmsize_t lineBytes, int rowsPerStrip,
                QImage &top) {
    // Rounded up, so a partly wanted last strip counts: 1000 rows in strips of 300 make 4 strips.
    const int strips = (top.height() + rowsPerStrip - 1) / rowsPerStrip;
    const int shares = std::min(strips, std::max(1, QThread::idealThreadCount()));
    std::atomic<bool> failed{false};
    // Taken once before the shares start, because bits() may detach the image. The shares then
    // write to separate rows and need no lock.
    uchar *const bits = top.bits();
    const qsizetype stride = top.bytesPerLine();
    const int rows = top.height();
    ShareOut::each(shares, [&](int share) {
        const Tiff tif = open(name);
        const tmsize_t stripBytes = tif ? TIFFStripSize(tif.get()) : 0;
        if (!tif || stripBytes < lineBytes * rowsPerStrip) {
            failed = true;
            return;
        }
        std::unique_ptr<uchar[]> buffer(new uchar[size_t(stripBytes)]);
        // Neighbouring shares meet without gap or overlap: 10 strips over 4 shares start at 0, 2,
        // 5 and 7. A failure in one share stops the others at their next strip.
        for (int s = share * strips / shares; s < (share + 1) * strips / shares && !failed; ++s) {
            // The last strip may reach below the top; only its wanted rows are asked for and
            // converted.
            const int first = s * rowsPerStrip, count = std::min(rowsPerStrip, rows - first);
            if (TIFFReadEncodedStrip(tif.get(), uint32_t(s), buffer.get(), lineBytes * count) <
                lineBytes * count) {
                failed = true;
                return;
            }
            for (int i = 0; i < count; ++i)
                layout.convert(buffer.get() + i * lineBytes, bits + qsizetype(first + i) * stride);
        }
    });
    return !failed;
}

// T must be exactly the type libtiff stores for the tag, since the pointer goes through a variadic
// call that checks nothing.
template <typename T> T field(TIFF *tif, ttag_t tag, T fallback) {
    T value = fallback;
    return TIFFGetFieldDefaulted(tif, tag, &value) == 1 ? value : fallback;
}

bool codingRead(uint16_t compression) {
    switch (compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_LZW:
    case COMPRESSION_PACKBITS:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
        return true;
    default:
        return false;
    }
}

} // namespace

QImage readTiffTop(const QString &path, QSize expected, int rows) {
    const QByteArray name = QFile::encodeName(path);
    const Tiff tif = open(name);
    if (!tif)
        return QImage();
    TIFF *t = tif.get();
    const auto width = field<uint32_t>(t, TIFFTAG_IMAGEWIDTH, 0);
    const auto height = field<uint32_t>(t, TIFFTAG_IMAGELENGTH, 0);
    const auto bits = field<uint16_t>(t, TIFFTAG_BITSPERSAMPLE, 1);
    const auto samples = field<uint16_t>(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    // The fallback matches none of the layouts accepted below, so a file without this tag is
    // refused.
    const auto photometric = field<uint16_t>(t, TIFFTAG_PHOTOMETRIC, 0xFFFF);
    const auto planar = field<uint16_t>(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    const auto orientation = field<uint16_t>(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    const auto sampleFormat = field<uint16_t>(t, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    uint16_t extraCount = 0;
    uint16_t *extra = nullptr;
    TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    if (QSize(int(width), int(height)) != expected || TIFFIsTiled(t) || orientation != ORIENTATION_TOPLEFT ||
        sampleFormat != SAMPLEFORMAT_UINT || extraCount != 0 ||
        !codingRead(field<uint16_t>(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE)))
        return QImage();
    RowLayout layout;
    layout.width = width;
    layout.bilevel = bits == 1 && samples == 1 &&
                     (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK);
    layout.grey = bits == 8 && samples == 1 && photometric == PHOTOMETRIC_MINISBLACK;
    const bool rgb =
        bits == 8 && samples == 3 && photometric == PHOTOMETRIC_RGB && planar == PLANARCONFIG_CONTIG;
    layout.one = photometric == PHOTOMETRIC_MINISWHITE ? 0 : 255;
    if (!layout.bilevel && !layout.grey && !rgb)
        return QImage();

    // With no rows wanted the image is null, and the check below returns early.
    rows = qBound(0, rows, int(height));
    QImage top(int(width), rows, rgb ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    const tmsize_t lineBytes = TIFFScanlineSize(t);
    if (top.isNull() || lineBytes <= 0)
        return QImage();
    // A top within one strip is read row by row, which decodes the strip only as far as needed.
    const auto rowsPerStrip =
        int(std::min<uint32_t>(field<uint32_t>(t, TIFFTAG_ROWSPERSTRIP, height), height));
    // Sharing out needs at least two whole strips: with 300 rows a strip, 599 rows are read below
    // and 600 are shared out.
    if (rowsPerStrip > 0 && rows / rowsPerStrip >= 2)
        return readStrips(name, layout, lineBytes, rowsPerStrip, top) ? top : QImage();
    std::unique_ptr<uchar[]> line(new uchar[size_t(lineBytes)]);
    // Rows go in ascending order, as compressed strips decode forwards; stepping back would
    // restart the strip.
    for (int y = 0; y < rows; ++y) {
        if (TIFFReadScanline(t, line.get(), uint32_t(y), 0) < 0)
            return QImage();
        layout.convert(line.get(), top.scanLine(y));
    }
    return top;
}
