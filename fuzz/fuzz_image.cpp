// Loading a random file as a scan, under each picture extension, through the loader the view uses: the
// whole picture, and its top rows as the view reads them first, at full resolution and reduced.
#include "FuzzSupport.h"

#include "platform/ScanLoader.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    // The picture readers are plugins; they are found through the application.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static FuzzFile file;
    if (size == 0)
        return 0;
    const char *names[] = {"scan.jpg", "scan.gif", "scan.tif", "scan.TIFF", "scan.jpe"};
    const QString path = file.write(QLatin1String(names[data[0] % 5]), data + 1, size - 1);
    const LoadedScan scan = loadScan(path);
    if (scan.error == ScanError::None && scan.image.isNull())
        __builtin_trap(); // success must come with a picture
    // The top: refused as the whole is when the whole is refused before decoding; never more rows than
    // asked, nor a picture of another width.
    const int rows = 1 + data[0] / 5;
    const LoadedScan top = loadScanTop(path, [rows](QSize) { return rows; });
    if (top.error == ScanError::None && !top.image.isNull() &&
        (top.image.height() > rows || top.image.width() != top.pictureSize.width()))
        __builtin_trap();
    if (scan.error == ScanError::None && top.error != ScanError::None)
        __builtin_trap(); // a picture that loads whole is not refused for its top
    // Reduced as a zoomed-out view reads it: no more rows nor other columns than the level has.
    const int shift = 1 + data[0] % 3;
    const LoadedScan reduced = loadScanReducedTop(
        path, [rows](QSize) { return rows; }, shift);
    if (reduced.error == ScanError::None && !reduced.image.isNull() &&
        (reduced.image.height() > (rows + (1 << shift) - 1) >> shift ||
         reduced.image.width() != (reduced.pictureSize.width() + (1 << shift) - 1) >> shift))
        __builtin_trap();
    if (scan.error == ScanError::None && reduced.error != ScanError::None)
        __builtin_trap();
    return 0;
}
