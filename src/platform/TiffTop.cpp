#include "platform/TiffTop.h"

#include <QFile>

#include <tiffio.h>

#include <cstdarg>
#include <memory>

namespace {

int quiet(TIFF *, void *, const char *, const char *, va_list) {
    return 1; // handled: the whole decode that follows says what is wrong with the file
}

struct TiffClose {
    void operator()(TIFF *t) const { TIFFClose(t); }
};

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
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    if (!options)
        return QImage();
    TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    // "m": read through the file, not a mapping, which a file cut short meanwhile would fault on.
    const std::unique_ptr<TIFF, TiffClose> tif(
        TIFFOpenExt(QFile::encodeName(path).constData(), "rm", options));
    TIFFOpenOptionsFree(options);
    if (!tif)
        return QImage();
    TIFF *t = tif.get();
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
        return QImage();
    const bool bilevel = bits == 1 && samples == 1 &&
                         (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK);
    const bool grey = bits == 8 && samples == 1 && photometric == PHOTOMETRIC_MINISBLACK;
    const bool rgb =
        bits == 8 && samples == 3 && photometric == PHOTOMETRIC_RGB && planar == PLANARCONFIG_CONTIG;
    if (!bilevel && !grey && !rgb)
        return QImage();

    rows = qBound(0, rows, int(height));
    QImage top(int(width), rows, rgb ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    const tmsize_t lineBytes = TIFFScanlineSize(t);
    if (top.isNull() || lineBytes <= 0)
        return QImage();
    std::unique_ptr<uchar[]> line(new uchar[size_t(lineBytes)]);
    const uchar one = photometric == PHOTOMETRIC_MINISWHITE ? 0 : 255; // what a set bit shows
    for (int y = 0; y < rows; ++y) {
        if (TIFFReadScanline(t, line.get(), uint32_t(y), 0) < 0)
            return QImage();
        uchar *out = top.scanLine(y);
        const uchar *in = line.get();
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
    return top;
}
