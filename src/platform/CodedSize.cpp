#include "platform/CodedSize.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace {

// What is at `at`, or fewer bytes where the file ends first.
QByteArray bytesAt(QIODevice &file, qint64 at, qint64 count) {
    if (!file.seek(at))
        return QByteArray();
    return file.read(count);
}

quint16 big16(const QByteArray &b, int at) {
    return qFromBigEndian<quint16>(b.constData() + at);
}

qint64 ceilDiv(qint64 a, qint64 b) {
    return (a + b - 1) / b;
}

// The frame header (SOF) found by walking the segments before the first scan.
qint64 jpegFloor(QIODevice &file) {
    qint64 at = 2; // after the start-of-image marker
    for (int segments = 0; segments < 10000; ++segments) {
        const QByteArray marker = bytesAt(file, at, 2);
        if (marker.size() < 2 || uchar(marker[0]) != 0xFF)
            return 0;
        const uchar m = uchar(marker[1]);
        if (m == 0xFF) { // a fill byte before the marker
            ++at;
            continue;
        }
        if (m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) { // markers without a length
            at += 2;
            continue;
        }
        if (m == 0xD9 || m == 0xDA) // the image ends or its data begins with no frame header
            return 0;
        const QByteArray length = bytesAt(file, at + 2, 2);
        if (length.size() < 2 || big16(length, 0) < 2)
            return 0;
        const int size = big16(length, 0);
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (!frame) {
            at += 2 + size;
            continue;
        }
        if (m >= 0xC9) // arithmetic coding: a blank block may cost less than a bit
            return 0;
        // Precision, height, width, the number of components, and each one's id, sampling, table.
        const QByteArray sof = bytesAt(file, at + 4, size - 2);
        if (sof.size() < 6)
            return 0;
        const qint64 height = big16(sof, 1), width = big16(sof, 3);
        const int components = uchar(sof[5]);
        if (height == 0 || width == 0 || components == 0 || sof.size() < 6 + 3 * components)
            return 0;
        int hMax = 1, vMax = 1;
        for (int c = 0; c < components; ++c) {
            const uchar sampling = uchar(sof[6 + 3 * c + 1]);
            if ((sampling >> 4) == 0 || (sampling & 15) == 0)
                return 0;
            hMax = std::max(hMax, sampling >> 4);
            vMax = std::max(vMax, sampling & 15);
        }
        qint64 blocks = 0;
        for (int c = 0; c < components; ++c) {
            const uchar sampling = uchar(sof[6 + 3 * c + 1]);
            blocks += ceilDiv(ceilDiv(width * (sampling >> 4), hMax), 8) *
                      ceilDiv(ceilDiv(height * (sampling & 15), vMax), 8);
        }
        return blocks / 8;
    }
    return 0;
}

// The first chunk, IHDR: width, height, bits a sample and the colour type.
qint64 pngFloor(QIODevice &file) {
    const QByteArray ihdr = bytesAt(file, 8, 8 + 13);
    if (ihdr.size() < 21 || ihdr.mid(4, 4) != "IHDR")
        return 0;
    const double width = qFromBigEndian<quint32>(ihdr.constData() + 8);
    const double height = qFromBigEndian<quint32>(ihdr.constData() + 12);
    const int bits = uchar(ihdr[16]);
    int samples = 0;
    switch (uchar(ihdr[17])) {
    case 0: // grey
    case 3: // palette
        samples = 1;
        break;
    case 4: // grey and alpha
        samples = 2;
        break;
    case 2: // colour
        samples = 3;
        break;
    case 6: // colour and alpha
        samples = 4;
        break;
    default:
        return 0;
    }
    // The rows' filter bytes are left out: the floor only ever lies below the truth. In doubles, as
    // a header may claim four thousand million pixels a side.
    const double pixelBytes = width * height * bits * samples / 8;
    return qint64(std::min(pixelBytes / 1032, 1e15));
}

} // namespace

qint64 leastCodedBytes(QIODevice &file) {
    const QByteArray start = bytesAt(file, 0, 8);
    qint64 floor = 0;
    if (start.startsWith("\xFF\xD8\xFF"))
        floor = jpegFloor(file);
    else if (start == QByteArray("\x89PNG\r\n\x1A\n", 8))
        floor = pngFloor(file);
    file.seek(0);
    return floor;
}
