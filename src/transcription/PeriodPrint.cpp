#include "transcription/PeriodPrint.h"

#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <iterator>

namespace PeriodPrint {

bool Wraps(const TransLine &l, const PeriodLayout &layout) {
    return !(l.ThirdCol.length() < layout.ThirdColWrapLen && l.Forenames.length() < layout.ForenameWrapLen);
}

EntryLines Lines(const TransLine &line, bool newSurname, const PeriodLayout &layout) {
    return {layout.SurnameOwnLine && newSurname, Wraps(line, layout)};
}

bool PrintedEntry(const TransLine &line) {
    return line.EntryNo >= 1 && line.LineJump >= 1 && line.LineJump <= 3;
}

int NextPrintedEntry(const Transcription &m, int line) {
    for (int i = line + 1; i <= m.LineCount; ++i)
        if (PrintedEntry(m.at(i)))
            return i;
    return 0;
}

int PreviousPrintedEntry(const Transcription &m, int line) {
    for (int i = line - 1; i >= 1; --i)
        if (PrintedEntry(m.at(i)))
            return i;
    return 0;
}

namespace {

using V = VolumeForm;
// By VolPageStyle 0..5. The box's cells and the reader's differ a little: the reader gives each
// field the room its widest print takes, with half a cell either side.
const VolPage Styles[] = {
    {},
    {"1966-1974 fixed pitch", false, V::AsTyped, 4, 4, -0.5, 2.5, 6},     // "8d", the page in four
    {"1910-1962 fixed pitch", false, V::LetterApart, 6, 5, -0.5, 3.5, 9}, // "8 d", the page in six
    {"1963-1965 fixed pitch", false, V::AsTyped, 5, 4, -0.5, 2.5, 7},     // "8d", the page in five
    {"1974-1983 fixed pitch", false, V::TwoCells, 5, 4, -0.5, 2.5, 7},    // the volume's number
    {"1984-1992 fixed pitch", true, V::FourCells, 0, 0, 5, 8.5, 14},      // the month and year first
};

QString volumeText(VolumeForm form, const QString &v) {
    switch (form) {
    case V::AsTyped:
        break;
    case V::LetterApart:
        return v.isEmpty() ? QStringLiteral(" ") : v.left(v.length() - 1) + QLatin1Char(' ') + v.right(1);
    case V::TwoCells:
        return v.length() == 1 ? v + QLatin1Char(' ') : v;
    case V::FourCells:
        return v.leftJustified(4, QLatin1Char(' '), true);
    }
    return v;
}

} // namespace

const VolPage &VolPageOf(int style) {
    return style >= 1 && style < int(std::size(Styles)) ? Styles[style] : Styles[0];
}

std::optional<QString> FixedVolPage(const VolPage &print, const QString &volume, const QString &page,
                                    const QString &registered) {
    if (!print.fixed() || (print.longestPage > 0 && page.length() > print.longestPage))
        return std::nullopt;
    QString text = print.registeredFirst ? registered + QLatin1String("  ") : QString();
    text += volumeText(print.volume, volume);
    text += print.pageCells > 0 ? page.rightJustified(print.pageCells, QLatin1Char(' ')) : page;
    return text;
}

} // namespace PeriodPrint
