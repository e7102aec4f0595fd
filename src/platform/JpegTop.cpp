#include "platform/JpegTop.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct Failure {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Failure *>(info->err)->jump, 1);
}

// A warning is corrupt data that libjpeg would pad over: taken as a failure too.
void warn(j_common_ptr info, int level) {
    if (level < 0)
        fail(info);
}

void quiet(j_common_ptr) {}

// Everything that longjmp may cross is plain data set up before setjmp: no destructor is skipped.
bool decode(std::FILE *file, QSize expected, int rows, int shift, QImage *out) {
    jpeg_decompress_struct info;
    Failure err;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = fail;
    err.base.emit_message = warn;
    err.base.output_message = quiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    if (int(info.image_width) != expected.width() || int(info.image_height) != expected.height()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1;
    const bool colour =
        (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB) && info.num_components == 3;
    // A progressive file's every scan is read in before its first row comes out: no cheaper than the
    // whole, so left to the full top and the whole decode.
    if ((!grey && !colour) || info.progressive_mode) {
        jpeg_destroy_decompress(&info);
        return false;
    }
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Straight into RGB32's bytes, the fourth filled opaque.
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
#else
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_XRGB;
#endif
    info.scale_num = 1;
    info.scale_denom = 1u << shift;
    jpeg_start_decompress(&info);
    const int height = int(info.image_height);
    const int wanted = rows >= height ? int(info.output_height) : rows >> shift;
    if (int(info.output_width) != (expected.width() + (1 << shift) - 1) >> shift || wanted <= 0 ||
        wanted > int(info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    *out = QImage(int(info.output_width), wanted, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (out->isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    uchar *const bits = out->bits();
    const qsizetype stride = out->bytesPerLine();
    while (int(info.output_scanline) < wanted) {
        JSAMPROW row = bits + qsizetype(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    // The rest of the file is not read.
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage readJpegTopReduced(const QString &path, QSize expected, int rows, int shift) {
    if (shift < 1 || shift > 3 || rows <= 0 || !expected.isValid())
        return QImage();
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return QImage();
    QImage image;
    const bool ok = decode(file, expected, rows, shift, &image);
    std::fclose(file);
    return ok ? image : QImage();
}
