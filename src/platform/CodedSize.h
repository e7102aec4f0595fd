#pragma once

#include <QtGlobal>

class QIODevice;

// The fewest bytes in which a picture file's coding can hold the picture its header describes,
// read from the header alone. A file smaller than that is cut short, or its header claims a
// picture it does not hold: a few hundred bytes that would be decoded into hundreds of megabytes.
//
// JPEG (Huffman coded): every 8 x 8 block of every component costs a bit at least. PNG: deflate
// packs at most 1032 bytes into one. 0 for a coding that has no such floor: TIFF (its fax coding
// holds a blank page in a few bytes), GIF, JPEG's arithmetic coding, or a header not understood.
// The device is read from its start and left there.
qint64 leastCodedBytes(QIODevice &file);
