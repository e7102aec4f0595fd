#include "presentation/RecordText.h"

#include "platform/TextMeasurer.h"
#include "state/RunState.h"
#include "transcription/Numeric.h"
#include "transcription/PeriodPrint.h"

#include <QStringList>
#include <algorithm>

namespace RecordText {

namespace {

const QString kFlagNote = QStringLiteral("  **FLAGGED**  Press M to clear flag");
const QString kFollowing = QStringLiteral("  Following line: ");

bool courier(const PeriodLayout &layout) {
    return layout.FontCode == QLatin1String("C");
}

// The last w characters of text padded on the left with spaces.
QString rightOf(const QString &text, int w) {
    if (w <= 0)
        return QString();
    return text.length() >= w ? text.right(w) : text.rightJustified(w, QLatin1Char(' '));
}

// The first w characters of text padded on the right with spaces.
QString leftOf(const QString &text, int w) {
    if (w <= 0)
        return QString();
    return text.length() >= w ? text.left(w) : text.leftJustified(w, QLatin1Char(' '));
}

// Places the next part of the name line at character tab + 1 when the text so far leaves room.
// A tab of 0 means "after one space", or after three more for the third column and the district.
void appendAtTab(QString &text, int tab, const QString &part, bool wideGapAtZero) {
    if (tab > 0 && text.length() < tab)
        text = text.leftJustified(tab - 1, QLatin1Char(' '));
    else if (tab == 0 && wideGapAtZero)
        text += QLatin1String("   ");
    text += QLatin1Char(' ');
    text += part;
}

void removeTrailingSpaces(QString &text) {
    int n = text.length();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    text.truncate(n);
}

void trimSpaces(QString &text) {
    int b = 0;
    int e = text.length();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    text = text.mid(b, e - b);
}

bool firstEntryOfAColumn(const PeriodLayout &layout, const Calibration &c, int line) {
    const int columns = std::clamp<int>(layout.NumColumns, 0, 6);
    for (int k = 1; k <= columns; ++k)
        if (c.ColFirst[k] == line)
            return true;
    return false;
}

// The district part that the name line left over (District when it stands in the second part,
// empty when the name line took it).
QString districtLead(const Transcription &m, const PeriodLayout &layout) {
    const TransLine &l = m.at(m.CurrentLine);
    return layout.tabDist == 99 ? l.District : QString();
}

// Replaces the double space that starts at index `from` or later by one space. Returns false when
// there is none.
bool squeezeDoubleSpace(QString &text, int from) {
    const int at = text.indexOf(QLatin1String("  "), std::max(from, 0));
    if (at < 0)
        return false;
    text.remove(at, 1);
    return true;
}

double widthOf(const TextMeasurer *measure, const QString &text) {
    // Without a measurer (no window yet) a character is taken as one unit.
    return measure ? measure->width(text) : text.length();
}

// Shortens the two texts until they fit across the box, in three stages: double spaces of the
// district and of the name's end, then any double space of the name, then characters of the
// name's end and the district's start. boxWidth: the box's, twips. True when characters had to go.
bool fitToBox(const PeriodLayout &layout, const TextMeasurer *measure, qint32 boxWidth, QString &name,
              QString &dist) {
    const double factor = courier(layout) ? 0.97 : 0.9;
    const double room = boxWidth * factor;
    const double gap = widthOf(measure, QStringLiteral("  "));
    int stage = 1;
    bool cut = false;
    while (widthOf(measure, name) + widthOf(measure, dist) + gap > room) {
        bool changed = false;
        while (!changed && stage <= 3) {
            if (stage == 1) {
                const bool d = squeezeDoubleSpace(dist, 0);
                const bool n = name.length() >= 16 && squeezeDoubleSpace(name, name.length() - 16);
                changed = d || n;
            } else if (stage == 2) {
                changed = squeezeDoubleSpace(name, 1);
            } else {
                if (name.length() > 5) {
                    name = name.left(name.length() - 3) + QLatin1String("..");
                    changed = true;
                }
                if (dist.length() >= 6) {
                    dist = QLatin1String("..") + dist.mid(3);
                    changed = true;
                }
                cut = cut || changed;
            }
            if (!changed)
                ++stage;
        }
        // Every step shortens a text, so this ends; when nothing is left to shorten, show as is.
        if (!changed)
            break;
    }
    return cut;
}

// The entry line before the current one (0 when none), for the repeated-surname rule.
int previousEntryLine(const Transcription &m) {
    int n = m.CurrentLine > m.LineCount + 1 ? m.LineCount + 1 : m.CurrentLine;
    do {
        --n;
    } while (n >= 1 && m.at(n).EntryNo < 1);
    return n < 1 ? 0 : n;
}

// The footer's two lines: where the entry stands, and its names (or, given, the whole entry).
QString footer(const Transcription &m, const QString &whole = QString()) {
    const TransLine &l = m.at(m.CurrentLine);
    return QStringLiteral(" Line %1 of %2,  VRX entry %3 of %4\r  %5")
        .arg(m.CurrentLine)
        .arg(m.LineCount)
        .arg(l.EntryNo)
        .arg(m.EntryCount)
        .arg(whole.isEmpty() ? l.Surname + QLatin1String(", ") + l.Forenames : whole);
}

// Whether a footer line fits the footer label's width. The measurer is set to the footer's face for
// the question and back to the box's after it; bold, it errs on the side of "no room".
bool footerRoom(RunState &s, const QString &line) {
    if (s.measure)
        s.measure->setFont(QStringLiteral("Arial"), 8.25);
    const bool fits = widthOf(s.measure, line) <= s.footer.FootLabel.Width;
    if (s.measure)
        s.measure->setFont(s.box.FontFace, s.calib.FrameFontSize);
    return fits;
}

} // namespace

QString nameText(const Transcription &m, const PeriodLayout &p, const Calibration &c, bool showRepeats,
                 int previousEntryLine) {
    const TransLine &l = m.at(m.CurrentLine);

    const bool repeated = previousEntryLine >= 1 && m.at(previousEntryLine).Surname == l.Surname &&
                          l.Surname != QLatin1String("(blank)") && c.CalibStage == 0 && !showRepeats &&
                          !firstEntryOfAColumn(p, c, m.CurrentLine);
    QString text;
    if (repeated) {
        text = courier(p) ? QStringLiteral("  --") : QStringLiteral("  ------");
    } else {
        text = QStringLiteral("  ") + l.Surname;
        if (p.tabFname == 0)
            text += QLatin1Char(',');
    }
    appendAtTab(text, p.tabFname, l.Forenames, false);
    if (m.HasThirdCol)
        appendAtTab(text, p.tabAge, l.ThirdCol, true);
    if (p.tabDist != 99)
        appendAtTab(text, p.tabDist, l.District, true);
    removeTrailingSpaces(text);
    return text;
}

QString wholeEntry(const TransLine &l) {
    QStringList fields;
    const QString names = l.Forenames.isEmpty() ? l.Surname : l.Surname + QLatin1String(", ") + l.Forenames;
    for (const QString &f : {names, l.ThirdCol, l.District, l.Volume, l.PageRef, l.ExtraCols}) {
        QString t = f;
        trimSpaces(t);
        if (!t.isEmpty())
            fields << t;
    }
    return fields.join(QLatin1String("  "));
}

QString districtText(const Transcription &m, const PeriodLayout &p) {
    const TransLine &l = m.at(m.CurrentLine);
    const QString &v = l.Volume;
    QString text = districtLead(m, p);

    if (!courier(p)) {
        const QString &pg = l.PageRef;
        if (pg.length() > 5 || v.length() > 3)
            text += QLatin1String("   ") + v + QLatin1String("  ") + pg;
        else
            text += leftOf(QLatin1String("   ") + v, 6) + rightOf(pg, 6);
    } else {
        QString pg = l.PageRef;
        trimSpaces(pg);
        // The fixed forms before 1984 stand alone where the name line took the district; the form
        // with the registration in front stands in any case.
        const PeriodPrint::VolPage &print = PeriodPrint::VolPageOf(p.VolPageStyle);
        const std::optional<QString> fixed = text.isEmpty() || print.registeredFirst
                                                 ? PeriodPrint::FixedVolPage(print, v, pg, l.ExtraCols)
                                                 : std::nullopt;
        if (m.Fmt1993BD || m.Fmt1993M || m.Fmt1994M) {
            text = l.ExtraCols;
        } else if (fixed) {
            text = *fixed;
        } else if (v.length() > 3 || pg.length() > 4) {
            text += QLatin1String("  ") + v + QLatin1Char(' ') + pg;
        } else {
            text += leftOf(QLatin1String("  ") + v, 5) + rightOf(pg, 5);
        }
    }
    // The late fixed-width blocks keep their own spacing.
    if (!m.Fmt1993BD && !m.Fmt1994M)
        trimSpaces(text);
    return text;
}

void noteEntry(const Transcription &m, Notes &notes) {
    const int current = m.CurrentLine;
    // The flag note stands first, as when the entry is shown afresh, also when M flags the entry
    // shown: the notes under it keep their order.
    if (m.at(current).Flagged) {
        if (notes.NoteLines[1] != kFlagNote)
            notes.insertNote(1, kFlagNote);
    } else
        notes.set(Notes::RemoveNote, kFlagNote);
    const int last = std::min<int>({current + 4, m.LineCount, Transcription::MaxLines});
    for (int n = current + 1; n <= last; ++n) {
        if (m.at(n).EntryNo >= 1)
            break;
        notes.set(Notes::AddComment, kFollowing + m.at(n).LineText);
    }
}

void noteLimit(Notes &notes, bool atStart, bool calibrating) {
    QString note;
    if (calibrating)
        note =
            atStart ? QStringLiteral(" Reached start of records") : QStringLiteral(" Reached end of records");
    else
        note = atStart ? QStringLiteral(".... Reached start of records ....")
                       : QStringLiteral(".... Reached end of records ....");
    notes.set(Notes::AddNote, note);
}

void clearLimitNotes(Notes &notes) {
    for (bool atStart : {true, false}) {
        Notes limit;
        noteLimit(limit, atStart, true);
        notes.set(Notes::RemoveNote, limit.NoteLines[1]);
    }
}

void FitRecord(RunState &s) {
    const Transcription &m = s.model;
    RecordBox &b = s.box;
    if (m.CurrentLine <= 0 || m.CurrentLine > m.LineCount) {
        // While calibrating the name of the entry last shown stays, to be placed against.
        if (s.calib.CalibStage == 0)
            b.NameBox.Caption.clear();
        b.DistBox.Caption.clear();
        b.FootLabel.clear();
        b.WholeEntry.clear();
        return;
    }

    QString name = nameText(m, s.layout, s.calib, s.form.MenuShowRptSurnamesChecked, previousEntryLine(m));
    QString dist = districtText(m, s.layout);
    const bool cut = fitToBox(s.layout, s.measure, b.Width, name, dist);
    dist.prepend(QLatin1String("  "));

    const double wn = widthOf(s.measure, name);
    const double wd = widthOf(s.measure, dist);
    const double sum = wn + wd;
    b.NameBox.Width = sum > 0 ? Numeric::round32(b.Width * wn / sum) : b.Width / 2;
    b.DistBox.Width = sum > 0 ? Numeric::round32(b.Width * wd / sum) : b.Width - b.NameBox.Width;
    b.DistBox.Left = b.NameBox.Width;
    b.NameBox.Caption = name;
    b.DistBox.Caption = dist;
    // A field cut short in the box: the whole entry in the box's tooltip, and in the footer where
    // its line has room.
    b.WholeEntry = cut ? wholeEntry(m.at(m.CurrentLine)) : QString();
    b.FootLabel = footer(m);
    if (cut) {
        const QString whole = footer(m, b.WholeEntry);
        if (footerRoom(s, whole.mid(whole.indexOf(QLatin1Char('\r')) + 1)))
            b.FootLabel = whole;
    }
}

} // namespace RecordText
