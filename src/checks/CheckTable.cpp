/*
 * Finds what needs a second look in a transcription and describes each kind of check as one row of
 * a table. A row pairs a test with its place in the report; RunCheck asks whether the row applies,
 * runs the test and stamps the row's kind on the results, and FindAll does this row by row. The
 * tests read the model and the layout and keep nothing between calls, so a changed model needs a
 * new run.
 */
#include "checks/CheckTable.h"

#include "transcription/Numeric.h"
#include "transcription/ScanTypes.h"
#include "transcription/TextFolding.h"

namespace {
// The limit itself passes: 105 is not listed, 106 is.
const double MaxPlausibleAge = 105;

QString foldedKey(const QString &text) {
    return TextFolding::ConvTo7BitASCII(text).toLower().trimmed();
}

// Apostrophes, hyphens and spaces do not count in the order of surnames.
QString surnameKey(const QString &surname) {
    // "O'Brien" and "OBRIEN" both become "obrien", so they count as one surname and the forenames
    // decide their order.
    QString k = foldedKey(surname);
    k.remove(QLatin1Char(' '));
    k.remove(QLatin1Char('\''));
    k.remove(QLatin1Char('-'));
    return k;
}

// A result of a test; RunCheck gives it the row's kind.
Finding found(int pos, const QString &text, bool opensPair = false) {
    Finding f;
    f.pos = pos;
    f.text = text;
    f.opensPair = opensPair;
    return f;
}

Finding lineFinding(const Transcription &m, int n, bool opensPair = false) {
    return found(n, NumberedLine(n, m.at(n).LineText), opensPair);
}

// Goes through the lines upwards from 1, so the findings come out in ascending pos.
// Checks::RunChecks needs that order, as it hands out the first finding past its cursor.
template <typename Test> Findings linesWhere(const Transcription &m, Test matches) {
    Findings out;
    for (int n = 1; n <= m.LineCount; ++n)
        if (matches(m.at(n)))
            out.push_back(lineFinding(m, n));
    return out;
}

Findings queries(const Transcription &m, const PeriodLayout &) {
    // The EntryNo test keeps lines that are not entries out of the list even when they carry a
    // query.
    return linesWhere(m, [](const TransLine &l) { return l.EntryNo >= 1 && l.HasQuery; });
}

// Lines n-1 and n, both entries, in the wrong order. Unnamed children ("male", "female") stand
// after the named ones of their surname, so only the surname order counts for them.
bool outOfOrder(const Transcription &m, int n) {
    // n must be 2 or more, because the line before it is read.
    const TransLine &prev = m.at(n - 1);
    const TransLine &cur = m.at(n);
    // A line that is not an entry breaks the chain: the entries on either side of it are not
    // compared with each other.
    if (prev.EntryNo < 1 || cur.EntryNo < 1)
        return false;
    const QString surPrev = surnameKey(prev.Surname);
    const QString surCur = surnameKey(cur.Surname);
    if (surCur < surPrev)
        return true;
    if (surCur != surPrev)
        return false;
    const QString foreCur = foldedKey(cur.Forenames);
    if (foreCur == QLatin1String("male") || foreCur == QLatin1String("female"))
        return false;
    // Strictly less, so two entries with equal names are in order.
    return foreCur < foldedKey(prev.Forenames);
}

// Both lines of every pair; a line out of order with both neighbours is listed twice.
Findings outOfSequence(const Transcription &m, const PeriodLayout &) {
    Findings out;
    for (int n = 2; n <= m.LineCount; ++n)
        if (outOfOrder(m, n)) {
            // The first line of the pair goes in directly before the second. For n = 6 this gives
            // pos 5 with opensPair set, then pos 6; RunChecks ranks them 12 and 13, which keeps
            // them together.
            out.push_back(lineFinding(m, n - 1, true));
            out.push_back(lineFinding(m, n));
        }
    return out;
}

// Ages are only read where the third column holds them (the row's applies).
bool hasThirdColumn(const Transcription &m) {
    return m.HasThirdCol;
}

Findings suspectAge(const Transcription &m, const PeriodLayout &) {
    return linesWhere(m, [](const TransLine &l) {
        double age = 0;
        // The order of the tests matters: age holds a value worth comparing only after parse has
        // succeeded. Text that is no number is passed over.
        return !l.ThirdCol.isEmpty() && l.EntryNo >= 1 && Numeric::parse(l.ThirdCol, age) &&
               age > MaxPlausibleAge;
    });
}

Findings flaggedRecords(const Transcription &m, const PeriodLayout &) {
    // There is no EntryNo test here, so a flagged line is listed whether or not it is an entry.
    return linesWhere(m, [](const TransLine &l) { return l.Flagged; });
}

Findings missingSurnames(const Transcription &m, const PeriodLayout &) {
    return linesWhere(m, [](const TransLine &l) { return l.Surname == QLatin1String("(blank)"); });
}

// pos 1 is the scan's name, 2 the transcription's.
QString fileNameWarning(const Transcription &m, const PeriodLayout &layout, int pos) {
    const bool scan = pos == 1;
    const TextFolding::FileNameFacts f = TextFolding::ParseFileName(scan ? m.ScanFile : m.TransFile);
    QString list;
    // Each part is compared only when both the file name and the header supply it; a part missing
    // on either side gives no warning.
    if (f.year > 0 && m.IndexYear >= 1 && f.year != m.IndexYear)
        list += QStringLiteral("Year, ");
    if (f.quarter > 0 && m.IndexQuarter >= 1 && f.quarter != m.IndexQuarter)
        list += QStringLiteral("Quarter, ");
    if (!f.event.isEmpty() && m.IndexEvent != QLatin1String("?") && f.event != m.IndexEvent)
        list += QStringLiteral("BMorD, ");
    int page = f.page;
    // A right-hand-page scan is named after the left-hand page of the pair.
    if (scan && layout.ScanType == ScanTypes::RightPage)
        ++page;
    // Both ends are included: with pages 24 to 27 in the header, 24 and 27 pass and 28 is
    // reported.
    if (page >= 1 && m.PageCount >= 1 && (page < m.PageNo.value(1) || page > m.PageNo.value(m.PageCount)))
        list += QStringLiteral("Page, ");
    if (list.isEmpty())
        return QString();
    // Every part was added with a trailing ", ", so the last two characters go: "Year, Page, "
    // becomes "Year, Page".
    list.chop(2);
    return list + QStringLiteral(" in ") +
           (scan ? QStringLiteral("graphics") : QStringLiteral("transcription")) +
           QStringLiteral(" file name inconsistent with details in file header");
}

Findings fileNames(const Transcription &m, const PeriodLayout &layout) {
    Findings out;
    for (int pos = 1; pos <= 2; ++pos) {
        const QString warning = fileNameWarning(m, layout, pos);
        if (!warning.isEmpty())
            out.push_back(found(pos, warning));
    }
    return out;
}
} // namespace

const std::vector<CheckRow> &CheckTable() {
    using L = QLatin1String;
    using S = CheckSection;
    // Built on the first call and not changed afterwards. The kinds are independent of the row
    // order, so a row can be moved to change the report without changing the number it is asked
    // for by.
    static const std::vector<CheckRow> rows{
        {4, S::Flagged, Listing::Whole, L("Flagged records"), nullptr, flaggedRecords},
        {1, S::Queries, Listing::Whole, L("Queries"), nullptr, queries},
        {6, S::Warnings, Listing::Loose, L("File names ..."), nullptr, fileNames},
        {2, S::Warnings, Listing::Grouped, L("Names out of sequence ..."), nullptr, outOfSequence},
        {5, S::Warnings, Listing::Grouped, L("Missing surnames ..."), nullptr, missingSurnames},
        {3, S::Warnings, Listing::Grouped, L("Suspect age at death ..."), hasThirdColumn, suspectAge},
    };
    return rows;
}

// The pointer leads into the static table and stays valid until the program ends.
const CheckRow *FindCheck(int kind) {
    for (const CheckRow &row : CheckTable())
        if (row.kind == kind)
            return &row;
    return nullptr;
}

const SectionRow &SectionOf(CheckSection section) {
    using L = QLatin1String;
    // In the order of CheckSection. The warnings are all listed in groups or loose, never whole.
    static const SectionRow sections[] = {
        {L("Flagged VRX Records"), L("        None"), false},
        {L("Queries"), L("    None"), true},
        {L("Warnings"), L(), true},
    };
    // The enum value is the index, so a new CheckSection needs its row at the same position in the
    // array.
    return sections[static_cast<int>(section)];
}

bool Applies(const CheckRow &row, const Transcription &m) {
    return !row.applies || row.applies(m);
}

Findings RunCheck(const CheckRow &row, const Transcription &m, const PeriodLayout &layout) {
    if (!Applies(row, m))
        return {};
    Findings results = row.test(m, layout);
    // ComposeReport picks findings by kind, so results taken straight from a test, with kind still
    // 0, would not appear under any check.
    for (Finding &f : results)
        f.kind = row.kind;
    return results;
}

Findings FindAll(const Transcription &m, const PeriodLayout &layout) {
    Findings all;
    for (const CheckRow &row : CheckTable()) {
        const Findings results = RunCheck(row, m, layout);
        all.insert(all.end(), results.begin(), results.end());
    }
    return all;
}
