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
    // Typewriter: the two fixed-pitch columns from the September quarter of 1910 (and the marriage
    // blocks of the 1990s), their fields at the cells below.
    enum Line { Victorian, EarlyCourier, Modern, Typewriter };
    Line line = Victorian;
    int columnsPerPage = 3;
    bool courier = false;
    double pitchPt = 9.0;         // baseline to baseline
    double firstLineDepth = 0.07; // bottom of the first entry line, as a fraction of the page height
    bool surnameOwnLine = false;  // a new surname is printed as a heading line above its entries
    bool gapEvery10 = false;      // a blank line after each ten entry lines of one surname
    int forenameWrapLen = 0;      // forenames this long or longer take a second line; 0 never
    // Print of other kinds; the defaults add nothing.
    QString typeFace;          // the fixed-pitch face; empty: Liberation Mono
    bool boldFace = false;     // the whole fixed-pitch print in bold
    int stretch = 100;         // narrower fixed-pitch type below 100
    bool boldSurnames = false; // surname heading lines in bold
    bool cutForenames = false; // long forenames broken at the column's width, not between words
    int thirdColWrapLen = 0;   // a third column this long or longer continues on a second line; 0 never
    bool surnameOnce = false;  // Victorian: the surname printed on the first of its entries in a column only
    double columnStagger = 0;  // each column starts up to this many lines lower than the page's first line
    bool withAge = false;      // Victorian: an age column between the name and the district (deaths)
    // Typewriter: the cells (from the line's left edge) the third column and the district start at
    // (third 0: none), and what follows the district, which starts fifteen cells after it.
    int thirdCell = 0, districtCell = 0;
    enum class Block {
        VolLetterPage6, // "8 d" and the page flush right in six cells (1910-1962)
        VolPage5,       // "8d" and the page in five (1963-1965)
        VolPage4,       // "8d" and the page in four (1966-1974)
        VolNumberPage5, // the volume's number and the page in five (1974-1983)
        DateVolPage,    // the month and year registered, the volume's number, the page (1984-1992)
        Marriage1993,   // district number, register, entry number flush right
        Marriage1994,   // district number, register, entry number, volume, month and year
    };
    Block block = Block::VolLetterPage6;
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

    // What kind of scan this is, for reports ("fold shadow", "top half" ...); empty for the standard
    // and varied samples.
    QString kind;
    int dpi = 0; // the scan's resolution; 0: the options' dpi
    // Light: the paper's brightness (0..255) and the ink's as a share of the paper around it; a share
    // of 0 is the usual near-black ink.
    double paperLevel = 227;
    double inkShare = 0;
    // The shadow of the book's spine along one edge of the page: its width as a share of the page's
    // width, and how much of the light it takes at the edge.
    enum class Side { None, Left, Right };
    Side foldShadow = Side::None;
    double foldShadowWidth = 0.12;
    double foldShadowDepth = 0.8;
    // The scanner's dark frame around the page, as a share of the page's width on each side (the page
    // a little off centre in it, its edge ragged); 0 none.
    double border = 0;
    // How much of the last column of the scan is printed (1 full).
    double lastColumnFill = 1.0;
    // The part of the page the scan shows, as the scan types name it: 1 all, 21/22 the top or bottom
    // half, 31/32/33 the top, middle or bottom third. The transcription is of the whole page.
    int part = 1;
    // Of a scan of two pages, the one the transcription covers: 0 both, 1 the left-hand, 2 the
    // right-hand page.
    int transcribedPage = 0;
    // A scan of one page named for the left-hand page of two, whose layout is left as the period
    // takes it (a left-hand page transcription) instead of a whole page.
    bool lonePage = false;
    // Typing errors put into the transcription, per hundred entries (see the .errors file); 0 none.
    int typingErrorsPer100 = 0;
    // Among those, slips that change how the typing lays the entries down against the print: a
    // surname typed a letter off where the print goes on with it (a new surname in the typing), a
    // wrapping entry's last forename left out (no wrap in the typing), an entry left out, an entry
    // typed twice. The truth rows give a twice-typed entry's copy the print's place of the entry.
    bool layoutSlips = false;
};

struct Options {
    int dpi = 300;
    bool small = false;
};

struct Result {
    QString scanPath;
    QString transcriptionPath;
    QString truthPath;
    QString errorsPath; // the typing errors put in; empty when none were asked for
    int entries = 0;    // entries in the transcription
    int shown = 0;      // entries the scan shows whole: the rows of the truth file
    QSize imageSize;
};

// The samples the tool makes: 1866 births (three columns), 1840 deaths (one column, with ages),
// 1995 births (annual, two columns, surnames on their own lines) and an 1870 two-page scan.
QList<Sample> standardSamples();

// One page of each period the standard samples leave out: the two fixed-pitch columns from 1910 (no
// third column, mother's maiden name from 1911, spouse's surname for marriages from 1912, ages for
// deaths), surnames on their own lines and a gap every ten from 1963 and 1964, forenames that wrap,
// the annual indexes from 1984, the marriage blocks of 1993 and 1994 on, and the deaths of 1866 to
// 1910 with their age column.
QList<Sample> periodSamples();

// A varied set of n pages for measuring: the standard samples in turn with other seeds, skews up
// to a degree either way, other column lengths, blurred print, more grain and stains.
QList<Sample> variedSamples(int n);

// The measuring set of scans as scanners make them: for each kind (later-period print, low contrast,
// fold shadow, scanner border, short last column, the parts of a page, one page of a two-page scan, a
// lone page) a few pages of other seeds, skews, resolutions, type faces and wear, each with its kind.
QList<Sample> pageKinds();

QString extensionOf(Format format);

// Writes the scan, the transcription (.SCA) and the .truth file of one sample into outDir.
bool makeSample(const Sample &sample, const Options &options, const QString &outDir, Result *result,
                QString *error);

// The sample of standardSamples() or periodSamples() with this base name (an empty Sample when none).
Sample sampleNamed(const QString &base);

// One entry of a .truth side file: where its printed line stands on the scan, in image pixels.
// column counts the columns the transcription covers, from 1.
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

// One typing error of an .errors side file: the entry's line in the transcription, the field
// ("surname", "forenames", "district", "volume", "page", "age", "mother's maiden name", "spouse's
// surname", "entry number", "district number"), what the page prints and what was typed.
struct TypingError {
    int line = 0;
    QString field, printed, typed;
};
QList<TypingError> readErrors(const QString &path);

// An 8-bit grey image as a GIF (Qt reads GIF but cannot write it).
bool writeGreyGif(const QImage &image, QIODevice *device);

} // namespace SamplePages
