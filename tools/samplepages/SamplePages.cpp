/*
 * Makes synthetic scans of old index pages together with their transcriptions and the known
 * position of the entries, so that a program which lines the two up can be measured. A Sample
 * describes a page; makeSample hands it to a Generator, which invents entries, lays them out in
 * columns, spoils some of the typing, draws the page, ages it into a scan and writes the image,
 * the .SCA transcription, the .truth table and, where typing errors were asked for, the .errors
 * list. The drawing, the truth table and the layout share the same geometry functions and the same
 * transform, which is what makes the recorded positions agree with the pixels. One seeded random
 * stream runs through a whole page, so the order of the steps is part of the result. The remaining
 * functions build the ready-made lists of samples and read the .truth and .errors files back.
 */
#include "SamplePages.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace SamplePages {

namespace {

// ---------------------------------------------------------------------------------------------
// Name stock. Sorted where the page needs alphabetical order; every draw goes through a seeded
// generator so the same sample always comes out the same.

const char *const kSurnames[] = {
    "ABBOTT",   "ACKROYD", "ADAMS",   "AINSWORTH", "ALLEN",     "ARMITAGE", "ASHWORTH", "ATKINSON",
    "BAILEY",   "BAKER",   "BARKER",  "BARNES",    "BATES",     "BELL",     "BENNETT",  "BIRCH",
    "BOOTH",    "BRADLEY", "BROOKE",  "BROWN",     "BUTLER",    "CARTER",   "CHAPMAN",  "CLARKE",
    "COLLINS",  "COOK",    "COOPER",  "CROSSLEY",  "DAVIES",    "DAWSON",   "DIXON",    "EDWARDS",
    "ELLIS",    "EVANS",   "FISHER",  "FLETCHER",  "FOSTER",    "GARDNER",  "GIBSON",   "GREEN",
    "HALL",     "HARPER",  "HARRIS",  "HARRISON",  "HAWORTH",   "HILL",     "HOLDEN",   "HOLMES",
    "HUGHES",   "JACKSON", "JAMES",   "JOHNSON",   "JONES",     "KENNEDY",  "KING",     "KNIGHT",
    "LAMBERT",  "LEWIS",   "LISTER",  "MARSDEN",   "MARSHALL",  "MARTIN",   "MASON",    "MILLER",
    "MOORE",    "MORRIS",  "NEWTON",  "NORTH",     "O'BRIEN",   "OLDHAM",   "PARKER",   "PEARSON",
    "PHILLIPS", "PRICE",   "RAMSDEN", "RICHARDS",  "ROBERTS",   "ROBINSON", "SHAW",     "SIMPSON",
    "SMITH",    "SPENCER", "STEVENS", "SUTCLIFFE", "TAYLOR",    "THOMAS",   "THOMPSON", "TURNER",
    "WALKER",   "WARD",    "WATSON",  "WHITE",     "WILKINSON", "WILSON",   "WOOD",     "WRIGHT",
};

// Forenames by period and sex; one child's names never mix the two.
const char *const kVictorianMale[] = {"Alfred", "Arthur", "Charles", "Frederick", "George",  "Henry",
                                      "Isaac",  "James",  "John",    "Joseph",    "Matthew", "Robert",
                                      "Samuel", "Thomas", "Walter",  "William"};
const char *const kVictorianFemale[] = {"Ann",   "Betsy",  "Eliza",   "Elizabeth", "Ellen",  "Emma",
                                        "Fanny", "Hannah", "Harriet", "Jane",      "Louisa", "Martha",
                                        "Mary",  "Rachel", "Sarah",   "Susannah"};
const char *const kModernMale[] = {"Aaron",       "Adam",   "Alexander", "Benjamin", "Callum",
                                   "Christopher", "Daniel", "Jack",      "Jake",     "James",
                                   "Joshua",      "Kieran", "Liam",      "Luke",     "Matthew",
                                   "Nathan",      "Ryan",   "Samuel",    "Thomas",   "William"};
const char *const kModernFemale[] = {"Abigail", "Amy",     "Bethany", "Charlotte", "Chloe", "Emily",
                                     "Georgia", "Hannah",  "Jade",    "Jessica",   "Laura", "Lauren",
                                     "Megan",   "Rebecca", "Sophie",  "Zoe"};

// The print styles take different fields from the same district: the Victorian page and the
// earlier typewriter blocks print volume whole, later typewriter blocks its first digit, the early
// Courier page earlyVol, and the 1990s pages number.
struct District {
    const char *name;
    const char *volume;   // the 1860s volume
    const char *earlyVol; // the volume as a roman numeral, before 1852
    const char *number;   // the district number of the 1990s indexes
};

// The longest name has twelve letters. The fixed-pitch layouts give the district fifteen cells or
// more, so a new name of over fourteen letters would run into the field after it.
const District kDistricts[] = {
    {"Ashton", "8d", "XXI", "3416"},         {"Barnsley", "9c", "XXII", "4532"},
    {"Bolton", "8c", "XXI", "3111"},         {"Bradford", "9b", "XXIII", "4711"},
    {"Bristol", "6a", "XI", "1691"},         {"Burnley", "8e", "XXI", "3241"},
    {"Bury", "8c", "XXI", "3131"},           {"Chorlton", "8c", "XX", "3311"},
    {"Derby", "7b", "XVIII", "2431"},        {"Dewsbury", "9b", "XXIII", "4751"},
    {"Exeter", "5b", "X", "1431"},           {"Halifax", "9a", "XXIII", "4761"},
    {"Huddersfield", "9a", "XXIII", "4781"}, {"Hull", "9d", "XXIII", "5191"},
    {"Islington", "1b", "III", "0211"},      {"Kensington", "1a", "I", "0131"},
    {"Lambeth", "1d", "IV", "0511"},         {"Leeds", "9b", "XXIII", "4801"},
    {"Leicester", "7a", "XV", "2611"},       {"Liverpool", "8b", "XX", "3531"},
    {"Norwich", "4b", "XIII", "2211"},       {"Nottingham", "7b", "XVI", "2751"},
    {"Oldham", "8d", "XXII", "3431"},        {"Preston", "8e", "XXI", "3261"},
    {"Rochdale", "8e", "XXII", "3441"},      {"Salford", "8d", "XX", "3451"},
    {"Sheffield", "9c", "XXII", "4611"},     {"Stockport", "8a", "XIX", "3361"},
    {"Wakefield", "9c", "XXIII", "4871"},    {"Whitechapel", "1c", "II", "0421"},
    {"Wigan", "8c", "XXI", "3161"},          {"York", "9d", "XXIII", "5231"},
};

// Mothers' surnames of the later indexes that run past the column and continue on a second line.
const char *const kLongMaiden[] = {"O'SULLIVAN", "FITZGERALD",   "MACDONALD", "CUNNINGHAM", "WILLIAMSON",
                                   "MCLAUGHLIN", "HETHERINGTON", "ROBERTSON", "BUCKINGHAM"};

// Indexed by quarter, 1 to 4. Slot 0 is there so that quarter 0, a whole-year index, can use the
// same subscript.
const char *const kQuarterMonths[] = {"", "JANUARY, FEBRUARY, AND MARCH", "APRIL, MAY, AND JUNE",
                                      "JULY, AUGUST, AND SEPTEMBER", "OCTOBER, NOVEMBER, AND DECEMBER"};
// Same indexing as above; a whole-year index gets an empty tag, so its +S line ends after the
// second comma.
const char *const kQuarterTags[] = {"", "Mar", "Jun", "Sep", "Dec"};

// The length of a real array as an int, to match pick(). A pointer does not compile here, which
// guards against counting an array that has already decayed.
template <typename T, int N> constexpr int countOf(T (&)[N]) {
    return N;
}

// ---------------------------------------------------------------------------------------------

struct Entry {
    // As printed.
    QString surname, forenames, third, district, volume, page;
    // The order depends on the print. The 1993 marriages hold the first three of these, the 1994
    // ones five (a three-digit district number, register, entry number, one more number, date),
    // and DateVolPage a single item, the month and year. drawEntry and putTypingErrors go by
    // position.
    QStringList extra; // 1990s: district number, register, entry number, date of registration
    // As typed, where the transcriber went wrong.
    QString typedSurname, typedForenames, typedThird, typedDistrict, typedVolume, typedPage;
    // Starts as a copy of extra, with the same positions. putTypingErrors writes to items 0 and 2
    // directly, which holds because it does so only for the prints whose extra has at least three
    // items.
    QStringList typedExtra;
    QString shortThird; // a mother's surname that fits on one line, for where a wrap may not fall
    // Where the entry was printed.
    int column = -1;      // 0-based scan column
    // Set for the first entry of a surname where surnames have their own line. It is not set again
    // when the surname runs on into the next column.
    int headingLine = -1; // line of the surname heading above it, or -1
    // The heading is not counted as part of the entry: where there is one, firstLine is
    // headingLine + 1.
    int firstLine = 0;    // line of its first printed line, counted from the top line of its column
    // Equal to firstLine, or one more when the entry wraps. The truth table's y comes from this
    // line.
    int lastLine = 0;
    // Decided once by layOut, which reserved the second line on the strength of it. Changing
    // forenames or third afterwards could leave the drawing out of step with the lines reserved.
    bool wrapped = false;
    bool surnameShown = true; // the surname is printed on its line (not left to the one above)
    bool lonelyLast = false;  // the last of its surname, printed without the gap its count would give
    // Counted from 1 in the .SCA file, header lines included. It stays 0 for an entry that was not
    // written, and run() relies on that 0 when it looks for the line that stands in for a left-out
    // entry.
    int transcriptionLine = 0;
    // At most one of the two is set, since an entry takes a single slip.
    bool leftOut = false, typedTwice = false; // slips of the typing's layout
};

// Draws one sample, once. run() appends to entries, columnDrop and typingErrors without clearing
// them, and moves the random stream on, so a second page needs a new object. Geometry fields are
// zero until run() has set them.
class Generator {
public:
    // The sample and the options are held by reference, so both must outlive the generator.
    Generator(const Sample &sample, const Options &options) : s(sample), o(options), rng(sample.seed) {}
    bool run(const QString &outDir, Result *result, QString *error);

private:
    const Sample &s;
    const Options &o;
    // The one source of chance for entries, faults, frame and grain. A draw added, removed or
    // moved anywhere shifts whatever is drawn after it and so changes the page made from a given
    // seed.
    QRandomGenerator rng;

    // Page geometry in pixels of the unskewed page.
    int dpi = 0;
    // The size of a single page, even when the scan holds two; pitch is the height of one printed
    // line.
    double pageW = 0, pageH = 0, pitch = 0;
    // Columns are counted across the pages of the scan, so two pages of three columns make six.
    int linesPerColumn = 0, columns = 0;
    QList<double> columnDrop; // how much lower than the page's first line each column starts
    // The scan: the turned page placed in it, and how much of it is paper (1) rather than the
    // scanner's frame (0); no mask when all of it is paper.
    QTransform toScan;
    // Empty as long as frameScan has not run, which shownWhole takes to mean that the scan is the
    // whole page.
    QSize scanSize;
    QImage paperMask;
    QFont entryFont;
    // descent lifts the baseline off the bottom of a line; charW is the width of one cell in the
    // fixed-pitch prints, from which their fields take their x positions.
    double descent = 0, charW = 0;
    // In printed order. layOut cuts the list to what fits on the page; after that its indexes must
    // stay as they are, because typingErrors refers to them.
    QList<Entry> entries;

    // A number from 0 to n - 1, so callers add their own lowest value: 1 + pick(720) gives 1 to
    // 720.
    int pick(int n) { return int(rng.bounded(quint32(n))); }
    // generateDouble() is below 1, so p = 1 is always true and p = 0 never. The draw is made
    // whatever p is, which keeps the stream in step.
    bool chance(double p) { return rng.generateDouble() < p; }

    double columnLeft(int column) const;
    double columnWidth() const;
    double lineBottom(int line) const { return pageH * s.style.firstLineDepth + line * pitch; }
    // value() gives 0 when columnDrop is empty, which is the case for pages whose columns start
    // level.
    double lineBottom(int column, int line) const { return lineBottom(line) + columnDrop.value(column); }
    int capacity(int column) const;
    // transcribedPage counts from 1, and 0 stands for the whole scan. With three columns a page,
    // page 2 covers columns 3 to 5.
    bool transcribed(const Entry &e) const {
        return s.transcribedPage == 0 || e.column / s.style.columnsPerPage == s.transcribedPage - 1;
    }
    // Renumbers the column within the transcribed page: with page 2 of a three-column pair, scan
    // column 4 becomes 1. Ask transcribed() first, since a column of an earlier page would come
    // out negative.
    int truthColumn(const Entry &e) const {
        return e.column - (s.transcribedPage == 0 ? 0 : (s.transcribedPage - 1) * s.style.columnsPerPage);
    }
    bool shownWhole(const Entry &e) const;

    // Callers must not count on getting the number of words they ask for; see the limit on tries
    // inside.
    QString forenamesFor(int words);
    void generateEntries(int wanted);
    // Typewriter: the cells the name has before the next field (a space kept), the cell the
    // district's followers start at, the cell after the line's last, and whether a name fits.
    int nameRoom() const { return (s.style.thirdCell > 0 ? s.style.thirdCell : s.style.districtCell) - 1; }
    // The district has fifteen cells, so a district at cell 29 puts the next field at 44.
    int blockCell() const { return s.style.districtCell + 15; }
    int endCell() const;
    bool nameFits(const Entry &e) const;
    // A limit of 0 switches that test off, and a text of exactly the limit already wraps: with 21,
    // twenty characters stay on one line and twenty-one do not.
    bool wraps(const Entry &e) const {
        return (s.style.forenameWrapLen > 0 && e.forenames.size() >= s.style.forenameWrapLen) ||
               (s.style.thirdColWrapLen > 0 && e.third.size() >= s.style.thirdColWrapLen);
    }
    void unwrap(Entry &e);
    void layOut();
    void applyFaults();
    void putTypingErrors();
    // One error as the .errors file will report it. For an entry left out or typed twice, printed
    // and typed stay empty.
    struct PutError {
        int entry; // index into entries
        QString field, printed, typed;
    };
    QList<PutError> typingErrors;
    QImage render();
    void frameScan(const QSize &page);
    void drawEntry(QPainter &p, const Entry &e);
    void drawPageFurniture(QPainter &p);
    QImage finish(const QImage &ink);
    bool writeImage(const QImage &grey, const QString &path, QString *error);
    QStringList transcriptionLines();
};

// Forenames that take two lines: as many words as the width holds on the first, the rest on the
// second; an empty first part when the first word alone is too long.
void splitWrap(const QString &forenames, int width, QString *first, QString *rest) {
    // split() gives at least one item even for an empty name, so first() below always has
    // something to read.
    const QStringList words = forenames.split(QLatin1Char(' '));
    first->clear();
    int k = 0;
    if (words.first().size() <= width) {
        *first = words.first();
        k = 1;
        // The 1 pays for the space. With a width of 10, "Mary Ann Elizabeth" puts "Mary Ann" (8)
        // on the first line, as adding the third name would make 18, and leaves "Elizabeth" for
        // the second.
        while (k < words.size() && first->size() + 1 + words[k].size() <= width)
            *first += QLatin1Char(' ') + words[k++];
    }
    *rest = words.mid(k).join(QLatin1Char(' '));
}

// These offsets repeat where drawEntry ends its last field in each block, and run() sizes the type
// by them, so the two must change together. With the district at cell 46, DateVolPage starts at 61
// and ends before cell 75.
int Generator::endCell() const {
    using B = PrintStyle::Block;
    switch (s.style.block) {
    case B::VolLetterPage6:
        return blockCell() + 9;
    case B::VolPage5:
    case B::VolNumberPage5:
        return blockCell() + 7;
    case B::VolPage4:
        return blockCell() + 6;
    case B::DateVolPage:
    case B::Marriage1993:
        return blockCell() + 14;
    case B::Marriage1994:
        return blockCell() + 21;
    }
    return blockCell();
}

// Measures the name in cells for the three ways it can be set: on one line after the surname,
// indented under a heading, or indented and continued on a second line. generateEntries drops
// forenames until this holds, so the indents here must match those of drawEntry.
bool Generator::nameFits(const Entry &e) const {
    const int room = nameRoom();
    // The 2 is the comma and the space after the surname.
    if (!s.style.surnameOwnLine)
        return e.surname.size() + 2 + e.forenames.size() <= room;
    // The 2 is the indent under the heading: with a room of 18, sixteen characters of forenames
    // fit.
    if (!wraps(e))
        return 2 + e.forenames.size() <= room;
    QString first, rest;
    splitWrap(e.forenames, room - 2, &first, &rest);
    // Both parts must hold something, because a wrapped entry has two printed lines reserved; the
    // second is indented by four cells.
    return !first.isEmpty() && !rest.isEmpty() && 4 + rest.size() <= room;
}

// The margins take 7.5% of the page on the left and 6% on the right; the columns share the other
// 86.5%, less 1.2% of the page each as a gap. At 150 dpi three columns come out about 343 pixels
// wide.
double Generator::columnWidth() const {
    const double content = pageW * (1.0 - 0.075 - 0.06);
    return content / s.style.columnsPerPage - pageW * 0.012;
}

// The left edge of the text in pixels of the unturned page, for a column counted across the scan:
// column 4 of two three-column pages is the second column of the second page. Columns after a
// page's first are moved right by 0.8% of the page, so that the rule drawn 1% to their left falls
// clear of the column before.
double Generator::columnLeft(int column) const {
    const int page = column / s.style.columnsPerPage;
    const int k = column % s.style.columnsPerPage;
    const double content = pageW * (1.0 - 0.075 - 0.06);
    return page * pageW + pageW * 0.075 + k * content / s.style.columnsPerPage +
           (k > 0 ? pageW * 0.008 : 0.0);
}

// Only the very last column of the scan can be short. With 22 lines and a fill of 0.3 it holds 7;
// the floor of two leaves room for a heading and one entry of a single line.
int Generator::capacity(int column) const {
    if (column < columns - 1 || s.lastColumnFill >= 1.0)
        return linesPerColumn;
    return std::max(2, int(std::lround(linesPerColumn * s.lastColumnFill)));
}

// The entry's printed lines, from the top of the first (its surname's own line where it has one) to
// the place of its box, stand inside the scan at both ends of the column.
bool Generator::shownWhole(const Entry &e) const {
    // Without frameScan nothing was cut off on purpose, so every entry counts as shown.
    if (scanSize.isEmpty())
        return true;
    // The heading belongs to the first entry of its surname, so an entry whose heading has been
    // cut away does not count as whole.
    const int first = e.headingLine >= 0 ? e.headingLine : e.firstLine;
    const double top = lineBottom(e.column, first) - pitch,
                 bottom = lineBottom(e.column, e.lastLine) + 0.3 * pitch;
    const double left = columnLeft(e.column), right = left + columnWidth();
    const QSize size = scanSize;
    // The turn puts the four corners at different heights, so an entry at a cut can have one end
    // inside the scan and the other outside.
    for (const QPointF &p :
         {QPointF(left, top), QPointF(right, top), QPointF(left, bottom), QPointF(right, bottom)}) {
        const QPointF at = toScan.map(p);
        if (at.x() < 0 || at.y() < 0 || at.x() >= size.width() || at.y() >= size.height())
            return false;
    }
    return true;
}

// Draws distinct names from a single pool, chosen by period and sex. Typewriter pages use the
// modern names from 1950 on.
QString Generator::forenamesFor(int words) {
    QStringList names;
    const bool modern =
        s.style.line == PrintStyle::Modern || (s.style.line == PrintStyle::Typewriter && s.year >= 1950);
    const bool male = chance(0.5);
    const char *const *pool =
        modern ? (male ? kModernMale : kModernFemale) : (male ? kVictorianMale : kVictorianFemale);
    // pool is a plain pointer by now, so its length has to be picked by the same two conditions;
    // changing one choice without the other could read past the end of an array.
    const int n = modern ? (male ? countOf(kModernMale) : countOf(kModernFemale))
                         : (male ? countOf(kVictorianMale) : countOf(kVictorianFemale));
    for (int i = 0; i < words; ++i) {
        // Repeats and names that are too long cost a try. After twenty the word is given up, so
        // the loop ends, but the result may have fewer words than asked for.
        for (int tries = 0; tries < 20; ++tries) {
            const QString name = QString::fromLatin1(pool[pick(n)]);
            // The early fixed-pitch columns leave nine characters for the forenames.
            if (s.style.line == PrintStyle::EarlyCourier && name.size() > 9)
                continue;
            if (!names.contains(name)) {
                names << name;
                break;
            }
        }
    }
    return names.join(QLatin1Char(' '));
}

// Walks up the alphabetical surname list from a random start and gives each surname a run of
// entries, sorted by forename. It can stop short of wanted when the alphabet ends, or overshoot,
// since the last run is added whole; layOut copes with both.
void Generator::generateEntries(int wanted) {
    const int nSurnames = countOf(kSurnames);
    // Starting within the first third leaves at least two thirds of the surnames to spread over
    // the page.
    int si = pick(nSurnames / 3);
    const QFontMetricsF fm(entryFont);
    while (entries.size() < wanted) {
        const QString surname = QString::fromLatin1(kSurnames[si % nSurnames]);
        ++si;
        if (si % nSurnames == 0)
            break; // the page ends at the end of the alphabet
        if (s.style.line == PrintStyle::EarlyCourier && surname.size() > 9)
            continue;
        // Runs long enough, on average, to fill the page before the alphabet runs out.
        const int left = std::max(1, nSurnames - si % nSurnames);
        // With 86 entries still wanted and 64 surnames left this is 86 / 64 + 1 = 2, and the count
        // below then runs from 1 to 4. The division rounds down, hence the + 1; the floor of 2
        // keeps some variety in the run lengths when little is left to fill.
        const int average = std::max(2, int((wanted - entries.size()) / left) + 1);
        int count = 1 + pick(2 * average);
        if (s.style.gapEvery10 && chance(0.3))
            count = 11 + pick(6); // long runs, so that the gap every ten shows
        QList<Entry> group;
        for (int i = 0; i < count; ++i) {
            Entry e;
            e.surname = surname;
            int words = 1;
            // The second chance applies only to what the first leaves: about 20% get three
            // forenames, 48% two and 32% one.
            if (s.style.line == PrintStyle::Modern || s.style.line == PrintStyle::Typewriter)
                words = chance(0.2) ? 3 : (chance(0.6) ? 2 : 1);
            else if (s.style.line == PrintStyle::Victorian)
                words = chance(0.3) ? 2 : 1;
            e.forenames = forenamesFor(words);
            const District &d = kDistricts[pick(countOf(kDistricts))];
            e.district = QString::fromLatin1(d.name);
            switch (s.style.line) {
            case PrintStyle::Victorian:
                e.volume = QString::fromLatin1(d.volume);
                e.page = QString::number(1 + pick(720));
                // The name must fit in front of the district column (or the age).
                while (fm.horizontalAdvance(e.surname + QStringLiteral(", ") + e.forenames) >
                           columnWidth() * (s.style.withAge ? 0.40 : 0.48) &&
                       e.forenames.contains(QLatin1Char(' ')))
                    e.forenames = e.forenames.section(QLatin1Char(' '), 0, 0);
                // A quarter of the ages are 0 to 4, the others 5 to 94, so both one-digit and
                // two-digit ages turn up.
                if (s.style.withAge)
                    e.third = QString::number(chance(0.25) ? pick(5) : 5 + pick(90));
                break;
            case PrintStyle::Typewriter: {
                using B = PrintStyle::Block;
                if (s.event == 'D') {
                    e.third = QString::number(chance(0.2) ? pick(5) : 5 + pick(90));
                } else if (s.style.thirdCell > 0) {
                    // Spouse or mother. The narrowest such field is ten cells, as from 26 to 36,
                    // so eight letters always leave a space before the district.
                    QString other;
                    do
                        other = QString::fromLatin1(kSurnames[pick(nSurnames)]);
                    while (other.size() > 8);
                    e.third = other;
                }
                // The letter is dropped for the blocks that print the volume as a bare number:
                // "9c" gives "9".
                const QString digits = QString::fromLatin1(d.volume).left(1);
                const int month = 1 + pick(12);
                // Month and year as four digits: March 1988 gives "0388". It is drawn, like the
                // register below, for blocks that do not print it too, so the choice of block does
                // not shift the draws made before the switch.
                const QString registered = QStringLiteral("%1%2")
                                               .arg(month, 2, 10, QLatin1Char('0'))
                                               .arg(s.year % 100, 2, 10, QLatin1Char('0'));
                // A letter from A to H and a number from 1 to 60, as in "C17", so at most three
                // cells.
                const QString reg = QStringLiteral("%1%2").arg(QChar(u'A' + pick(8))).arg(1 + pick(60));
                switch (s.style.block) {
                case B::VolLetterPage6:
                    e.volume = QString::fromLatin1(d.volume);
                    e.page = QString::number(1 + pick(1200));
                    break;
                case B::VolPage5:
                    e.volume = QString::fromLatin1(d.volume);
                    e.page = QString::number(1 + pick(1800));
                    break;
                case B::VolPage4: // four cells: a page of four digits would run into the volume
                    e.volume = QString::fromLatin1(d.volume);
                    e.page = QString::number(1 + pick(999));
                    break;
                case B::VolNumberPage5:
                    e.volume = digits;
                    e.page = QString::number(1 + pick(2400));
                    break;
                case B::DateVolPage:
                    e.extra << registered;
                    e.volume = digits;
                    e.page = QString::number(1 + pick(2900));
                    break;
                case B::Marriage1993:
                    e.extra << QString::fromLatin1(d.number) << reg << QString::number(1 + pick(400));
                    break;
                case B::Marriage1994:
                    // drawEntry sets the register four cells after this number, which leaves room
                    // for three digits and a space: "4532" is printed as "453".
                    e.extra << QString::fromLatin1(d.number).left(3) << reg << QString::number(1 + pick(400))
                            << QString::number(1 + pick(40)) << registered;
                    break;
                }
                // The name must fit in front of the next field.
                while (!nameFits(e) && e.forenames.contains(QLatin1Char(' ')))
                    e.forenames = e.forenames.section(QLatin1Char(' '), 0, -2);
                break;
            }
            case PrintStyle::EarlyCourier:
                e.third = QString::number(chance(0.3) ? pick(5) : 5 + pick(85));
                e.volume = QString::fromLatin1(d.earlyVol);
                e.page = QString::number(1 + pick(640));
                break;
            case PrintStyle::Modern: {
                // The mother's surname column holds eight characters; where the print lets a longer
                // name run on, some do.
                QString maiden;
                do
                    maiden = QString::fromLatin1(kSurnames[pick(nSurnames)]);
                while (maiden.size() > 8);
                e.third = maiden;
                // The short name is put aside first, for unwrap() to fall back on. About 30% then
                // take a name from the long list, whose names all have nine letters or more, and
                // about 21% any surname at all, long or short.
                if (s.style.thirdColWrapLen > 0) {
                    e.shortThird = maiden;
                    if (chance(0.3))
                        e.third = QString::fromLatin1(kLongMaiden[pick(countOf(kLongMaiden))]);
                    else if (chance(0.3))
                        e.third = QString::fromLatin1(kSurnames[pick(nSurnames)]);
                }
                const int month = 1 + pick(12);
                e.extra
                    << QString::fromLatin1(d.number)
                    << QStringLiteral("%1%2").arg(QChar(u'A' + pick(8))).arg(1 + pick(60))
                    << QString::number(1 + pick(400))
                    << QStringLiteral("%1%2").arg(month, 2, 10, QLatin1Char('0')).arg(month > 10 ? 96 : 95);
                break;
            }
            }
            group << e;
        }
        // Within a surname the print is alphabetical by forename. A stable sort keeps entries of
        // equal names in the order they were drawn, so the page does not depend on how the library
        // breaks ties.
        std::stable_sort(group.begin(), group.end(),
                         [](const Entry &a, const Entry &b) { return a.forenames < b.forenames; });
        entries << group;
    }
}

// Shortens the entry itself, so the print and the typing both get the shorter name. Forenames go
// first, from the end and down to one; if the entry still wraps, the third column takes its short
// name. A single forename of the wrap length stays wrapped.
void Generator::unwrap(Entry &e) {
    // Keeps wrapped forenames off the places where a gap or a column top falls on them.
    while (wraps(e) && e.forenames.contains(QLatin1Char(' ')))
        e.forenames = e.forenames.section(QLatin1Char(' '), 0, -2);
    if (wraps(e) && !e.shortThird.isEmpty())
        e.third = e.shortThird;
}

// The print: entries go down each column line by line; a new surname may take a heading line of
// its own; forenames of the wrap length or more continue on a second line; and where the period
// leaves gaps, a blank line follows each ten entry lines of one surname within a column, except
// before the last entry of that surname (no entry is left alone after a gap).
void Generator::layOut() {
    // column and line say where the next entry goes. block counts the printed lines of the current
    // surname since it began, since the last gap or since the top of the column, and the gap falls
    // when it reaches exactly 10.
    int column = 0, line = 0, block = 0;
    int placed = 0;
    // Walks the entries in order and stops at the first that finds no column left, so what is
    // placed is always an unbroken front part of the list.
    for (int i = 0; i < entries.size(); ++i) {
        Entry &e = entries[i];
        const bool newSurname = i == 0 || e.surname != entries[i - 1].surname;
        const bool lastOfSurname = i + 1 == entries.size() || entries[i + 1].surname != e.surname;
        bool top = line == 0;
        // A two-line entry at a count of 9 would take it to 11 and step over the test for exactly
        // 10, and the gap would be lost. So wrapping is avoided there and at the top of a column.
        if (top || (!newSurname && block >= 9))
            unwrap(e);
        const bool heading = s.style.surnameOwnLine && newSurname;
        // No gap at the top of a column, where the new column already parts the lines, nor before
        // a new surname.
        bool gap = s.style.gapEvery10 && !newSurname && !top && block == 10 && !lastOfSurname;
        e.wrapped = wraps(e);
        // Counts gap, heading, entry and second line together, so that a heading is not left at
        // the foot of a column without its entry.
        int need = (gap ? 1 : 0) + (heading ? 1 : 0) + 1 + (e.wrapped ? 1 : 0);
        // The entry moves on as a whole. The gap is dropped on the way and the entry shortened,
        // because it now stands at a column's top.
        if (line + need > capacity(column)) {
            if (++column == columns)
                break;
            line = 0;
            top = true;
            gap = false;
            unwrap(e);
            e.wrapped = wraps(e);
            need = (heading ? 1 : 0) + 1 + (e.wrapped ? 1 : 0);
        }
        // Worked out after the column change on purpose: an entry that has moved to the top of a
        // column would have had no gap in any case, so it is not marked.
        e.lonelyLast = s.style.gapEvery10 && !newSurname && !top && block == 10 && lastOfSurname;
        if (gap) {
            ++line;
            block = 0;
        }
        e.column = column;
        // Where a surname is printed once, it is repeated at the top of a column so that the
        // reader knows whose forenames follow.
        e.surnameShown = !s.style.surnameOnce || newSurname || top;
        if (heading)
            e.headingLine = line++;
        // Taken after the gap and the heading have moved line on, so it is the line that carries
        // the forenames.
        e.firstLine = line;
        line += e.wrapped ? 2 : 1;
        e.lastLine = line - 1;
        // The heading is not counted, only the entry lines.
        if (newSurname)
            block = e.wrapped ? 2 : 1;
        else if (top)
            block = 1;
        else
            block += e.wrapped ? 2 : 1;
        placed = i + 1;
    }
    // Drops the spare entries that found no room.
    entries = entries.mid(0, placed);
    // The page cannot show whether a lone last entry would have been followed by more of its name.
    while (!entries.isEmpty() && entries.last().lonelyLast)
        entries.removeLast();
}

// Copies the print into the typed fields and then plants the few faults the sample asks for at
// fixed places. It has to follow layOut, which may still shorten names, and come before
// putTypingErrors, whose changes the copying would wipe out.
void Generator::applyFaults() {
    for (Entry &e : entries) {
        e.typedSurname = e.surname;
        e.typedForenames = e.forenames;
        e.typedThird = e.third;
        e.typedDistrict = e.district;
        e.typedVolume = e.volume;
        e.typedPage = e.page;
        e.typedExtra = e.extra;
    }
    const int n = entries.size();
    if (s.faultOutOfOrder) {
        // Two letters typed the wrong way round, which puts the name out of order.
        for (int i = n / 2; i < n - 1; ++i) {
            QString t = entries[i].surname;
            // Swapping two equal letters would change nothing, and very short names are passed
            // over.
            if (t.size() < 4 || t[1] == t[2])
                continue;
            std::swap(t[1], t[2]);
            // The swap counts only if it breaks the order against a neighbour's printed surname.
            // SMITH after another SMITH becomes SIMTH, which sorts before it, and is taken. The
            // search starts at the middle of the page and ends with the first hit.
            if (t > entries[i + 1].surname || (i > 0 && t < entries[i - 1].surname)) {
                entries[i].typedSurname = t;
                break;
            }
        }
    }
    // A "?" replaces the middle letter of the forenames, so "Mary" is typed "Ma?y". Any other
    // text, or a "?" where the forenames have three letters or fewer, is typed in place of the
    // district.
    if (!s.faultQuery.isEmpty() && n > 4) {
        Entry &e = entries[n / 3];
        if (s.faultQuery == QLatin1String("?") && e.forenames.size() > 3)
            e.typedForenames[e.forenames.size() / 2] = QLatin1Char('?');
        else
            e.typedDistrict = s.faultQuery;
    }
    // This fault changes the print as well: the page shows 10 and the typing says 110. It must
    // therefore be planted before the page is drawn.
    if (s.faultAge110 && n > 6) {
        Entry &e = entries[2 * n / 3];
        e.third = QStringLiteral("10");
        e.typedThird = QStringLiteral("110");
    }
}

// Typing errors of the kinds a transcriber makes, a few in a hundred entries, where the page
// shows the field on the entry's own line: a letter changed, two swapped, one left out or one added,
// a digit of the page or volume changed, a forename dropped. None changes how many printed lines
// the entry takes or where a new surname begins, so the box still stands under the right line.
void Generator::putTypingErrors() {
    // Returns before any draw, so a sample without typing errors keeps its random stream as it
    // was.
    if (s.typingErrorsPer100 <= 0 || entries.isEmpty())
        return;
    // Letters nobody reads for another or for a digit.
    static const QString letters = QStringLiteral("ACEFHKMNPRTUVWXY");
    // True when two texts fall on the same side of each length in the list. "Alexander" with a
    // letter left out goes from 9 to 8 and is refused. The fixed lengths apply to every print, so
    // this is stricter than the sample's own limits require.
    auto sameWraps = [&](const QString &a, const QString &b) {
        for (int len : {9, 14, 21, s.style.forenameWrapLen, s.style.thirdColWrapLen})
            if (len > 0 && (a.size() >= len) != (b.size() >= len))
                return false;
        return true;
    };
    // Replaces one letter and keeps its case. A text without letters comes back unchanged, which
    // the check at the end of the loop treats as no error; the helpers below signal failure in the
    // same way.
    auto changeLetter = [&](const QString &t) {
        QString out = t;
        QList<int> at;
        for (int i = 0; i < t.size(); ++i)
            if (t[i].isLetter())
                at << i;
        if (at.isEmpty())
            return out;
        const int i = at[pick(int(at.size()))];
        QChar c;
        // Draws again until the letter differs from the one it replaces, so the change always
        // shows.
        do
            c = letters[pick(int(letters.size()))];
        while (c == t[i].toUpper());
        out[i] = t[i].isLower() ? c.toLower() : c;
        return out;
    };
    // Only neighbouring letters that differ apart from case are candidates; swapping a pair of
    // equal ones would not show.
    auto swapTwo = [&](const QString &t) {
        QString out = t;
        QList<int> at;
        for (int i = 0; i + 1 < t.size(); ++i)
            if (t[i].isLetter() && t[i + 1].isLetter() && t[i].toUpper() != t[i + 1].toUpper())
                at << i;
        if (at.isEmpty())
            return out;
        const int i = at[pick(int(at.size()))];
        std::swap(out[i], out[i + 1]);
        // The letters change places, the capitals stay where they were ("Ebtsy", not "eBtsy").
        out[i] = t[i].isUpper() ? out[i].toUpper() : out[i].toLower();
        out[i + 1] = t[i + 1].isUpper() ? out[i + 1].toUpper() : out[i + 1].toLower();
        return out;
    };
    // Keeps the first letter and does not touch doubled letters: in "Emma" only the last letter
    // qualifies, giving "Emm". Texts under four characters come back as they are.
    auto leaveOut = [&](const QString &t) {
        QList<int> at;
        for (int i = 1; i < t.size(); ++i)
            if (t[i].isLetter() && t[i - 1].toUpper() != t[i].toUpper() &&
                (i + 1 >= t.size() || t[i + 1].toUpper() != t[i].toUpper()))
                at << i;
        if (at.isEmpty() || t.size() < 4)
            return t;
        QString out = t;
        out.remove(at[pick(int(at.size()))], 1);
        return out;
    };
    // The place runs from 1 to the length, so the new letter never comes first but may come last.
    // It differs from both neighbours, so it does not look like a doubled letter.
    auto addOne = [&](const QString &t) {
        if (t.isEmpty())
            return t;
        const int i = 1 + pick(int(t.size()));
        QChar c;
        do
            c = letters[pick(int(letters.size()))];
        while (c == t[i - 1].toUpper() || (i < t.size() && c == t[i].toUpper()));
        QString out = t;
        // The new letter takes its case from the letter it pushes along, or from the last one when
        // it is added at the end.
        const QChar neighbour = i < t.size() ? t[i] : t[i - 1];
        out.insert(i, neighbour.isLower() ? c.toLower() : c);
        return out;
    };
    // Changes one digit and leaves other characters alone, so "8d" may become "3d" but keeps its
    // letter.
    auto changeDigit = [&](const QString &t) {
        QList<int> at;
        for (int i = 0; i < t.size(); ++i)
            if (t[i].isDigit())
                at << i;
        QString out = t;
        if (at.isEmpty())
            return out;
        const int i = at[pick(int(at.size()))];
        // Digits not taken for one another, and no leading zero.
        static const QString digits = QStringLiteral("234679");
        QChar c;
        do
            c = digits[pick(int(digits.size()))];
        while (c == t[i]);
        out[i] = c;
        return out;
    };
    // The roman volumes have no digits to change. One character is replaced, an X by a V and
    // anything else by an X: "XXI" may become "XXX" or "VXI".
    auto changeNumeral = [&](const QString &t) {
        QString out = t;
        if (t.isEmpty())
            return out;
        const int i = pick(int(t.size()));
        out[i] = t[i] == QLatin1Char('X') ? QLatin1Char('V') : QLatin1Char('X');
        return out;
    };
    // The marriage blocks of the 1990s: district and entry numbers where other periods have volume and page.
    const bool blockOfNumbers =
        s.style.line == PrintStyle::Typewriter && (s.style.block == PrintStyle::Block::Marriage1993 ||
                                                   s.style.block == PrintStyle::Block::Marriage1994);
    const int n = int(entries.size());
    // 88 entries at 3 in a hundred make 2.64, rounded to 3. A rate above zero asks for at least
    // one error even on a tiny page.
    const int wanted = std::max(1, int(std::lround(n * s.typingErrorsPer100 / 100.0)));
    // Marks the entries that already carry an error, so that each gets one at most and the .errors
    // file has a single line for it.
    QList<bool> used(n, false);
    // Many draws come to nothing because the kind of error does not suit the entry. The limit of
    // fifty tries for each error wanted makes the loop end, possibly with fewer errors than asked
    // for.
    for (int tries = 0; typingErrors.size() < wanted && tries < 50 * wanted; ++tries) {
        const int k = pick(n);
        if (used[k])
            continue;
        Entry &e = entries[k];
        // A surname on its own line stands for its whole run. Typing it differently in one entry
        // of several would start a new surname in the transcription, so such a change is kept to
        // runs of one.
        const bool groupOfOne = (k == 0 || entries[k - 1].surname != e.surname) &&
                                (k + 1 == n || entries[k + 1].surname != e.surname);
        PutError te{k, QString(), QString(), QString()};
        // Points at the typed field that was changed, for the common check after the switch. It
        // stays null for the slips of layout, which fill in te themselves.
        QString *target = nullptr;
        // The slips of layout away from the page's first and last entries and from another slip,
        // so that each stands apart.
        const bool apart = k > 0 && k + 1 < n && !used[k - 1] && !used[k + 1];
        // Cases 0 to 8 are always open, 9 to 12 only when the sample allows slips of layout. Cases
        // that share a number range, such as 2 and 3, simply come up twice as often.
        switch (pick(s.layoutSlips ? 13 : 9)) {
        case 0: // the surname, where the page prints it with the entry
            if (!e.surnameShown || (s.style.surnameOwnLine && !(groupOfOne && e.headingLine >= 0)) ||
                s.style.line == PrintStyle::Victorian)
                continue;
            te.field = QStringLiteral("surname");
            target = &e.typedSurname;
            *target = changeLetter(e.surname);
            break;
        // The Victorian page gets its surname errors here, as a swap or a lost letter; case 0
        // turns it away.
        case 1:
            if (!e.surnameShown || s.style.line != PrintStyle::Victorian)
                continue;
            te.field = QStringLiteral("surname");
            target = &e.typedSurname;
            *target = pick(2) ? swapTwo(e.surname) : leaveOut(e.surname);
            break;
        case 2:
        case 3: {
            te.field = QStringLiteral("forenames");
            target = &e.typedForenames;
            const int how = pick(4);
            *target = how == 0   ? changeLetter(e.forenames)
                      : how == 1 ? swapTwo(e.forenames)
                      : how == 2 ? leaveOut(e.forenames)
                                 : addOne(e.forenames);
            break;
        }
        case 4: // a forename dropped
            if (!e.forenames.contains(QLatin1Char(' ')))
                continue;
            te.field = QStringLiteral("forenames");
            target = &e.typedForenames;
            *target = e.forenames.section(QLatin1Char(' '), 0, -2);
            break;
        case 5:
            te.field = QStringLiteral("district");
            target = &e.typedDistrict;
            *target =
                pick(2) ? changeLetter(e.district) : (pick(2) ? swapTwo(e.district) : addOne(e.district));
            break;
        case 6:
            // Item 2 of extra is the entry number in both the modern births and the marriage
            // blocks, so one index serves both.
            if (s.style.line == PrintStyle::Modern || blockOfNumbers) {
                te.field = QStringLiteral("entry number");
                target = &e.typedExtra[2];
                *target = changeDigit(e.extra.value(2));
            } else {
                te.field = QStringLiteral("page");
                target = &e.typedPage;
                *target = changeDigit(e.page);
            }
            break;
        case 7:
            // Likewise item 0 is the district number in both.
            if (s.style.line == PrintStyle::Modern || blockOfNumbers) {
                te.field = QStringLiteral("district number");
                target = &e.typedExtra[0];
                *target = changeDigit(e.extra.value(0));
            } else {
                te.field = QStringLiteral("volume");
                target = &e.typedVolume;
                *target = s.style.line == PrintStyle::EarlyCourier ? changeNumeral(e.volume)
                                                                   : changeDigit(e.volume);
            }
            break;
        case 8: {
            if (e.third.isEmpty())
                continue;
            // The third column holds an age on the early Courier page and for deaths; otherwise it
            // is a surname, and the error has to be of the matching kind.
            const bool age = s.style.line == PrintStyle::EarlyCourier || s.event == 'D';
            te.field = age              ? QStringLiteral("age")
                       : s.event == 'M' ? QStringLiteral("spouse's surname")
                                        : QStringLiteral("mother's maiden name");
            target = &e.typedThird;
            *target = age ? changeDigit(e.third) : changeLetter(e.third);
            break;
        }
        // The first entry of a surname in a column is excluded, so the odd spelling falls in the
        // middle of a run.
        case 9: // a surname typed a letter off where the print goes on with the one above
            if (!apart || entries[k - 1].surname != e.surname || e.column != entries[k - 1].column)
                continue;
            e.typedSurname = changeLetter(e.surname);
            te.printed = e.surname;
            te.typed = e.typedSurname;
            te.field = QStringLiteral("surname");
            break;
        case 10: // a wrapping entry's last forename left out, so that the typing no longer wraps
            // Needs a forename to spare, because the last one is what is dropped.
            if (!apart || !e.wrapped || !e.forenames.contains(QLatin1Char(' ')))
                continue;
            e.typedForenames = e.forenames.section(QLatin1Char(' '), 0, -2);
            te.printed = e.forenames;
            te.typed = e.typedForenames;
            te.field = QStringLiteral("forenames");
            break;
        case 11:
        case 12:
            if (!apart)
                continue;
            (pick(2) ? e.leftOut : e.typedTwice) = true;
            te.field = e.leftOut ? QStringLiteral("entry left out") : QStringLiteral("entry typed twice");
            break;
        }
        // A slip of layout is recorded as it stands. It skips the check below, whose purpose is to
        // refuse just such changes to the lines.
        if (!te.field.isEmpty() && !target) {
            used[k] = true;
            typingErrors << te;
            continue;
        }
        if (!target)
            continue;
        // Finds the printed value by the name put into te.field, and anything unlisted is taken
        // from the third column. A new kind of error needs its name here as well, or it would be
        // compared with the wrong text.
        const QString printed = te.field == QLatin1String("surname")           ? e.surname
                                : te.field == QLatin1String("forenames")       ? e.forenames
                                : te.field == QLatin1String("district")        ? e.district
                                : te.field == QLatin1String("page")            ? e.page
                                : te.field == QLatin1String("volume")          ? e.volume
                                : te.field == QLatin1String("entry number")    ? e.extra.value(2)
                                : te.field == QLatin1String("district number") ? e.extra.value(0)
                                                                               : e.third;
        // Nothing changed, or a change that would move the entry's lines: not this one.
        if (*target == printed || !sameWraps(printed, *target) || target->isEmpty()) {
            *target = printed;
            continue;
        }
        // Recorded only now, when the change is known to stand.
        te.printed = printed;
        te.typed = *target;
        used[k] = true;
        typingErrors << te;
    }
}

// Builds the lines of the .SCA file and, on the way, notes in each entry the line it landed on.
// The truth table and the error list read those notes, so this must run before either is written.
QStringList Generator::transcriptionLines() {
    const char *event = s.event == 'B' ? "BIRTHS" : s.event == 'M' ? "MARRIAGES" : "DEATHS";
    QStringList lines;
    lines << QStringLiteral("+INFO,samples@example.org,,SEQ,%1,CP1252").arg(QLatin1String(event));
    lines << QStringLiteral("+S,%1,%2").arg(s.year).arg(QLatin1String(kQuarterTags[s.quarter]));
    // A value with a comma in it is put in quotes, so that it stays one field.
    auto field = [](const QString &f) {
        return f.contains(QLatin1Char(',')) ? QLatin1Char('"') + f + QLatin1Char('"') : f;
    };
    // No page yet, so the first entry transcribed writes a +PAGE line. A further one follows where
    // the entries pass to the next page.
    int page = -1;
    for (Entry &e : entries) {
        if (!transcribed(e))
            continue;
        const int p = e.column / s.style.columnsPerPage;
        if (p != page && p < s.pages.size()) {
            page = p;
            lines << QStringLiteral("+PAGE,%1").arg(s.pages[p]);
        }
        // Surname and forenames come first in every print; the fields after them follow the order
        // of the printed columns.
        QStringList f{field(e.typedSurname), field(e.typedForenames)};
        switch (s.style.line) {
        case PrintStyle::Victorian:
            if (s.style.withAge)
                f << e.typedThird;
            f << field(e.typedDistrict) << e.typedVolume << e.typedPage;
            break;
        case PrintStyle::Typewriter:
            if (!e.third.isEmpty())
                f << field(e.typedThird);
            f << field(e.typedDistrict);
            if (s.style.block == PrintStyle::Block::Marriage1993 ||
                s.style.block == PrintStyle::Block::Marriage1994)
                f << e.typedExtra;
            else
                f << e.typedExtra << e.typedVolume << e.typedPage; // the annual index's month first
            break;
        case PrintStyle::EarlyCourier:
            f << e.typedThird << field(e.typedDistrict) << e.typedVolume << e.typedPage;
            break;
        case PrintStyle::Modern:
            f << field(e.typedThird) << field(e.typedDistrict) << e.typedExtra;
            break;
        }
        // Tested after the page change, so a left-out entry can still open its page.
        if (e.leftOut)
            continue;
        lines << f.join(QLatin1Char(','));
        // Taken right after the line is added, so the size of the list is that line's number
        // counted from 1.
        e.transcriptionLine = lines.size();
        // The copy goes on the very next line; run() finds it by adding 1 to transcriptionLine.
        if (e.typedTwice)
            lines << lines.last();
    }
    return lines;
}

// Draws what is not an entry: the title, page number, column headings and rules of each page. The
// heading positions repeat those of drawEntry and have to move with them.
void Generator::drawPageFurniture(QPainter &p) {
    // One height for the headings of all columns, 1.6 lines above the first entry line; the drop
    // of single columns is not applied.
    const double headingY = lineBottom(0) - pitch * 1.6 - descent;
    // max_element on an empty list would return its end, which must not be read, hence the test
    // for pages with level columns.
    const double lowest =
        columnDrop.isEmpty() ? 0.0 : *std::max_element(columnDrop.begin(), columnDrop.end());
    // The rules run one line past the lowest column but not beyond 95.5% of the page.
    const double rulesEnd = std::min(pageH * 0.955, lineBottom(linesPerColumn - 1) + lowest + pitch);
    for (int page = 0; page < s.pages.size(); ++page) {
        const double left = page * pageW;
        const QString kind = s.event == 'B'   ? QStringLiteral("BIRTHS")
                             : s.event == 'M' ? QStringLiteral("MARRIAGES")
                                              : QStringLiteral("DEATHS");
        // A whole-year index is headed like "BIRTHS 1995", a quarterly one like "BIRTHS REGISTERED
        // IN JULY, AUGUST, AND SEPTEMBER, 1866."
        const QString head = s.style.line == PrintStyle::Modern || s.quarter == 0
                                 ? QStringLiteral("%1 %2").arg(kind).arg(s.year)
                                 : QStringLiteral("%1 REGISTERED IN %2, %3.")
                                       .arg(kind, QLatin1String(kQuarterMonths[s.quarter]))
                                       .arg(s.year);
        QFont title = entryFont;
        title.setBold(true);
        title.setPixelSize(int(entryFont.pixelSize() * 1.4));
        // Shrinks a long title until it takes at most 70% of the page's width. The floor of six
        // pixels makes the loop end on tiny pages.
        while (QFontMetricsF(title).horizontalAdvance(head) > pageW * 0.7 && title.pixelSize() > 6)
            title.setPixelSize(title.pixelSize() - 1);
        p.setFont(title);
        const QFontMetricsF tm(title);
        double y = headingY - pitch * 1.5;
        if (s.style.firstLineDepth > 0.12) {
            // The later pages, and some Victorian ones, stand lower under a larger heading.
            y = pageH * 0.07;
            if (s.style.line == PrintStyle::Victorian) {
                const QString top = QStringLiteral("INDEX of BIRTHS in ENGLAND and WALES.");
                p.drawText(QPointF(left + (pageW - tm.horizontalAdvance(top)) / 2, y), top);
                y += pitch * 2.2;
            }
        }
        p.drawText(QPointF(left + (pageW - tm.horizontalAdvance(head)) / 2, y), head);
        const QString number = QString::number(s.pages[page]);
        // Decided by the page's place in the scan and not by its number: the first page has its
        // number on the right, the second on the left.
        const double nx =
            page % 2 == 0 ? left + pageW * 0.94 - tm.horizontalAdvance(number) : left + pageW * 0.075;
        p.drawText(QPointF(nx, y), number);

        // Column headings and rules.
        QFont small = entryFont;
        // The serif page has smaller italic headings. The fixed-pitch ones keep the size of the
        // entries, so that a heading stands over the cells it belongs to.
        small.setItalic(!s.style.courier);
        if (!s.style.courier)
            small.setPixelSize(int(entryFont.pixelSize() * 0.9));
        p.setFont(small);
        QPen rule(Qt::black);
        // One pixel up to 200 dpi, then wider in proportion: two pixels at 400.
        rule.setWidthF(std::max(1.0, dpi / 200.0));
        p.setPen(rule);
        for (int k = 0; k < s.style.columnsPerPage; ++k) {
            const int column = page * s.style.columnsPerPage + k;
            const double x = columnLeft(column);
            const double w = columnWidth();
            auto at = [&](int charCol, const char *t) {
                p.drawText(QPointF(x + charCol * charW, headingY), QLatin1String(t));
            };
            switch (s.style.line) {
            case PrintStyle::Victorian:
                p.drawText(QPointF(x, headingY), QStringLiteral("Names."));
                if (s.style.withAge)
                    p.drawText(QPointF(x + w * 0.44, headingY), QStringLiteral("Age."));
                p.drawText(QPointF(x + w * 0.52, headingY), QStringLiteral("District."));
                p.drawText(QPointF(x + w * 0.80, headingY), QStringLiteral("Vol. Page."));
                break;
            case PrintStyle::EarlyCourier:
                at(0, "SURNAME");
                at(10, "NAME");
                at(20, "AGE");
                at(24, "DISTRICT");
                at(42, "VOL.");
                at(48, "PAGE");
                break;
            case PrintStyle::Typewriter: {
                at(0, "SURNAME");
                if (s.style.thirdCell > 0)
                    at(s.style.thirdCell, s.event == 'D' ? "AGE" : s.event == 'M' ? "SPOUSE" : "MOTHER");
                at(s.style.districtCell, "DISTRICT");
                using B = PrintStyle::Block;
                // The marriage and dated blocks have more than a volume to name, so each gets its
                // own two headings.
                const int v = blockCell();
                if (s.style.block == B::Marriage1993 || s.style.block == B::Marriage1994) {
                    at(v, "DIST");
                    at(v + 5, "REG");
                } else if (s.style.block == B::DateVolPage) {
                    at(v, "REG");
                    at(v + 6, "VOL");
                } else {
                    at(v, "VOL");
                }
                break;
            }
            case PrintStyle::Modern:
                at(0, "SURNAME/FORENAME(S)");
                at(24, "MOTHER");
                at(34, "DISTRICT");
                at(49, "DIST");
                at(54, "REG");
                at(58, "ENT");
                at(63, "DATE");
                break;
            }
            p.drawLine(QPointF(x, headingY + pitch * 0.35), QPointF(x + w, headingY + pitch * 0.35));
            // Rules stand between columns, so the first column of a page has none; the fixed-pitch
            // prints have no upright rules at all.
            if (k > 0 && !s.style.courier)
                p.drawLine(QPointF(x - pageW * 0.01, headingY - pitch), QPointF(x - pageW * 0.01, rulesEnd));
        }
    }
}

// Prints one entry at the lines layOut gave it. Nothing is measured or moved here: a text that is
// too long would run into its neighbour, so the limits are kept beforehand in generateEntries and
// layOut.
void Generator::drawEntry(QPainter &p, const Entry &e) {
    const double x = columnLeft(e.column);
    const double w = columnWidth();
    // The bottom of the line includes the column's drop; text is drawn from its baseline, which
    // lies one descent higher.
    auto baseline = [&](int line) { return lineBottom(e.column, line) - descent; };
    const QFontMetricsF fm(entryFont);
    // Sets a text so that it ends at xr, measured in the entry font.
    auto right = [&](double xr, double y, const QString &t) {
        p.drawText(QPointF(xr - fm.horizontalAdvance(t), y), t);
    };
    auto at = [&](int charCol, double y, const QString &t) {
        p.drawText(QPointF(x + charCol * charW, y), t);
    };
    const double y = baseline(e.firstLine);
    switch (s.style.line) {
    case PrintStyle::Victorian:
        // Where the surname is left to the entry above, the forenames are indented by 1.3 line
        // heights instead.
        if (e.surnameShown)
            p.drawText(QPointF(x, y), e.surname + QStringLiteral(", ") + e.forenames);
        else
            p.drawText(QPointF(x + 1.3 * pitch, y), e.forenames);
        // The age ends at half the column and the district begins at 0.52. generateEntries keeps
        // the name within 0.40 with an age and 0.48 without, which is what stops the fields from
        // meeting.
        if (s.style.withAge)
            right(x + w * 0.50, y, e.third);
        p.drawText(QPointF(x + w * 0.52, y), e.district);
        p.drawText(QPointF(x + w * 0.80, y), e.volume);
        right(x + w * 0.985, y, e.page);
        break;
    case PrintStyle::EarlyCourier:
        at(0, y, e.surname);
        at(10, y, e.forenames);
        // Flush right before cell 23: "7" goes in cell 22, "64" in 21 and 22, and the district
        // follows at 24.
        at(23 - int(e.third.size()), y, e.third);
        at(24, y, e.district);
        at(42, y, e.volume);
        // The page ends in cell 51, so a three-digit page starts at 49.
        at(52 - int(e.page.size()), y, e.page);
        break;
    case PrintStyle::Typewriter: {
        if (e.headingLine >= 0)
            at(0, baseline(e.headingLine), e.surname);
        QString first = e.forenames, rest;
        // Splits at the same width as nameFits tested, so the two parts printed are the two that
        // were found to fit.
        if (e.wrapped) {
            splitWrap(e.forenames, nameRoom() - 2, &first, &rest);
            at(4, baseline(e.firstLine + 1), rest);
        }
        if (s.style.surnameOwnLine)
            at(2, y, first);
        else
            at(0, y, e.surname + QStringLiteral(", ") + first);
        if (s.style.thirdCell > 0)
            at(s.style.thirdCell, y, e.third);
        at(s.style.districtCell, y, e.district);
        // What follows the district; numbers flush right where they vary in length.
        const int v = blockCell();
        // end is the cell after the last character: "85" with end v + 6 starts at v + 4.
        auto flush = [&](int end, const QString &t) { at(end - int(t.size()), y, t); };
        using B = PrintStyle::Block;
        switch (s.style.block) {
        case B::VolLetterPage6:
            // The volume's letter is set apart by a space, so "9c" is printed "9 c".
            at(v, y, e.volume.left(e.volume.size() - 1) + QLatin1Char(' ') + e.volume.right(1));
            flush(v + 9, e.page);
            break;
        case B::VolPage5:
        case B::VolNumberPage5:
            at(v, y, e.volume);
            flush(v + 7, e.page);
            break;
        case B::VolPage4:
            at(v, y, e.volume);
            flush(v + 6, e.page);
            break;
        case B::DateVolPage:
            at(v, y, e.extra.value(0));
            at(v + 6, y, e.volume);
            flush(v + 14, e.page);
            break;
        case B::Marriage1993:
            at(v, y, e.extra.value(0));
            at(v + 5, y, e.extra.value(1));
            flush(v + 14, e.extra.value(2));
            break;
        case B::Marriage1994:
            at(v, y, e.extra.value(0));
            at(v + 4, y, e.extra.value(1));
            at(v + 8, y, e.extra.value(2));
            at(v + 13, y, e.extra.value(3));
            at(v + 17, y, e.extra.value(4));
            break;
        }
        break;
    }
    case PrintStyle::Modern: {
        if (e.headingLine >= 0) {
            if (s.style.boldSurnames) {
                // The bold font is a copy, put on the painter for the heading alone. The entry
                // font goes back on straight after, because the same painter goes on to draw the
                // other entries.
                QFont bold = entryFont;
                bold.setBold(true);
                p.setFont(bold);
            }
            at(0, baseline(e.headingLine), e.surname);
            p.setFont(entryFont);
        }
        QString first = e.forenames, rest, third = e.third;
        const int thirdWrap = s.style.thirdColWrapLen;
        // The column holds one character less than the limit. With a limit of 9, HETHERINGTON
        // prints as "HETHERIN" with "GTON" below it.
        if (thirdWrap > 0 && third.size() >= thirdWrap) {
            at(24, baseline(e.firstLine + 1), third.mid(thirdWrap - 1));
            third = third.left(thirdWrap - 1);
        }
        if (s.style.cutForenames) {
            // This print cuts by count, even inside a word. With a limit of 21, "Christopher
            // Alexander" keeps twenty characters on its line and puts the final "r" on the next.
            // An entry that wraps only for its mother's surname has shorter forenames and is left
            // alone.
            const int keep = s.style.forenameWrapLen - 1;
            if (keep > 0 && e.wrapped && first.size() > keep) {
                at(4, baseline(e.firstLine + 1), first.mid(keep));
                first = first.left(keep);
            }
        } else if (e.wrapped && e.forenames.size() >= s.style.forenameWrapLen) {
            // The other modern print breaks between words, with up to twenty characters on the
            // first line: "Christopher" above, "Alexander" below. From cell 2 this stops short of
            // the mother's surname at 24.
            const QStringList words = e.forenames.split(QLatin1Char(' '));
            first = words.first();
            int k = 1;
            while (k < words.size() && first.size() + 1 + words[k].size() <= 20)
                first += QLatin1Char(' ') + words[k++];
            rest = words.mid(k).join(QLatin1Char(' '));
            at(4, baseline(e.firstLine + 1), rest);
        }
        at(2, y, first);
        at(24, y, third);
        at(34, y, e.district);
        at(49, y, e.extra.value(0));
        at(54, y, e.extra.value(1));
        // The entry number ends in cell 61, leaving a blank before the date at 63.
        at(62 - int(e.extra.value(2).size()), y, e.extra.value(2));
        at(63, y, e.extra.value(3));
        break;
    }
    }
}

// Draws the pages straight and side by side, then draws that picture through toScan into the scan.
// The truth table maps its points through the same transform, so print and table turn together.
QImage Generator::render() {
    QImage page(int(std::lround(pageW * s.pages.size())), int(std::lround(pageH)), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The braces end this painter before the page is used as a source for the second one.
        QPainter p(&page);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::black);
        drawPageFurniture(p);
        p.setFont(entryFont);
        p.setPen(Qt::black);
        for (const Entry &e : entries)
            drawEntry(p, e);
    }
    // Turns about the middle of the page. The calls apply to a point in reverse order: the centre
    // moves to the origin, the page turns, and the centre moves back.
    QTransform t;
    t.translate(page.width() / 2.0, page.height() / 2.0);
    t.rotate(s.skewDegrees);
    t.translate(-page.width() / 2.0, -page.height() / 2.0);
    toScan = t;
    QSize size = page.size();
    // A part of a page or a border changes both the size of the scan and the place of the page in
    // it, so frameScan has to run before the scan image is made.
    if (s.part != 1 || s.border > 0) {
        frameScan(page.size());
        size = scanSize;
    }
    QImage skewed(size, QImage::Format_RGB32);
    // What the turned page leaves uncovered at the corners stays white, like paper.
    skewed.fill(Qt::white);
    QPainter p(&skewed);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(toScan);
    p.drawImage(0, 0, page);
    return skewed;
}

// The rows of the turned page that a scan of part of it shows, each cut a line or two past the
// middle of the columns' print so that the parts overlap; and the scanner's dark frame, wider on
// one side than the other, around a page whose edge is not quite straight.
void Generator::frameScan(const QSize &page) {
    double y0 = 0, y1 = page.height();
    // The tens give the number of parts and the units the part shown: 32 is the second of three. A
    // part of 1 gives no parts and keeps the whole height.
    const int parts = s.part / 10, k = s.part % 10;
    if (parts >= 2 && k >= 1 && k <= parts) {
        // The foot of the lowest filled column. The parts divide the height of the print and not
        // that of the page, so a short page is still cut through its entries.
        double bottom = 0;
        for (int c = 0; c < columns; ++c)
            bottom = std::max(bottom, lineBottom(c, capacity(c) - 1));
        const double top = lineBottom(0) - pitch;
        const double span = (bottom - top) / parts;
        // Each cut goes 0.3 to 2.5 lines beyond the dividing line. The first part keeps the page's
        // top edge and the last its bottom edge.
        if (k > 1)
            y0 = top + (k - 1) * span - pitch * (0.3 + 2.2 * rng.generateDouble());
        if (k < parts)
            y1 = top + k * span + pitch * (0.3 + 2.2 * rng.generateDouble());
    }
    double left = 0, right = 0, above = 0, below = 0;
    if (s.border > 0) {
        // The border is a share of one page's width and stands for the mean of two opposite sides.
        // At 200 dpi 0.05 gives 82.7 pixels: the left side gets about 50 to 116 and the right the
        // rest of 165.4, so the total width does not depend on the draw.
        const double b = s.border * pageW;
        left = b * (0.6 + 0.8 * rng.generateDouble());
        right = 2 * b - left;
        above = b * (0.6 + 0.8 * rng.generateDouble());
        below = 2 * b - above;
        // Only the edges of the page that the scan reaches are framed.
        if (y0 > 0)
            above = 0;
        if (y1 < page.height())
            below = 0;
    }
    // The shift comes after the turn and is rounded to whole pixels. Taking away y0 brings the
    // first row shown to the top of the scan.
    toScan = toScan * QTransform::fromTranslate(std::round(left), std::round(above - y0));
    scanSize =
        QSize(int(std::lround(page.width() + left + right)), int(std::lround(y1 - y0 + above + below)));
    // Without a border there is no mask, and finish() treats the whole scan as paper.
    if (s.border <= 0)
        return;

    // The page's outline, nicked and frayed by a pixel or two at this resolution.
    const double scale = dpi / 150.0, step = std::max(3.0, dpi / 30.0);
    QPolygonF outline;
    // Declared outside walk so that it carries on from one side to the next and the edge does not
    // jump at the corners.
    double inward = scale;
    // Goes along one side in short steps. The distance inward wanders between 0 and three times
    // the scale, and about one point in a hundred gets a deeper nick. The third argument is the
    // direction into the page.
    auto walk = [&](QPointF from, QPointF to, QPointF in) {
        const double length = QLineF(from, to).length();
        for (double d = 0; d < length; d += step) {
            inward = std::clamp(inward + (rng.generateDouble() - 0.5) * scale, 0.0, 3.0 * scale);
            const double nick = chance(0.01) ? scale * (2 + 4 * rng.generateDouble()) : 0.0;
            outline << from + (to - from) * (d / length) + in * (inward + nick);
        }
    };
    const double w = page.width(), h = page.height();
    // The four sides in turn, each starting where the last one ended, so the points form one
    // closed outline.
    walk({0, 0}, {w, 0}, {0, 1});
    walk({w, 0}, {w, h}, {-1, 0});
    walk({w, h}, {0, h}, {0, -1});
    walk({0, h}, {0, 0}, {1, 0});
    // Drawn in scan coordinates with softened edges. finish() reads the grey steps as shares of
    // paper and so blends the page into the frame.
    paperMask = QImage(scanSize, QImage::Format_RGB32);
    paperMask.fill(Qt::black);
    QPainter p(&paperMask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(toScan.map(outline));
}

// Paper, ink, mottling, grain, specks and the shadow of the page edge (and of the fold of a book);
// where asked, paper and ink of other shades, the spine's shadow and the scanner's frame.
QImage Generator::finish(const QImage &ink) {
    // Needs toScan and paperMask as render() left them.
    const int w = ink.width(), h = ink.height();
    const bool quiet = s.format != Format::Jpeg; // lossless formats: less grain, so the files stay small
    const int grid = std::max(16, dpi / 3);
    // Two more than the whole cells: the blend below reads the point to the right and the one
    // below, also for the last, partly filled cell.
    const int gw = w / grid + 2, gh = h / grid + 2;
    QList<float> mottle(gw * gh);
    for (float &m : mottle)
        m = float(rng.generateDouble() * 8.0 - 4.0);
    // The spread of the grain in grey levels.
    const double sigma = (quiet ? 1.2 : 3.0) * s.grain;
    QImage out(w, h, QImage::Format_Grayscale8);
    const bool framed = !paperMask.isNull();
    // Where the two pages meet, as an x in the scan. A single page gets a value so far outside
    // that no pixel comes near it; a cut or framed scan has its fold away from the middle, so the
    // point is mapped.
    const double foldX = s.pages.size() <= 1      ? -1e9
                         : s.part == 1 && !framed ? w / 2.0
                                                  : toScan.map(QPointF(pageW, pageH / 2)).x();
    // An ellipse: centre, half-width, half-height, and how much of the paper's brightness is lost
    // at the centre, here 12% to 27%.
    struct Stain {
        double x, y, rx, ry, depth;
    };
    QList<Stain> stains;
    // The items of a braced list are evaluated from left to right, so the draws have a fixed
    // order.
    for (int i = 0; i < s.stains; ++i)
        stains << Stain{rng.generateDouble() * w, rng.generateDouble() * h,
                        w * (0.03 + 0.08 * rng.generateDouble()), h * (0.02 + 0.05 * rng.generateDouble()),
                        0.12 + 0.15 * rng.generateDouble()};
    // The spine's shadow follows the page's edge, a little wider in some places than in others.
    const bool spine = s.foldShadow != Sample::Side::None;
    // The way back from scan to page, so that the spine's shadow can be measured from the turned
    // edge of the page.
    const QTransform toPage = toScan.inverted();
    const double spineWidth = s.foldShadowWidth * pageW * s.pages.size();
    // Drawn only where there is a spine shadow, and the frame's level below only where there is a
    // frame, so that other pages do not spend draws on them.
    const double wobble = spine ? 0.15 * rng.generateDouble() : 0.0,
                 phase = spine ? 6.3 * rng.generateDouble() : 0.0;
    const double frameLevel = 14 + 16 * (framed ? rng.generateDouble() : 0.0);
    // The print's coverage of each pixel, blurred as a worn or out-of-focus scan shows it.
    std::vector<float> cover(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(ink.constScanLine(y));
        for (int x = 0; x < w; ++x)
            cover[size_t(y) * w + x] = (255 - qRed(src[x])) / 255.0f;
    }
    if (s.blurRadius > 0) {
        // The blur averages along the rows and then down the columns. A radius of 1 takes three
        // pixels each way, which amounts to the mean of a block of nine.
        const int r = s.blurRadius;
        std::vector<float> line(size_t(std::max(w, h)));
        for (int y = 0; y < h; ++y) {
            float *row = &cover[size_t(y) * w];
            // Each row is averaged from a copy, because the result is written back over it. At the
            // edges the last pixel is repeated.
            std::copy(row, row + w, line.begin());
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                for (int k = -r; k <= r; ++k)
                    sum += line[size_t(std::clamp(x + k, 0, w - 1))];
                row[x] = sum / (2 * r + 1);
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[size_t(y)] = cover[size_t(y) * w + x];
            for (int y = 0; y < h; ++y) {
                float sum = 0;
                for (int k = -r; k <= r; ++k)
                    sum += line[size_t(std::clamp(y + k, 0, h - 1))];
                cover[size_t(y) * w + x] = sum / (2 * r + 1);
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        const float *src = &cover[size_t(y) * w];
        const QRgb *paperRow = framed ? reinterpret_cast<const QRgb *>(paperMask.constScanLine(y)) : nullptr;
        uchar *dst = out.scanLine(y);
        const double gy = double(y) / grid;
        const int iy = int(gy);
        const double fy = gy - iy;
        // The width of the shadow swells and shrinks once over the height of the scan, by the
        // share in wobble.
        const double spineHere = spineWidth * (1.0 + wobble * std::sin(6.2832 * y / h + phase));
        for (int x = 0; x < w; ++x) {
            const double gx = double(x) / grid;
            const int ix = int(gx);
            const double fx = gx - ix;
            // The mottle between four grid points, weighted by nearness, so the paper changes tone
            // smoothly and shows no squares.
            const double m =
                (mottle[iy * gw + ix] * (1 - fx) + mottle[iy * gw + ix + 1] * fx) * (1 - fy) +
                (mottle[(iy + 1) * gw + ix] * (1 - fx) + mottle[(iy + 1) * gw + ix + 1] * fx) * fy;
            double paper = s.paperLevel + m;
            if (!framed) {
                // Runs from 0 at the right-hand edge to 1 at 1.2% of the width further in; the
                // paper falls to 55% at the very edge. A framed scan has a dark border there
                // instead.
                const double edge = (w - 1 - x) / (w * 0.012); // shadow along the right-hand edge
                if (edge < 1.0)
                    paper *= 0.55 + 0.45 * edge;
            }
            // Within 1% of the width on either side of the fold the paper darkens, down to 70% at
            // the fold itself.
            const double fold = std::abs(x - foldX) / (w * 0.01);
            if (fold < 1.0)
                paper *= 0.7 + 0.3 * fold;
            // With inkShare set the ink follows the paper's own level, which gives faint print on
            // grey paper; otherwise it is a fixed dark grey.
            double shade = 1.0, inkLevel = s.inkShare > 0 ? s.inkShare * paper : 38.0;
            if (spine) {
                // The page x of this pixel, written out from the matrix because the y is not
                // needed.
                const double px = toPage.m11() * x + toPage.m21() * y + toPage.dx();
                // The distance from the shadowed edge, in widths of the shadow: 0 at the edge and
                // 1 where it ends. Pixels outside the page come out below 0 and are held at 0
                // further down.
                const double d =
                    (s.foldShadow == Sample::Side::Left ? px : pageW * s.pages.size() - px) / spineHere;
                if (d < 1.0) {
                    // With a depth of 0.7 the brightness at the edge is 0.3. It rises back to 1 at
                    // the end of the shadow.
                    shade = 1.0 - s.foldShadowDepth * std::pow(1.0 - std::max(0.0, d), 1.2);
                    paper *= shade;
                    // The ink darkens along with the paper, so the print keeps its proportion to
                    // the ground even deep in the shadow.
                    inkLevel *= shade;
                }
            }
            // Strongest at the centre and fading to nothing at the rim. Stains change the paper
            // alone; full ink keeps its level.
            for (const Stain &st : stains) {
                const double dx = (x - st.x) / st.rx, dy = (y - st.y) / st.ry;
                const double d2 = dx * dx + dy * dy;
                if (d2 < 1.0)
                    paper *= 1.0 - st.depth * (1.0 - d2);
            }
            const double a = src[x];
            double v = paper * (1 - a) + inkLevel * a;
            if (paperRow) {
                // On the paper's frayed edge page and frame are mixed in the proportion of the
                // mask.
                const double onPage = qRed(paperRow[x]) / 255.0;
                v = v * onPage + (frameLevel + m) * (1 - onPage);
            }
            const quint32 r = rng.generate();
            // Three random bytes added up have a mean of 382.5, and a third of their sum spreads
            // by about 42.7. Dividing by that leaves near-normal noise with a spread of sigma from
            // a single draw.
            v += ((r & 0xff) + ((r >> 8) & 0xff) + ((r >> 16) & 0xff) - 382.5) / 3.0 * sigma / 42.7;
            // The top byte is zero once in 256 times, and only then is a second number drawn;
            // together that makes about six specks in 65536 pixels.
            if ((r >> 24) == 0 && (rng.generate() & 0xff) < 6)
                v -= 90; // a speck of dust
            // Steps of three leave at most 86 greys, so the lossless formats find more repeats to
            // pack.
            if (quiet)
                v = std::round(v / 3.0) * 3.0;
            dst[x] = uchar(std::clamp(int(std::lround(v)), 0, 255));
        }
    }
    // Images store dots per metre and an inch is 0.0254 m: 150 dpi becomes 5906.
    const int dpm = int(std::lround(dpi / 0.0254));
    out.setDotsPerMeterX(dpm);
    out.setDotsPerMeterY(dpm);
    return out;
}

// GIF goes through the writer in this namespace, because Qt's image writer has no GIF output. On
// failure error is set, so it must point to a string.
bool Generator::writeImage(const QImage &grey, const QString &path, QString *error) {
    if (s.format == Format::Gif) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || !writeGreyGif(grey, &f)) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
        return true;
    }
    // The format is named outright and does not hang on the file's ending.
    QImageWriter w(path, s.format == Format::Jpeg ? "jpeg" : "tiff");
    if (s.format == Format::Jpeg)
        w.setQuality(82);
    else
        w.setCompression(1); // LZW
    if (!w.write(grey)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, w.errorString());
        return false;
    }
    return true;
}

// Sets the geometry first and the type second, since everything after them measures by both. It
// stops at the first file that cannot be written; files already written stay, and result is left
// untouched except perhaps for errorsPath.
bool Generator::run(const QString &outDir, Result *result, QString *error) {
    // The sample's own resolution wins over the one in the options.
    dpi = s.dpi > 0 ? s.dpi : o.dpi;
    // A4 in inches: 1654 by about 2338 pixels at 200 dpi.
    pageW = 8.27 * dpi;
    pageH = 11.69 * dpi;
    pitch = s.style.pitchPt / 72.0 * dpi;
    columns = s.style.columnsPerPage * int(s.pages.size());
    const int stagger = int(std::ceil(s.style.columnStagger));
    // Lines may reach down to 95% of the page. At 200 dpi, a pitch of 25 pixels and a first line
    // at 0.07 this is (2221 - 164) / 25 = 82, plus the first line itself, 83. Whole lines are
    // taken off for the stagger, so that the lowest column still ends in time.
    const int fullLines = int((pageH * 0.95 - lineBottom(0)) / pitch) + 1 - stagger;
    linesPerColumn = o.small ? std::min(fullLines, s.smallLinesPerColumn) : fullLines;
    // Each column drops by a random part of the stagger. With level columns no draw is made and
    // the list stays empty.
    for (int c = 0; c < columns && stagger > 0; ++c)
        columnDrop << s.style.columnStagger * pitch * rng.generateDouble();

    if (s.style.courier) {
        const QString face =
            s.style.typeFace.isEmpty() ? QStringLiteral("Liberation Mono") : s.style.typeFace;
        entryFont = QFont(face);
        // The fallbacks keep the page fixed-pitch where the wanted face is not installed.
        entryFont.setFamilies({face, QStringLiteral("Liberation Mono"), QStringLiteral("Courier New")});
        entryFont.setStyleHint(QFont::TypeWriter);
        entryFont.setBold(s.style.boldFace);
        if (s.style.stretch != 100)
            entryFont.setStretch(s.style.stretch);
        // The cells a column must hold: the modern line ends with a date in cells 63 to 66, the
        // early one with the page in cell 51, and the typewriter line at endCell(). Each count has
        // a little to spare.
        const int chars = s.style.line == PrintStyle::Modern       ? 68
                          : s.style.line == PrintStyle::Typewriter ? endCell() + 1
                                                                   : 53;
        // The cell is the narrower of what suits the line height and what the column allows; 0.6
        // converts between cell width and type size. A pitch of 30 pixels gives a cell of 15.3 and
        // so a type of 25 pixels, if the column is wide enough.
        const double cw = std::min(0.6 * 0.85 * pitch, columnWidth() / chars);
        entryFont.setPixelSize(std::max(6, int(cw / 0.6)));
    } else {
        entryFont = QFont(QStringLiteral("Liberation Serif"));
        entryFont.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman")});
        entryFont.setStyleHint(QFont::Serif);
        entryFont.setPixelSize(std::max(6, int(pitch * 0.82)));
    }
    // Measured from the finished font. charW thus holds the width the face really has, whatever
    // the 0.6 above assumed.
    const QFontMetricsF fm(entryFont);
    descent = fm.descent();
    charW = fm.horizontalAdvance(QLatin1Char('M'));

    // One entry for each line and twenty to spare; headings, gaps and second lines only lower the
    // number that fits.
    generateEntries(columns * linesPerColumn + 20);
    // The order of these steps is fixed: layout settles the printed text, the faults copy it into
    // the typed fields, the errors alter those, and the transcription then reads them. The drawing
    // comes last because a fault may change the print.
    layOut();
    applyFaults();
    putTypingErrors();
    const QStringList lines = transcriptionLines();

    // render() runs first, as the argument, and sets the transform and the mask that finish()
    // reads.
    const QImage grey = finish(render());

    QDir().mkpath(outDir);
    const QString base = QDir(outDir).filePath(s.base);
    const QString scan = base + QLatin1Char('.') + extensionOf(s.format);
    if (!writeImage(grey, scan, error))
        return false;

    QFile sca(base + QStringLiteral(".SCA"));
    QStringEncoder enc("windows-1252");
    if (!sca.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1").arg(sca.fileName());
        return false;
    }
    // Opened without text mode, so the line ends written here reach the file as they are.
    sca.write(enc.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    sca.close();

    QFile truth(base + QStringLiteral(".truth"));
    if (!truth.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot write %1").arg(truth.fileName());
        return false;
    }
    QByteArray t;
    t += "# entry\tline\tcolumn\tx_px\ty_px\tpitch_px -- entry number; its line in the transcription; "
         "column 1..6 of those the transcription covers; left edge of the column's printed text; bottom "
         "of the entry's last printed line (below its descenders: where the top of the record box "
         "belongs); baseline-to-baseline line pitch. Pixels of the image, origin at its top-left corner, "
         "after the skew. Only the entries the scan shows whole.\n";
    t += "image_width\t" + QByteArray::number(grey.width()) + "\n";
    t += "image_height\t" + QByteArray::number(grey.height()) + "\n";
    t += "dpi\t" + QByteArray::number(dpi) + "\n";
    t += "skew_degrees\t" + QByteArray::number(s.skewDegrees, 'f', 2) + "\n";
    if (!s.kind.isEmpty())
        t += "kind\t" + s.kind.toUtf8() + "\n";
    // The height between two baselines after the turn, which is slightly less than the pitch; at
    // skews of a degree or less the difference is tiny.
    const double pitchPx = pitch * std::cos(s.skewDegrees * M_PI / 180.0);
    // Only the entries the transcription holds and the scan shows whole; numbered as transcribed.
    int transcribedEntries = 0, shown = 0;
    for (const Entry &e : entries) {
        if (!transcribed(e) || e.leftOut)
            continue;
        // An entry typed twice: its copy stands where the print has the entry.
        for (int copy = 0; copy < (e.typedTwice ? 2 : 1); ++copy) {
            // Counted before the test for being shown, so the numbers in the table are those of
            // the transcription and skip the entries that the scan cuts off.
            ++transcribedEntries;
            if (!shownWhole(e))
                continue;
            ++shown;
            // The left end of the last line's bottom, carried into the scan by the transform that
            // drew it.
            const QPointF at = toScan.map(QPointF(columnLeft(e.column), lineBottom(e.column, e.lastLine)));
            t += QByteArray::number(transcribedEntries) + '\t' +
                 QByteArray::number(e.transcriptionLine + copy) + '\t' +
                 QByteArray::number(truthColumn(e) + 1) + '\t' + QByteArray::number(at.x(), 'f', 1) + '\t' +
                 QByteArray::number(at.y(), 'f', 1) + '\t' + QByteArray::number(pitchPx, 'f', 2) + '\n';
        }
    }
    truth.write(t);
    truth.close();

    if (s.typingErrorsPer100 > 0) {
        QFile errors(base + QStringLiteral(".errors"));
        if (!errors.open(QIODevice::WriteOnly | QIODevice::Text)) {
            *error = QStringLiteral("cannot write %1").arg(errors.fileName());
            return false;
        }
        QByteArray e =
            "# line\tfield\tprinted\ttyped -- the typing errors put into the transcription: the "
            "entry's line in the transcription, the field, what the page prints and what was typed.\n";
        for (const PutError &te : typingErrors) {
            const Entry &en = entries[te.entry];
            if (!transcribed(en))
                continue;
            // An entry left out: the line of the one typed in its place.
            int line = en.transcriptionLine;
            // Looks ahead for the next entry that has a line. If none follows, the line stays 0.
            for (int k = te.entry + 1; en.leftOut && k < entries.size() && line == 0; ++k)
                line = entries[k].leftOut ? 0 : entries[k].transcriptionLine;
            e += QByteArray::number(line) + '\t' + te.field.toUtf8() + '\t' + te.printed.toUtf8() + '\t' +
                 te.typed.toUtf8() + '\n';
        }
        errors.write(e);
        if (result)
            result->errorsPath = errors.fileName();
    }

    // Callers who need only the files may pass no result.
    if (result) {
        result->scanPath = scan;
        result->transcriptionPath = sca.fileName();
        result->truthPath = truth.fileName();
        result->entries = transcribedEntries;
        result->shown = shown;
        result->imageSize = grey.size();
    }
    return true;
}

// Minimal LZW for the GIF writer: 8-bit codes, variable code width up to 12 bits.
class GifLzw {
public:
    // Appends to the caller's array, which must outlive this object.
    explicit GifLzw(QByteArray *out) : out(out) {}
    // Packs codes lowest bit first. The opening code 256 in nine bits gives a zero byte and leaves
    // a single 1 waiting. At most seven bits wait between calls, so with twelve more the 32-bit
    // store cannot overflow.
    void put(int code) {
        bits |= quint32(code) << nbits;
        nbits += width;
        while (nbits >= 8) {
            block.append(char(bits & 0xff));
            bits >>= 8;
            nbits -= 8;
            // A block's length is stored in one byte, so it is sent off when it holds 255.
            if (block.size() == 255)
                flushBlock();
        }
    }
    // To be called once, after the last code. It pads the final byte with zeros, sends what is
    // left and adds the empty block that closes the data.
    void finish() {
        if (nbits > 0)
            block.append(char(bits & 0xff));
        bits = 0;
        nbits = 0;
        flushBlock();
        out->append(char(0));
    }
    // Open to the caller, who raises and resets it in step with the dictionary; put() just uses
    // the present value.
    int width = 9;

private:
    void flushBlock() {
        // An empty block would end the data early, so nothing is written for one.
        if (block.isEmpty())
            return;
        out->append(char(block.size()));
        out->append(block);
        block.clear();
    }
    QByteArray *out;
    QByteArray block;
    quint32 bits = 0;
    int nbits = 0;
};

} // namespace

// Without the dot, which run() adds. A value outside the enum gives an empty string.
QString extensionOf(Format format) {
    switch (format) {
    case Format::Jpeg:
        return QStringLiteral("jpg");
    case Format::Tiff:
        return QStringLiteral("tif");
    case Format::Gif:
        return QStringLiteral("gif");
    }
    return QString();
}

// Builds the whole file in memory and writes it in one go. It returns false for an empty image,
// for a side too long for the format's 16-bit sizes, and when the device takes fewer bytes than
// offered.
bool writeGreyGif(const QImage &image, QIODevice *device) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width(), h = grey.height();
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535)
        return false;
    QByteArray out;
    // Low byte first, as GIF stores its numbers.
    auto u16 = [&out](int v) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    };
    out.append("GIF89a", 6);
    u16(w);
    u16(h);
    out.append(char(0xf7)); // global colour table of 256 entries
    out.append(char(0));
    out.append(char(0));
    // Entry i of the colour table is the grey i, so pixel values serve as colour numbers without
    // translation.
    for (int i = 0; i < 256; ++i)
        out.append(3, char(i));
    out.append(char(0x2c));
    u16(0);
    u16(0);
    u16(w);
    u16(h);
    out.append(char(0));
    out.append(char(8)); // minimum code size

    // Codes 0 to 255 are the greys, 256 clears the dictionary and 257 ends the data, so the first
    // free code is 258.
    const int clearCode = 256;
    GifLzw lzw(&out);
    // Maps a known string and the pixel after it to the code of the longer string. The string's
    // code is below 4096, so it fits above the pixel's eight bits without clashes.
    QHash<quint32, int> dict;
    int next = clearCode + 2;
    lzw.put(clearCode);
    // The code of the string matched so far; -1 only until the first pixel is read. Matches run on
    // across the ends of rows.
    int prefix = -1;
    for (int y = 0; y < h; ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const int c = row[x];
            if (prefix < 0) {
                prefix = c;
                continue;
            }
            const quint32 key = (quint32(prefix) << 8) | quint32(c);
            const auto it = dict.constFind(key);
            // The longer string is known already, so nothing is written yet and the match goes on.
            if (it != dict.constEnd()) {
                prefix = it.value();
                continue;
            }
            lzw.put(prefix);
            if (next < 4096) {
                // Code 512 is the first that nine bits cannot hold, so the width goes to ten as
                // 512 is given out and before it can be written. A decoder widens at the same
                // point; a step earlier or later would garble the rest.
                if (next == (1 << lzw.width) && lzw.width < 12)
                    ++lzw.width;
                dict.insert(key, next++);
            }
            // The dictionary is full. The clear code must still go out at the old width; only then
            // are the dictionary and the width set back to the start.
            if (next == 4096) {
                lzw.put(clearCode);
                dict.clear();
                next = clearCode + 2;
                lzw.width = 9;
            }
            // The pixel that broke the match begins the next one.
            prefix = c;
        }
    }
    // The last match has not been written, as the loop writes only when a match breaks.
    if (prefix >= 0)
        lzw.put(prefix);
    lzw.put(clearCode + 1);
    lzw.finish();
    out.append(char(0x3b));
    return device->write(out) == out.size();
}

namespace {

// Sets the fields the samples have in common. The others, such as the cells, the block and the
// type face, keep the defaults of PrintStyle until the caller sets them.
PrintStyle printStyle(PrintStyle::Line line, int columns, bool courier, double pitchPt, double firstLineDepth,
                      bool surnameOwnLine, bool gapEvery10, int forenameWrapLen) {
    PrintStyle p;
    p.line = line;
    p.columnsPerPage = columns;
    p.courier = courier;
    p.pitchPt = pitchPt;
    p.firstLineDepth = firstLineDepth;
    p.surnameOwnLine = surnameOwnLine;
    p.gapEvery10 = gapEvery10;
    p.forenameWrapLen = forenameWrapLen;
    return p;
}

} // namespace

// Four pages, one for each main look and one with two pages to a scan, using the three image
// formats between them. variedSamples picks from this list by position and sampleNamed by base, so
// order and names both matter.
QList<Sample> standardSamples() {
    QList<Sample> list;
    {
        Sample s;
        s.base = QStringLiteral("1866B3-0244");
        s.format = Format::Jpeg;
        s.year = 1866;
        s.event = 'B';
        s.quarter = 3;
        s.pages = {244};
        s.style = printStyle(PrintStyle::Victorian, 3, false, 9.0, 0.07, false, false, 0);
        s.seed = 1866;
        s.skewDegrees = 0.3;
        s.smallLinesPerColumn = 22;
        // With the "?" below, this plants two faults: a surname out of order past the middle of
        // the page and a doubtful letter a third of the way down.
        s.faultOutOfOrder = true;
        s.faultQuery = QStringLiteral("?");
        list << s;
    }
    {
        Sample s;
        s.base = QStringLiteral("1840D1-0031");
        s.format = Format::Tiff;
        s.year = 1840;
        s.event = 'D';
        s.quarter = 1;
        s.pages = {31};
        s.style = printStyle(PrintStyle::EarlyCourier, 1, true, 14.0, 0.07, false, false, 0);
        s.seed = 1840;
        s.skewDegrees = -0.25;
        s.smallLinesPerColumn = 26;
        s.faultAge110 = true;
        list << s;
    }
    {
        Sample s;
        s.base = QStringLiteral("1995B-0123");
        s.format = Format::Gif;
        s.year = 1995;
        s.event = 'B';
        s.quarter = 0;
        s.pages = {123};
        // Two columns of fixed-pitch type that starts low on the page, surnames on lines of their
        // own, a gap every ten, and forenames of 21 characters or more continued below.
        s.style = printStyle(PrintStyle::Modern, 2, true, 10.0, 0.16, true, true, 21);
        s.seed = 1995;
        s.skewDegrees = 0.4;
        s.smallLinesPerColumn = 40;
        list << s;
    }
    {
        Sample s;
        s.base = QStringLiteral("1870B1-0005");
        s.format = Format::Jpeg;
        s.year = 1870;
        s.event = 'B';
        s.quarter = 1;
        // Two pages side by side, so the scan has six columns and the transcription two +PAGE
        // lines.
        s.pages = {5, 6};
        s.style = printStyle(PrintStyle::Victorian, 3, false, 9.0, 0.17, false, false, 0);
        s.seed = 1870;
        s.skewDegrees = -0.3;
        s.smallLinesPerColumn = 16;
        s.faultOutOfOrder = true;
        // Not a "?", so applyFaults types it in place of a district.
        s.faultQuery = QStringLiteral("[...]");
        list << s;
    }
    return list;
}

namespace {

// The fixed-pitch print from the September quarter of 1910 as the tool knows it: two columns; the
// third column (mother's maiden name from the September quarter of 1911, spouse's surname from
// 1912, ages throughout for deaths) and the district at cells that moved with the years; volume
// and page set in five ways, then the marriage blocks of 1993 and of 1994 on; surnames on lines of
// their own from the June quarter of 1963, a gap every ten from the June quarter of 1964, long
// forenames continued on a second line from 1966.
PrintStyle typewriterStyle(char event, int year, int quarter) {
    // Year and quarter in one number that sorts by time: the September quarter of 1963 is 19633. A
    // whole-year index has quarter 0 and sorts before the quarters of its year.
    const int key = year * 10 + quarter;
    using B = PrintStyle::Block;
    const bool late = event == 'M' && year >= 1993;
    PrintStyle p = printStyle(PrintStyle::Typewriter, 2, true, 9.5,
                              event == 'M' && year >= 1994 ? 0.16 : 0.07, key >= 19632, key >= 19642, 0);
    // Births before the September quarter of 1911 and the other events before 1912. Births and
    // marriages of this time have no third column, while deaths have a narrower name field.
    const bool early = event == 'B' ? key < 19113 : key < 19121;
    // Tested first, because the branch for 1984 onwards would also match these years.
    if (event == 'M' && year >= 1994) {
        p.thirdCell = 19;
        p.districtCell = 29;
    } else if (year >= 1984) {
        p.thirdCell = 34;
        p.districtCell = 46;
    } else if (event == 'D') {
        p.thirdCell = early ? 26 : 31;
        p.districtCell = early ? 32 : 37;
    } else if (early) {
        // thirdCell is left alone here; nameRoom() and generateEntries treat a value above 0 as a
        // sign that the column exists.
        p.districtCell = 32;
    } else {
        p.thirdCell = event == 'M' ? 25 : key >= 19632 ? 24 : 26;
        p.districtCell = 36;
    }
    // Read from the latest period to the earliest. Each test relies on those before it having
    // failed, so the order must be kept: 19632 passes down to VolPage5.
    p.block = late           ? (year == 1993 ? B::Marriage1993 : B::Marriage1994)
              : year >= 1984 ? B::DateVolPage
              : key >= 19742 ? B::VolNumberPage5
              : key >= 19661 ? B::VolPage4
              : key >= 19631 ? B::VolPage5
                             : B::VolLetterPage6;
    // Marriages wrap at 14 only until the June quarter of 1974; after that 0 turns wrapping off
    // for them.
    if (key >= 19661)
        p.forenameWrapLen = event == 'B'   ? (key >= 19742 ? 20 : 22)
                            : event == 'D' ? 20
                            : key >= 19742 ? 0
                                           : 14;
    // Puts back a limit for the marriages from 1994 on, which the lines above have just set to 0,
    // so it has to come after them.
    if (event == 'M' && year >= 1994)
        p.forenameWrapLen = 21;
    return p;
}

// base must agree with the other arguments, as nothing checks it: only the page number is read
// from it, "1911B1-0101" giving 101.
Sample periodSample(const char *base, char event, int year, int quarter, Format format) {
    Sample s;
    s.base = QString::fromLatin1(base);
    s.format = format;
    s.year = year;
    s.event = event;
    s.quarter = quarter;
    s.pages = {QString::fromLatin1(base).section(QLatin1Char('-'), 1).toInt()};
    s.style = typewriterStyle(event, year, quarter);
    // Mixes in the event's letter, so that births and deaths of one quarter do not get the same
    // page of names.
    s.seed = quint32(year * 10 + quarter) * 7u + quint32(event);
    s.skewDegrees = 0.25;
    s.smallLinesPerColumn = 30;
    return s;
}

} // namespace

// Covers each typewriter block at least once, and dates on either side of the changes in
// typewriterStyle. The list ends with a Victorian page of deaths, which has to be set up by hand
// because periodSample makes typewriter pages only.
QList<Sample> periodSamples() {
    QList<Sample> list;
    list << periodSample("1911B1-0101", 'B', 1911, 1, Format::Jpeg)
         << periodSample("1925B2-0202", 'B', 1925, 2, Format::Tiff)
         << periodSample("1911D2-0303", 'D', 1911, 2, Format::Gif)
         << periodSample("1938D3-0404", 'D', 1938, 3, Format::Jpeg)
         << periodSample("1930M4-0505", 'M', 1930, 4, Format::Tiff)
         << periodSample("1963B3-0606", 'B', 1963, 3, Format::Jpeg)
         << periodSample("1965D2-0707", 'D', 1965, 2, Format::Gif)
         << periodSample("1968B2-0808", 'B', 1968, 2, Format::Jpeg)
         << periodSample("1970M1-0909", 'M', 1970, 1, Format::Tiff)
         << periodSample("1980B3-1010", 'B', 1980, 3, Format::Jpeg)
         << periodSample("1988B-1111", 'B', 1988, 0, Format::Gif)
         << periodSample("1990D-1212", 'D', 1990, 0, Format::Jpeg)
         << periodSample("1993M-1313", 'M', 1993, 0, Format::Tiff)
         << periodSample("1996M-1414", 'M', 1996, 0, Format::Jpeg);
    // The deaths of the serif period, with the age between name and district.
    Sample d;
    d.base = QStringLiteral("1885D3-1515");
    d.format = Format::Jpeg;
    d.year = 1885;
    d.event = 'D';
    d.quarter = 3;
    d.pages = {1515};
    d.style = printStyle(PrintStyle::Victorian, 3, false, 9.0, 0.07, false, false, 0);
    // Turns on the age column, which also lowers the room for the name from 0.48 to 0.40 of the
    // column.
    d.style.withAge = true;
    d.seed = 1885;
    d.skewDegrees = -0.2;
    d.smallLinesPerColumn = 22;
    list << d;
    return list;
}

// Repeats the standard pages in turn with other seeds, skews, lengths and wear. The generator
// starts from a fixed seed, so a longer list begins with the same samples as a shorter one. base
// is not changed, so samples four apart share a name and need separate folders.
QList<Sample> variedSamples(int n) {
    const QList<Sample> standard = standardSamples();
    QList<Sample> list;
    QRandomGenerator rng(2026);
    for (int i = 0; i < n; ++i) {
        Sample s = standard[i % standard.size()];
        s.seed = 1000u + quint32(i) * 7919u;
        // From -1 to 1 degree in steps of a hundredth, which is the precision the truth file
        // writes.
        s.skewDegrees = std::round((rng.generateDouble() * 2.0 - 1.0) * 100.0) / 100.0;
        // Up to five lines more or fewer, but at least twelve.
        s.smallLinesPerColumn = std::max(12, s.smallLinesPerColumn + int(rng.bounded(11u)) - 5);
        s.blurRadius = i % 3 == 1 ? 1 : 0;
        s.grain = 1.0 + (i % 4) * 0.6;
        s.stains = i % 2 == 1 ? 3 : 0;
        // The planted faults are switched off, so that here the print and the typing agree.
        s.faultOutOfOrder = s.faultAge110 = false;
        s.faultQuery.clear();
        list << s;
    }
    return list;
}

namespace {

// The makings of the measuring set: a page of the 1860s and 70s (three columns, names set in a serif
// face) and one of the 1990s (two fixed-pitch columns), each drawn from its own seed.
class KindMaker {
public:
    explicit KindMaker(quint32 seed) : rng(seed) {}

    // The page number is always odd, which lets twoPages put the even page before it on the left.
    // wear() and name() come last, since name() reads the year, quarter and page.
    Sample victorian(const QString &kind, int dpi) {
        Sample s;
        s.kind = kind;
        s.year = 1866 + pick(12);
        s.event = 'B';
        s.quarter = 1 + pick(4);
        s.pages = {11 + 2 * pick(300)};
        // In 1870 the page stood lower under a larger heading.
        s.style = printStyle(PrintStyle::Victorian, 3, false, 8.5 + 0.1 * pick(11),
                             s.year == 1870 ? 0.17 : 0.07, false, false, 0);
        s.style.surnameOnce = chance(0.6);
        s.smallLinesPerColumn = 18 + pick(8);
        wear(s, dpi);
        name(s);
        return s;
    }

    // face picks the type and wraps round after four, so any index from 0 up will do.
    Sample later(const QString &kind, int dpi, int face) {
        Sample s;
        s.kind = kind;
        s.year = 1993 + pick(7);
        s.event = 'B';
        s.quarter = 0;
        s.pages = {1 + pick(900)};
        s.style = printStyle(PrintStyle::Modern, 2, true, 9.5 + 0.25 * pick(7), 0.16, true, true, 21);
        // The faces of the period's printers: two regular ones, and narrower bold ones.
        static const struct {
            const char *family;
            bool bold;
            int stretch;
        } faces[] = {{"Liberation Mono", false, 100},
                     {"DejaVu Sans Mono", false, 100},
                     {"Liberation Mono", true, 88},
                     {"DejaVu Sans Mono", true, 92}};
        const auto &f = faces[face % 4];
        s.style.typeFace = QString::fromLatin1(f.family);
        s.style.boldFace = f.bold;
        s.style.stretch = f.stretch;
        s.style.boldSurnames = true;
        s.style.cutForenames = true;
        s.style.thirdColWrapLen = 9;
        // Each page gets its own stagger of up to one and a half lines, from which run() then
        // draws the drop of each column.
        s.style.columnStagger = 1.5 * rng.generateDouble();
        s.smallLinesPerColumn = 34 + pick(10);
        wear(s, dpi);
        name(s);
        return s;
    }

    // Two facing pages of 1870, the scan named for the left-hand one.
    Sample twoPages(const QString &kind, int dpi) {
        Sample s = victorian(kind, dpi);
        s.year = 1870;
        s.quarter = 1 + pick(4);
        // The new list is built from the old first page before it replaces it: 245 becomes 244 and
        // 245.
        s.pages = {s.pages.first() - 1, s.pages.first()};
        s.style.firstLineDepth = 0.17;
        s.smallLinesPerColumn = 14 + pick(5);
        // The year, quarter and page have changed since victorian() named the sample, so the name
        // is made again.
        name(s);
        return s;
    }

    // A page of its period's full length (125 lines a column) of which the scan shows a half or a
    // third; the transcription holds the whole page, as the scan types expect.
    Sample fullPage(const QString &kind, int dpi, int part) {
        Sample s = victorian(kind, dpi);
        // With this pitch the page's own limit comes to 125 lines: 88% of 11.69 inches is 740.7
        // points, and 740.7 / 5.95 gives 124 steps after the first line. A larger pitch or a lower
        // start would cut the column short.
        s.style.pitchPt = 5.95;
        s.style.firstLineDepth = 0.07;
        s.smallLinesPerColumn = 125;
        s.part = part;
        name(s);
        return s;
    }

    int pick(int n) { return int(rng.bounded(quint32(n))); }
    bool chance(double p) { return rng.generateDouble() < p; }

private:
    QRandomGenerator rng;

    // Draws resolution-bound wear and the seed. The sharper scans get the wider blur, since the
    // same softness spans more pixels there.
    void wear(Sample &s, int dpi) {
        s.dpi = dpi;
        s.seed = rng.generate();
        s.skewDegrees = std::round((rng.generateDouble() * 2.0 - 1.0) * 100.0) / 100.0;
        s.format = std::array<Format, 3>{Format::Jpeg, Format::Tiff, Format::Gif}[size_t(pick(3))];
        s.blurRadius = chance(0.3) ? (dpi >= 300 ? 2 : 1) : 0;
        s.grain = 1.0 + 0.5 * pick(4);
        s.stains = chance(0.4) ? 1 + pick(3) : 0;
    }
    void name(Sample &s) {
        // Four digits with leading zeros, giving names like "1866B3-0244", or "1995B-0123" without
        // a quarter.
        const QString page = QStringLiteral("%1").arg(s.pages.first(), 4, 10, QLatin1Char('0'));
        s.base = s.quarter > 0
                     ? QStringLiteral("%1%2%3-%4")
                           .arg(s.year)
                           .arg(QChar::fromLatin1(s.event))
                           .arg(s.quarter)
                           .arg(page)
                     : QStringLiteral("%1%2-%3").arg(s.year).arg(QChar::fromLatin1(s.event)).arg(page);
    }
};

} // namespace

// One KindMaker serves the whole list, so a sample put in the middle would change all that come
// after it; new kinds are best added at the end.
QList<Sample> pageKinds() {
    QList<Sample> list;
    KindMaker k(2718);
    const QString later = QStringLiteral("later period");
    list << k.later(later, 150, 0) << k.later(later, 200, 1) << k.later(later, 300, 2)
         << k.later(later, 400, 3);

    const QString grey = QStringLiteral("low contrast");
    for (int i = 0; i < 3; ++i) {
        Sample s = i == 2 ? k.later(grey, 200, i) : k.victorian(grey, i == 0 ? 150 : 250);
        // Greyish paper of 165 to 195 with ink at 56% to 62% of it: at the lowest, 165 * 0.56
        // makes an ink of about 92.
        s.paperLevel = 165 + 10 * k.pick(4);
        s.inkShare = 0.56 + 0.02 * k.pick(4);
        list << s;
    }

    const QString fold = QStringLiteral("fold shadow");
    for (int i = 0; i < 3; ++i) {
        Sample s = i == 1 ? k.later(fold, 200, i) : k.victorian(fold, i == 0 ? 150 : 300);
        // The first two have the spine on the left, the third on the right.
        s.foldShadow = i == 2 ? Sample::Side::Right : Sample::Side::Left;
        // A shadow over 10% to 14% of the scan's pages, taking 70% to 85% of the light at the
        // edge.
        s.foldShadowWidth = 0.10 + 0.01 * k.pick(5);
        s.foldShadowDepth = 0.7 + 0.05 * k.pick(4);
        list << s;
    }

    const QString border = QStringLiteral("scanner border");
    for (int i = 0; i < 3; ++i) {
        Sample s = i == 1 ? k.later(border, 200, i) : k.victorian(border, i == 0 ? 150 : 200);
        s.border = 0.03 + 0.01 * k.pick(5);
        list << s;
    }

    const QString shortLast = QStringLiteral("short last column");
    {
        // The last of the three has two pages, so there it is the sixth column that falls short.
        Sample a = k.victorian(shortLast, 150), b = k.later(shortLast, 150, 1),
               c = k.twoPages(shortLast, 150);
        a.lastColumnFill = 0.3;
        b.lastColumnFill = 0.5;
        c.lastColumnFill = 0.4;
        list << a << b << c;
    }

    const struct {
        const char *kind;
        int part;
    } parts[] = {
        {"top half", 21}, {"bottom half", 22}, {"top third", 31}, {"middle third", 32}, {"bottom third", 33}};
    // Each part is drawn at two resolutions, and each time as a page of its own, so the parts do
    // not fit together into one page.
    for (const auto &p : parts)
        for (int dpi : {200, 150})
            list << k.fullPage(QString::fromLatin1(p.kind), dpi, p.part);

    for (int side : {1, 2}) {
        const QString kind =
            side == 1 ? QStringLiteral("left-hand of two") : QStringLiteral("right-hand of two");
        for (int dpi : {150, 200}) {
            Sample s = k.twoPages(kind, dpi);
            // The scan still shows both pages, but the transcription and the truth table keep to
            // this one.
            s.transcribedPage = side;
            list << s;
        }
    }

    const QString lone = QStringLiteral("lone left-hand page");
    for (int dpi : {150, 200}) {
        Sample s = k.victorian(lone, dpi);
        s.lonePage = true;
        list << s;
    }
    return list;
}

// Makes a new Generator for each call, as run() needs. Either pointer may be null: run() tests
// result itself and gets a local string where no error is wanted.
bool makeSample(const Sample &sample, const Options &options, const QString &outDir, Result *result,
                QString *error) {
    QString dummy;
    Generator g(sample, options);
    return g.run(outDir, result, error ? error : &dummy);
}

// Reads back what run() wrote. Lines that begin with a digit are rows and others are named facts.
// A file that cannot be opened and a row without six fields both give an empty Truth, so callers
// should check for rows.
Truth readTruth(const QString &path) {
    Truth t;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return t;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList p = line.split(QLatin1Char('\t'));
        // The line is trimmed and not empty, so its first field has at least one character to look
        // at.
        if (!p[0].at(0).isDigit()) {
            t.facts.insert(p[0], p.value(1));
            continue;
        }
        // One bad row discards everything read so far, so a damaged table is not mistaken for a
        // short one.
        if (p.size() != 6)
            return Truth();
        t.rows << TruthRow{p[0].toInt(),    p[1].toInt(),    p[2].toInt(),
                           p[3].toDouble(), p[4].toDouble(), p[5].toDouble()};
    }
    return t;
}

QList<TypingError> readErrors(const QString &path) {
    QList<TypingError> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    while (!f.atEnd()) {
        QString line = QString::fromUtf8(f.readLine());
        // Only the line end is taken off. Trimming would also remove the tabs before empty fields,
        // and an entry left out or typed twice has its last two fields empty.
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList p = line.split(QLatin1Char('\t'));
        // Lines with another number of fields are passed over, unlike in readTruth, where they
        // spoil the whole result.
        if (p.size() == 4)
            out << TypingError{p[0].toInt(), p[1], p[2], p[3]};
    }
    return out;
}

// Looks through the standard and the period samples only. An unknown name gives a default Sample,
// whose base differs from the one asked for unless that matches the default too.
Sample sampleNamed(const QString &base) {
    for (const Sample &s : standardSamples() + periodSamples())
        if (s.base == base)
            return s;
    return Sample();
}

} // namespace SamplePages
