#include "platform/TiffTop.h"

#include "threads/ShareOut.h"

#include <QFile>

#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <vector>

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
    const int strips = (top.height() + rowsPerStrip - 1) / rowsPerStrip;
    const int shares = std::min(strips, std::max(1, QThread::idealThreadCount()));
    std::atomic<bool> failed{false};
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
        for (int s = share * strips / shares; s < (share + 1) * strips / shares && !failed; ++s) {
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

namespace {

// The page's layout, when it is one readTiffTop reads.
struct Layout {
    RowLayout row;
    bool rgb = false;
    int height = 0, rowsPerStrip = 0;
    tmsize_t lineBytes = 0;
};

bool readLayout(TIFF *t, QSize expected, Layout &out) {
    const auto width = field<uint32_t>(t, TIFFTAG_IMAGEWIDTH, 0);
    const auto height = field<uint32_t>(t, TIFFTAG_IMAGELENGTH, 0);
    const auto bits = field<uint16_t>(t, TIFFTAG_BITSPERSAMPLE, 1);
    const auto samples = field<uint16_t>(t, TIFFTAG_SAMPLESPERPIXEL, 1);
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
        return false;
    RowLayout &layout = out.row;
    layout.width = width;
    layout.bilevel = bits == 1 && samples == 1 &&
                     (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK);
    layout.grey = bits == 8 && samples == 1 && photometric == PHOTOMETRIC_MINISBLACK;
    out.rgb = bits == 8 && samples == 3 && photometric == PHOTOMETRIC_RGB && planar == PLANARCONFIG_CONTIG;
    layout.one = photometric == PHOTOMETRIC_MINISWHITE ? 0 : 255;
    if (!layout.bilevel && !layout.grey && !out.rgb)
        return false;
    out.height = int(height);
    out.lineBytes = TIFFScanlineSize(t);
    out.rowsPerStrip = int(std::min<uint32_t>(field<uint32_t>(t, TIFFTAG_ROWSPERSTRIP, height), height));
    return out.lineBytes > 0 && out.rowsPerStrip > 0;
}

} // namespace

QImage readTiffTop(const QString &path, QSize expected, int rows) {
    const QByteArray name = QFile::encodeName(path);
    const Tiff tif = open(name);
    Layout l;
    if (!tif || !readLayout(tif.get(), expected, l))
        return QImage();
    TIFF *t = tif.get();
    const RowLayout &layout = l.row;
    rows = qBound(0, rows, l.height);
    QImage top(int(layout.width), rows, l.rgb ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    const tmsize_t lineBytes = l.lineBytes;
    if (top.isNull())
        return QImage();
    // A top within one strip is read row by row, which decodes the strip only as far as needed.
    if (rows / l.rowsPerStrip >= 2)
        return readStrips(name, layout, lineBytes, l.rowsPerStrip, top) ? top : QImage();
    std::unique_ptr<uchar[]> line(new uchar[size_t(lineBytes)]);
    for (int y = 0; y < rows; ++y) {
        if (TIFFReadScanline(t, line.get(), uint32_t(y), 0) < 0)
            return QImage();
        layout.convert(line.get(), top.scanLine(y));
    }
    return top;
}

QImage readTiffTopReduced(const QString &path, QSize expected, int rows, int shift) {
    if (shift < 1 || shift > 3 || rows <= 0)
        return QImage();
    const QByteArray name = QFile::encodeName(path);
    Layout l;
    {
        const Tiff tif = open(name);
        if (!tif || !readLayout(tif.get(), expected, l))
            return QImage();
    }
    const int f = 1 << shift, w = int(l.row.width), h = l.height;
    const int outRows = rows >= h ? (h + f - 1) >> shift : rows >> shift;
    if (outRows <= 0)
        return QImage();
    QImage out((w + f - 1) >> shift, outRows, l.rgb ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    if (out.isNull())
        return QImage();
    const size_t channels = l.rgb ? 3 : 1;
    const int outWidth = out.width();
    uchar *const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    // Shares of whole squares, each through a handle of its own; a strip across two shares is decoded
    // by both.
    const int shares = std::min(outRows, std::max(1, QThread::idealThreadCount()));
    std::atomic<bool> failed{false};
    ShareOut::each(shares, [&](int share) {
        const int first = share * outRows / shares, last = (share + 1) * outRows / shares;
        if (first >= last)
            return;
        const Tiff tif = open(name);
        const tmsize_t stripBytes = tif ? TIFFStripSize(tif.get()) : 0;
        if (!tif || stripBytes < l.lineBytes * l.rowsPerStrip) {
            failed = true;
            return;
        }
        std::unique_ptr<uchar[]> buffer(new uchar[size_t(stripBytes)]);
        std::unique_ptr<uchar[]> line(new uchar[size_t(w) * 4]);
        std::vector<quint32> sum(size_t(outWidth) * channels, 0u);
        const int top = first << shift, bottom = std::min(h, last << shift);
        int lines = 0;
        for (int s = top / l.rowsPerStrip; s * l.rowsPerStrip < bottom && !failed; ++s) {
            const int stripTop = s * l.rowsPerStrip, count = std::min(l.rowsPerStrip, h - stripTop);
            if (TIFFReadEncodedStrip(tif.get(), uint32_t(s), buffer.get(), l.lineBytes * count) <
                l.lineBytes * count) {
                failed = true;
                return;
            }
            for (int y = std::max(top, stripTop); y < std::min(bottom, stripTop + count); ++y) {
                l.row.convert(buffer.get() + qsizetype(y - stripTop) * l.lineBytes, line.get());
                if (channels == 1) {
                    for (int x = 0; x < w; ++x)
                        sum[size_t(x >> shift)] += line[size_t(x)];
                } else {
                    const auto *px = reinterpret_cast<const QRgb *>(line.get());
                    for (int x = 0; x < w; ++x) {
                        quint32 *c = &sum[size_t(x >> shift) * 3];
                        c[0] += quint32(qRed(px[x]));
                        c[1] += quint32(qGreen(px[x]));
                        c[2] += quint32(qBlue(px[x]));
                    }
                }
                ++lines;
                if (lines < f && y + 1 < h)
                    continue;
                // A square's row done: averaged as ScanRender's level copies are, rounded once.
                uchar *o = bits + qsizetype(y >> shift) * stride;
                for (int ox = 0; ox < outWidth; ++ox) {
                    const quint32 n =
                        quint32(std::min(w, (ox + 1) << shift) - (ox << shift)) * quint32(lines);
                    if (channels == 1) {
                        o[ox] = uchar((sum[size_t(ox)] + n / 2) / n);
                    } else {
                        const quint32 *c = &sum[size_t(ox) * 3];
                        reinterpret_cast<quint32 *>(o)[ox] = 0xFF000000 | ((c[0] + n / 2) / n) << 16 |
                                                             ((c[1] + n / 2) / n) << 8 | ((c[2] + n / 2) / n);
                    }
                }
                std::fill(sum.begin(), sum.end(), 0u);
                lines = 0;
            }
        }
    });
    return failed ? QImage() : out;
}
