#pragma once

#include <QHash>
#include <QList>
#include <QSize>
#include <QString>

class QImage;
class QIODevice;

// Draws sample index pages as a scanner would have seen them, together with their transcriptions
// and a side file of where every entry really stands on the image.
namespace SamplePages {

// How one period of the index was printed, in the tool's own words.
struct PrintStyle {
    enum Line { Victorian, EarlyCourier, Modern };
    Line line = Victorian;
    int columnsPerPage = 3;
    bool courier = false;
    double pitchPt = 9.0;         // baseline to baseline
    double firstLineDepth = 0.07; // bottom of the first entry line, as a fraction of the page height
    bool surnameOwnLine = false;  // a new surname is printed as a heading line above its entries
    bool gapEvery10 = false;      // a blank line after each ten entry lines of one surname
    int forenameWrapLen = 0;      // forenames this long or longer take a second line; 0 never
};

enum class Format { Jpeg, Tiff, Gif };

struct Sample {
    QString base; // file name without extension, e.g. 1866B3-0244
    Format format = Format::Jpeg;
    int year = 1866;
    char event = 'B';
    int quarter = 3; // 0 for an annual index
    QList<int> pages;
    PrintStyle style;
    quint32 seed = 1;
    double skewDegrees = 0.3;
    int smallLinesPerColumn = 20;
    bool faultOutOfOrder = false;
    QString faultQuery; // "?" or "[...]"; empty for none
    bool faultAge110 = false;
    // How worn the scan is.
    int blurRadius = 0; // pixels of a box blur over the print
    double grain = 1.0; // the paper's grain, times the usual
    int stains = 0;     // light brown blots on the paper
};

struct Options {
    int dpi = 300;
    bool small = false;
};

struct Result {
    QString scanPath;
    QString transcriptionPath;
    QString truthPath;
    int entries = 0;
    QSize imageSize;
};

// The samples the tool makes: 1866 births (three columns), 1840 deaths (one column, with ages),
// 1995 births (annual, two columns, surnames on their own lines) and an 1870 two-page scan.
QList<Sample> standardSamples();

// A varied set of n pages for measuring: the standard samples in turn with other seeds, skews up
// to a degree either way, other column lengths, blurred print, more grain and stains.
QList<Sample> variedSamples(int n);

QString extensionOf(Format format);

// Writes the scan, the transcription (.SCA) and the .truth file of one sample into outDir.
bool makeSample(const Sample &sample, const Options &options, const QString &outDir, Result *result,
                QString *error);

// The sample of standardSamples() with this base name (an empty Sample when none).
Sample sampleNamed(const QString &base);

// One entry of a .truth side file: where its printed line stands on the scan, in image pixels.
struct TruthRow {
    int entry = 0, line = 0, column = 0;
    double x = 0, y = 0, pitch = 0;
};

// A .truth file read back: its key lines (image_width, dpi ...) and its entry rows in file order.
struct Truth {
    QHash<QString, QString> facts;
    QList<TruthRow> rows;
};

// Reads a .truth file; an empty Truth when it cannot be read or a row is malformed.
Truth readTruth(const QString &path);

// An 8-bit grey image as a GIF (Qt reads GIF but cannot write it).
bool writeGreyGif(const QImage &image, QIODevice *device);

} // namespace SamplePages
