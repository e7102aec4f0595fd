/*
 * Works out how an index page is set out from the transcription's event, year and quarter, then
 * settles how many columns and which page the scan shows. The tables hold only changes: rows are
 * laid over the layout in date order until one is dated later than the transcription, so each
 * period inherits what earlier rows set. A remembered layout then takes precedence over the
 * columns and scan type found so far. Without one, the page numbers decide for the listed
 * double-page years, and the number of entries for the rest.
 */
#include "transcription/PeriodLayouts.h"

#include "transcription/ScanTypes.h"
#include "transcription/TextFolding.h"
#include "transcription/Transcription.h"

namespace PeriodLayouts {

namespace {

// One row: key (1-5), space, NumColumns (7), ScanType (8-9), AskScanType (10), space, FontCode (12),
// tabFname (13-14), tabAge (15-16), tabDist (17-18), VolPageStyle (19), FirstLineDepth in hundredths
// (20-21), space, SurnameOwnLine (23), GapEvery10 (24), ForenameWrapLen (25-26),
// ThirdColWrapLen (27-28). "-" leaves a field as it is.
constexpr int RowLength = 28;

// Rows must stay in ascending key order, and the first must fill every field, because it clears
// what an earlier scan left in the layout. For births of 1867 quarter 1 (key 18671) the rows
// 00000, 18373 and 18661 apply: NumColumns goes 3, 1, 3, the font T, C, T and tabDist 99, 35, 0.
// The row 18681 is later and is not reached.
const char *const Births[] = {
    "00000 301Y T000099007 NN9999", "18373 1--- C17--35--- ------", "18661 3--N T00--00--- ------",
    "18681 ---- -----99--- ------", "18701 ---- --------17 ------", "18711 ---- --------07 ------",
    "18891 ---- --------17 ------", "18921 ---- --------07 ------", "19103 2--- C--32322-- ------",
    "19113 ---- ---2536--- ------", "19631 ---- -------3-- ------", "19632 ---- ---2336--- Y---18",
    "19642 ---- ---------- -Y--19", "19661 ---- -------1-- --2213", "19742 ---- -------4-- --2016",
    "19840 ---- ---33465-- ------", "19930 ---- ---2334-16 --2109",
};

// AskScanType can change for a single quarter: 18532 turns it on and 18533 off again, so within
// 1853 only quarter 2 asks.
const char *const Marriages[] = {
    "00000 301Y T000099007 NN9999", "18373 1--- C12--26--- ------", "18431 ---N ---------- ------",
    "18441 ---Y ---------- ------", "18451 ---N ---------- ------", "18532 ---Y ---------- ------",
    "18533 ---N ---------- ------", "18541 ---Y ---------- ------", "18571 ---N ---------- ------",
    "18584 ---Y ---------- ------", "18591 ---N ---------- ------", "18602 ---Y ---------- ------",
    "18603 ---N ---------- ------", "18661 3--N T00--00--- ------", "18681 ---- -----99--- ------",
    "18981 ---- --------14 ------", "18991 ---- --------07 ------", "19103 2--- C--32322-- ------",
    "19121 ---- ---2436--- ------", "19631 ---- -------3-- ------", "19632 ---- ---------- Y-----",
    "19642 ---- ---------- -Y----", "19661 ---- -------1-- --1412", "19742 ---- -------4-- --9914",
    "19840 ---- ---33465-- ------", "19940 ---- ---1829-16 --2111",
};

// Row 18373 sets tabAge to 21 here, so 18661 has to put it back to 00; the births and marriages
// rows can leave it dashed there, as it is still 0.
const char *const Deaths[] = {
    "00000 301Y T000099007 NN9999", "18373 1--- C122126--- ------", "18661 3--N T000000--- ------",
    "18681 ---- -----99--- ------", "18961 ---- --------14 ------", "18971 ---- --------07 ------",
    "19103 2--- C--25322-- ------", "19121 ---- ---3037--- ------", "19631 ---- -------3-- ------",
    "19632 ---- ---------- Y-----", "19642 ---- ---------- -Y----", "19661 ---- -------1-- --20--",
    "19742 ---- -------4-- ------", "19840 ---- ---33465-- ------", "19930 ---- ---2332-16 --2109",
};

template <std::size_t N> QStringList toList(const char *const (&rows)[N]) {
    QStringList out;
    for (const char *r : rows)
        out.append(QString::fromLatin1(r));
    return out;
}

// The number at positions from..from+len-1 (1-based) when all are digits, else -1.
int number(const QString &row, int from, int len) {
    // One character that is no digit voids the whole field, so a half-dashed number counts as left
    // out.
    int v = 0;
    for (int i = from - 1; i < from - 1 + len; ++i) {
        const QChar c = row[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

void setNumber(const QString &row, int from, int len, qint16 &field) {
    const int v = number(row, from, len);
    if (v >= 0)
        field = static_cast<qint16>(v);
}

// A dash keeps the flag; any other character than Y clears it.
void setFlag(const QString &row, int at, bool &field) {
    const QChar c = row[at - 1];
    if (c != QLatin1Char('-'))
        field = c == QLatin1Char('Y');
}

bool onePage(const Transcription &m, int filePage) {
    return m.PageCount == 1 && m.PageNo[1] == filePage;
}
// With file page 100 this accepts pages 101 to 107.
bool nextPages(int page, int filePage) {
    return page >= filePage + 1 && page <= filePage + 7;
}

// PageNo is read from index 1. A file page of 0 or less is refused, since it gives nothing to
// compare with.
bool twoPages(const Transcription &m, int filePage) {
    return filePage > 0 && m.PageCount == 2 && m.PageNo[1] == filePage && nextPages(m.PageNo[2], filePage);
}

// Columns and scan type for a year whose scans may show two pages: both pages, the left page or
// the right page of the transcription. False when the transcription fits none of them.
bool settleDoublePage(const Transcription &m, int filePage, qint16 columnsPerPage, PeriodLayout &layout) {
    // Nothing is written to the layout before a case matches, so on false the caller still has the
    // values from the table.
    if (filePage <= 0)
        return false;
    if (twoPages(m, filePage)) {
        layout.NumColumns = static_cast<qint16>(2 * columnsPerPage);
        layout.ScanType = ScanTypes::TwoPages;
    } else if (onePage(m, filePage)) {
        layout.NumColumns = columnsPerPage;
        layout.ScanType = ScanTypes::LeftPage;
    } else if (m.PageCount == 1 && nextPages(m.PageNo[1], filePage)) {
        layout.NumColumns = columnsPerPage;
        layout.ScanType = ScanTypes::RightPage;
    } else {
        return false;
    }
    return true;
}

} // namespace

// Any event other than M or D gets the births table.
QStringList tableRows(const QString &event) {
    if (event == QLatin1String("M"))
        return toList(Marriages);
    if (event == QLatin1String("D"))
        return toList(Deaths);
    return toList(Births);
}

// Returns the row's key, or -1 for a row of the wrong length or without a numeric key, which
// leaves the layout untouched.
int applyRow(const QString &row, PeriodLayout &layout) {
    if (row.size() != RowLength)
        return -1;
    const int key = number(row, 1, 5);
    if (key < 0)
        return -1;
    setNumber(row, 7, 1, layout.NumColumns);
    setNumber(row, 8, 2, layout.ScanType);
    setFlag(row, 10, layout.AskScanType);
    if (row[11] != QLatin1Char('-'))
        layout.FontCode = row.mid(11, 1);
    setNumber(row, 13, 2, layout.tabFname);
    setNumber(row, 15, 2, layout.tabAge);
    setNumber(row, 17, 2, layout.tabDist);
    setNumber(row, 19, 1, layout.VolPageStyle);
    // Read apart from the other numbers because the field is a fraction: 17 becomes 0.17.
    const int depth = number(row, 20, 2);
    if (depth >= 0)
        layout.FirstLineDepth = static_cast<float>(depth) / 100.0f;
    setFlag(row, 23, layout.SurnameOwnLine);
    setFlag(row, 24, layout.GapEvery10);
    setNumber(row, 25, 2, layout.ForenameWrapLen);
    setNumber(row, 27, 2, layout.ThirdColWrapLen);
    return key;
}

// 1866 quarter 1 gives 18661. Quarter 0 sorts before the year's first quarter, so it still gets
// the layout of the year before unless a row's key ends in 0, as 19840 does. An earlier year or a
// negative quarter gives 0, which only the base row matches.
int periodKey(const Transcription &m) {
    return (m.IndexYear >= 1837 && m.IndexQuarter >= 0) ? m.IndexYear * 10 + m.IndexQuarter : 0;
}

void LookupPeriodLayout(const Transcription &m, PeriodLayout &layout) {
    const bool known = m.IndexEvent == QLatin1String("B") || m.IndexEvent == QLatin1String("M") ||
                       m.IndexEvent == QLatin1String("D");
    // An unknown event gets key 0 and so just the base row, which is the same in all three tables.
    const int key = known ? periodKey(m) : 0;
    for (const QString &row : tableRows(known ? m.IndexEvent : QStringLiteral("B"))) {
        if (number(row, 1, 5) > key)
            break;
        applyRow(row, layout);
    }
}

// Year and event in the form SetupIndexLayout builds its key. Years left out, such as 1868, fall
// through to its test on the number of entries.
const QStringList &doublePageBirths() {
    static const QStringList keys = {
        QStringLiteral("1866B"), QStringLiteral("1867B"), QStringLiteral("1870B"), QStringLiteral("1871B"),
        QStringLiteral("1872B"), QStringLiteral("1873B"), QStringLiteral("1874B"), QStringLiteral("1875B"),
        QStringLiteral("1876B"), QStringLiteral("1877B"), QStringLiteral("1882B"), QStringLiteral("1884B"),
        QStringLiteral("1885B"), QStringLiteral("1886B"), QStringLiteral("1887B"), QStringLiteral("1888B"),
        QStringLiteral("1889B"), QStringLiteral("1890B"), QStringLiteral("1891B")};
    return keys;
}

const QStringList &doublePageMarriages() {
    static const QStringList keys = {
        QStringLiteral("1843M"), QStringLiteral("1845M"), QStringLiteral("1846M"), QStringLiteral("1847M"),
        QStringLiteral("1848M"), QStringLiteral("1849M"), QStringLiteral("1850M"), QStringLiteral("1851M"),
        QStringLiteral("1852M"), QStringLiteral("1853M"), QStringLiteral("1857M"), QStringLiteral("1858M"),
        QStringLiteral("1859M"), QStringLiteral("1860M"), QStringLiteral("1861M"), QStringLiteral("1862M"),
        QStringLiteral("1863M"), QStringLiteral("1864M"), QStringLiteral("1865M")};
    return keys;
}

// An unknown font code keeps the face the box already has.
QString BoxFontFace(const PeriodLayout &layout, const QString &current) {
    if (layout.FontCode == QLatin1String("T"))
        return QStringLiteral("Times New Roman");
    if (layout.FontCode == QLatin1String("C"))
        return QStringLiteral("Courier New");
    return current;
}

// Returns true only when a remembered left page was widened to both pages, so that what is
// remembered no longer matches the layout.
bool SetupIndexLayout(const Transcription &m, PeriodLayout &layout,
                      const std::optional<RememberedLayout> &remembered) {
    LookupPeriodLayout(m, layout);
    // The table rows do not cover this flag, so it is cleared here or an earlier scan's answer
    // would linger.
    layout.ScanTypeChosen = false;

    const int filePage = TextFolding::ParseFileName(m.ScanFile).page;
    if (remembered) {
        layout.ScanTypeChosen = true;
        layout.NumColumns = remembered->NumColumns;
        layout.ScanType = remembered->ScanType;
        if (layout.ScanType == ScanTypes::LeftPage && twoPages(m, filePage)) {
            // The scan was remembered as the left page only; it now covers both pages.
            layout.ScanType = ScanTypes::TwoPages;
            // A remembered 3 columns become 6.
            layout.NumColumns = static_cast<qint16>(2 * layout.NumColumns);
            return true;
        }
        return false;
    }

    const QString key = QString::number(m.IndexYear) + m.IndexEvent;
    if (doublePageBirths().contains(key)) {
        // Three columns a page make 6 for two pages; the marriages below have one a page and make
        // 2. When the page numbers fit no case, the user is asked even if the table row said not
        // to.
        if (!settleDoublePage(m, filePage, 3, layout))
            layout.AskScanType = true;
        return false;
    }
    if (doublePageMarriages().contains(key)) {
        if (!settleDoublePage(m, filePage, 1, layout))
            layout.AskScanType = true;
        return false;
    }
    // Exactly 400 entries keep the table's values. Above that, two pages are only inferred from
    // the count, so the question is turned on as well.
    if (m.EntryCount > 400) {
        layout.NumColumns = 6;
        layout.ScanType = ScanTypes::TwoPages;
        layout.AskScanType = true;
    }
    return false;
}

} // namespace PeriodLayouts
