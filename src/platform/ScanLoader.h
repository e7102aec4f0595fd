#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// Error codes of the scan view (ErrorCode); 0 is success.
namespace ScanError {
constexpr int None = 0;
constexpr int Missing = -1;     // no file at that path
constexpr int NotAPicture = -2; // empty, text, or a kind of file no reader knows
constexpr int Damaged = -3;     // a picture whose data is cut short or corrupt
constexpr int TooLarge = -4;    // more pixels or memory than the view accepts
constexpr int NoMemory = -5;    // the decoded picture could not be allocated
constexpr int Unreadable = -6;  // the file exists but cannot be opened
} // namespace ScanError

// Limits of a picture the view accepts (checked from the header, before decoding).
namespace ScanLimits {
constexpr int MaxSide = 20000;                    // pixels a side
constexpr qint64 MaxPixels = 400LL * 1000 * 1000; // pixels in all
constexpr int AllocationMB = 600; // the decoded picture as kept: a 10000 x 14000 page at 4 bytes
// What a decoder may allocate while it reads: some read grey pictures at 4 bytes a pixel before they
// are reduced to grey, so every picture within the limits above must fit at 4 bytes a pixel.
constexpr int DecoderAllocationMB = int(MaxPixels * 4 / (1024 * 1024)) + 1;
} // namespace ScanLimits

// One picture file decoded for the view. image is Format_Grayscale8 for grey pictures (bilevel,
// grey palettes and 16-bit grey included) and Format_RGB32 otherwise (transparency laid on white).
struct LoadedScan {
    QImage image;
    int error = ScanError::None;
    QString errorText;   // a sentence for the user when error is not 0
    QByteArray format;   // "jpeg", "gif", "tiff", ... as detected from the content
    int sourceDepth = 0; // bits a pixel as stored: 1, 8, 16, 24, 32
    qint64 fileSize = 0; // bytes
    QSize pictureSize;   // the whole picture's, as its header gives it (image may be only its top)
};

// Reads the first page or frame of the file; safe to call on any thread. The kind of picture is
// told from the content, so the extension's letter case does not matter. A picture beyond the
// limits, or whose header claims more than the file can hold (CodedSize), is refused before any
// of it is decoded.
LoadedScan loadScan(const QString &path);

// The picture's top rows (all of a smaller one) with the pixels loadScan gives them, read
// without decoding the rest where the coding allows it: a JPEG is decoded down to the last row wanted,
// a TIFF of the common layouts read strip by strip down to it (readTiffTop). A file loadScan refuses
// before decoding is refused alike, with the same error. Where the top cannot be read alone (another
// kind of picture or layout) or its data cannot be decoded, image is null and error 0: the whole
// decode then shows the picture, or says what is wrong with it.
// rowsFor tells the rows wanted of a picture of the size the header gives (called before decoding).
LoadedScan loadScanTop(const QString &path, const std::function<int(QSize)> &rowsFor);

// The top as loadScanTop reads it, reduced to the level copy of that shift (1 to 3) the view draws a
// zoomed-out picture from: each 2^shift square of pixels one pixel, its rows the top's rows rounded down
// to whole squares. Decoded at that scale inside the JPEG decoder, so that it costs a fraction of the
// full top: a stand-in for the first frame, close to the average of each square but not equal to it.
// Null image (error 0) for any other kind of picture or layout, as for loadScanTop; refusals alike.
LoadedScan loadScanReducedTop(const QString &path, const std::function<int(QSize)> &rowsFor, int shift);
