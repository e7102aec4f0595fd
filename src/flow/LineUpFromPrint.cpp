#include "flow/LineUpFromPrint.h"

#include "commands/CalibrationFlow.h"
#include "geometry/EntryPlacement.h"
#include "geometry/LineProposals.h"
#include "geometry/PageGeometry.h"
#include "pagereading/FieldCompare.h"
#include "pagereading/TesseractReader.h"
#include "platform/ImageView.h"
#include "state/RunState.h"

#include <QHash>

#include <algorithm>

#include <memory>

namespace LineUpFromPrint {

namespace {

// The first entries read of each column: enough that a typing slip and names too faint to read
// among them leave the rest to say the column stands right, few enough to be read in a moment.
constexpr int HeadsPerColumn = 6;

enum class Head { Unread, Agrees, Differs };

// The forenames read run on into the next field (its gap not seen on a skewed or worn page): the
// typed ones read whole at the start, the line is the entry's.
bool runsOn(const FieldRead &f) {
    const QString typed = f.typed.simplified(), read = f.read.simplified();
    return typed.size() >= 3 && read.size() > typed.size() && read.startsWith(typed, Qt::CaseInsensitive) &&
           read.at(typed.size()) == QLatin1Char(' ');
}

bool sameLetters(const FieldRead &f) {
    return !f.typed.simplified().isEmpty() &&
           f.read.simplified().compare(f.typed.simplified(), Qt::CaseInsensitive) == 0;
}

// One letter of the name read otherwise, dropped, added or two swapped (blurred print's m for rn, a
// typing slip).
bool letterApart(const FieldRead &f) {
    const QString typed = f.typed.simplified().toLower(), read = f.read.simplified().toLower();
    return typed.size() >= 4 && EntryPlacement::SlipApart(typed, read);
}

// An entry as read: its forenames (or its whole name) read surely tell it, and differ or agree; of its
// other fields read surely (the surname among them), one differing is a typing slip or a letter
// misread, two another entry. Where two other fields at least read surely as typed and none
// differs, a name a letter apart, or read as typed but unsurely (the start of its line clipped or
// faint), is the entry's too: a neighbour's entry has its own district, volume and page.
Head judge(const EntryRead &e) {
    const FieldRead *name = nullptr;
    int differing = 0, asTyped = 0;
    for (const FieldRead &f : e.fields) {
        if (f.field == PrintedFields::Field::Forenames || f.field == PrintedFields::Field::Name) {
            name = &f;
            continue;
        }
        if (!f.compared)
            continue;
        // The comparison itself, not the reading's verdict: a field read otherwise on most entries
        // is taken there for poorly read, here for a column off its place.
        const bool agrees = f.field == PrintedFields::Field::Surname
                                ? FieldCompare::agree(f.typed, f.read, FieldKind::Name)
                                : f.agrees;
        differing += agrees ? 0 : 1;
        asTyped += sameLetters(f) ? 1 : 0;
    }
    if (!name)
        return Head::Unread;
    const bool confirmed = asTyped >= 2 && differing == 0;
    if (!name->compared)
        return confirmed && sameLetters(*name) ? Head::Agrees : Head::Unread;
    if (!FieldCompare::agree(name->typed, name->read, FieldKind::Name) && !runsOn(*name))
        return confirmed && letterApart(*name) ? Head::Agrees : Head::Differs;
    return differing >= 2 ? Head::Differs : Head::Agrees;
}

// Once per scan load and transcription read: a user who has gone on by hand is not overruled later.
QString onceKey(const RunState &s) {
    return QStringLiteral("%1|%2|%3").arg(s.model.ScanFile).arg(s.ScanLoads).arg(s.TransReads);
}

bool asProposed(const RunState &s) {
    return CalibrationFlow::FirstStageUntouched(s) && s.found.proposed;
}

// The first stage as the lines found propose it, or in the layout shown instead.
bool toDecide(const RunState &s) {
    return asProposed(s) || shownInstead(s);
}

QList<QList<int>> headsByColumn(const Transcription &m, const Calibration &c, int columns, int perColumn) {
    QList<QList<int>> out;
    for (int k = 1; k <= columns && k <= 6; ++k) {
        QList<int> heads;
        const int end = k < columns && k < 6 ? int(c.ColFirst[k + 1]) : m.LineCount + 1;
        for (int line = int(c.ColFirst[k]); line >= 1 && line < end && heads.size() < perColumn;
             line = PageGeometry::NextPrintedEntry(m, line)) {
            if (PageGeometry::PrintedEntry(m.at(line)))
                heads << line;
        }
        out << heads;
    }
    return out;
}

std::optional<Calibration> allStages(const RunState &s) {
    if (!asProposed(s) || LineProposals::isPart(s.layout) || !s.im)
        return std::nullopt;
    // The stages walked on a copy, each proposal accepted where it stands, as ENTER would take it.
    RunState t = s;
    Calibration &c = t.calib;
    c.ColTop[1] = c.PosnTop;
    c.ColLeft[1] = c.PosnLeft;
    c.ColFirst[1] = t.model.CurrentLine;
    c.CalibStage = 2;
    PageGeometry::CalcFramePosn(t, 10);
    if (!t.found.proposed || c.LinesTo10th == 0)
        return std::nullopt;
    c.LineIncrTop = static_cast<float>(double(c.PosnTop - c.ColTop[1]) / c.LinesTo10th);
    c.LineIncrLeft = static_cast<float>(double(c.PosnLeft - c.ColLeft[1]) / c.LinesTo10th);
    for (int k = 2; k <= t.layout.NumColumns && k <= 6; ++k) {
        c.CalibStage = static_cast<qint16>(k + 1);
        PageGeometry::CalcFramePosn(t, k);
        if (!t.found.proposed)
            return std::nullopt;
        c.ColTop[k] = c.PosnTop;
        c.ColLeft[k] = c.PosnLeft;
        c.ColFirst[k] = t.model.CurrentLine;
        PageGeometry::CalcLineJump(t.model, t.layout, c.ColFirst);
    }
    c.CalibStage = 0;
    c.CalibIncomplete = false;
    c.PosnTop = c.ColTop[1];
    c.PosnLeft = c.ColLeft[1];
    return c;
}

} // namespace

std::optional<PeriodLayout> shownInstead(const RunState &s) {
    if (!CalibrationFlow::FirstStageUntouched(s) || s.found.proposed || s.layout.ScanTypeChosen ||
        LineProposals::isPart(s.layout) || !s.im)
        return std::nullopt;
    const std::optional<LineProposals::ShownLayout> shown =
        LineProposals::shownLayout(s, LineProposals::Fit::Aligned);
    if (!shown)
        return std::nullopt;
    PeriodLayout layout = s.layout;
    layout.ScanType = static_cast<qint16>(shown->scanType);
    layout.NumColumns = static_cast<qint16>(shown->numColumns);
    if (LineProposals::isPart(layout) || layout.NumColumns < 1 || layout.NumColumns > 6)
        return std::nullopt;
    return layout;
}

std::optional<Proposal> proposal(const RunState &s) {
    if (asProposed(s)) {
        const std::optional<Calibration> c = allStages(s);
        return c ? std::optional<Proposal>(Proposal{*c, s.layout, false}) : std::nullopt;
    }
    const std::optional<PeriodLayout> shown = shownInstead(s);
    if (!shown)
        return std::nullopt;
    // The first stage as it would stand once that layout was chosen with C: found there too.
    RunState t = s;
    t.layout = *shown;
    PageGeometry::CalcLineJump(t.model, t.layout, t.calib.ColFirst);
    PageGeometry::CalcFramePosn(t, 1);
    if (!asProposed(t))
        return std::nullopt;
    const std::optional<Calibration> c = allStages(t);
    return c ? std::optional<Proposal>(Proposal{*c, *shown, true}) : std::nullopt;
}

std::optional<Calibration> proposed(const RunState &s) {
    const std::optional<Proposal> p = proposal(s);
    return p ? std::optional<Calibration>(p->calibration) : std::nullopt;
}

QList<int> columnHeads(const Transcription &m, const Calibration &c, int columns, int perColumn) {
    QList<int> out;
    for (const QList<int> &heads : headsByColumn(m, c, columns, perColumn))
        out << heads;
    return out;
}

bool headsAgree(const PageReadingResult &r, const QList<int> &heads) {
    if (r.status != PageReadingResult::Status::Read || heads.isEmpty())
        return false;
    QHash<int, Head> byLine;
    for (const EntryRead &e : r.entries)
        byLine.insert(e.line, e.read ? judge(e) : Head::Unread);
    int agree = 0, differ = 0;
    for (int line : heads) {
        const Head h = byLine.value(line, Head::Unread);
        agree += h == Head::Agrees ? 1 : 0;
        differ += h == Head::Differs ? 1 : 0;
    }
    // A column lined up an entry off reads another name on nearly every head.
    return agree >= std::min(int(heads.size()), 2) && differ <= 1 && agree > differ;
}

QString key(const RunState &s) {
    if (!s.im)
        return QStringLiteral("moved");
    // The layout the page is lined up in: the chosen one, or the one shown instead.
    const std::optional<PeriodLayout> shown = asProposed(s) ? std::nullopt : shownInstead(s);
    if (!asProposed(s) && !shown)
        return QStringLiteral("moved");
    const PeriodLayout &layout = shown ? *shown : s.layout;
    return onceKey(s) + QStringLiteral("|%1|%2|%3|%4,%5|%6|%7")
                            .arg(layout.ScanType)
                            .arg(layout.NumColumns)
                            .arg(layout.SurnameOwnLine ? 1 : 0)
                            .arg(s.found.proposedTop)
                            .arg(s.found.proposedLeft)
                            .arg(s.im->ZoomFactor())
                            .arg(s.RotationAngle);
}

QString wanted(const RunState &s) {
    if (!CalibrationFlow::FirstStageUntouched(s) || s.found.linedUpFor == onceKey(s) || !toDecide(s))
        return QString();
    return key(s);
}

HeadsCheck headsCheck(const RunState &s, const QImage &scan, const Calibration &c,
                      const PeriodLayout &layout) {
    HeadsCheck h;
    h.byColumn = headsByColumn(s.model, c, layout.NumColumns, HeadsPerColumn);
    h.columns = layout.NumColumns;
    PageReadingInput &in = h.input;
    in.scan = scan;
    auto model = std::make_shared<Transcription>(s.model);
    PageGeometry::CalcLineJump(*model, layout, c.ColFirst);
    in.model = model;
    in.layout = layout;
    in.calibration = c;
    in.view.zoomFactor = s.im ? s.im->ZoomFactor() : 1;
    in.view.twipsPerPixelX = s.twips.PerPixelX;
    in.view.twipsPerPixelY = s.twips.PerPixelY;
    in.view.rotation = s.RotationAngle;
    in.view.imageSize = scan.size();
    RunState t = s;
    t.calib = c;
    t.layout = layout;
    in.withoutHeading = LineProposals::printedWithoutHeading(t);
    return h;
}

QList<bool> columnsAgree(const HeadsCheck &h, const FieldReaderFactory &readers,
                         std::function<bool()> cancelled) {
    QList<int> heads;
    for (const QList<int> &column : h.byColumn)
        heads << column;
    PageReading reading(h.input, readers);
    reading.setOnly(heads);
    if (cancelled)
        reading.setCancelCheck(std::move(cancelled));
    const PageReadingResult r = reading.run(1);
    QList<bool> out;
    for (const QList<int> &column : h.byColumn)
        out << headsAgree(r, column);
    // A column with no heads of its own is not lined up.
    while (out.size() < h.columns)
        out << false;
    return out;
}

std::optional<JobRunner::Job<std::optional<Calibration>>>
job(RunState &s, const QImage &scan, FieldReaderFactory readers, bool checkTesseract) {
    const std::optional<Proposal> p = proposal(s);
    if (!p) {
        s.found.linedUpFor = onceKey(s);
        return std::nullopt;
    }
    const Calibration &c = p->calibration;
    const PeriodLayout &layout = p->layout;
    JobRunner::Job<std::optional<Calibration>> j;
    j.key = key(s);
    j.keyNow = [&s] { return key(s); };
    j.run = [heads = headsCheck(s, scan, c, layout), c, readers = std::move(readers),
             checkTesseract](JobRunner::Context &ctx) -> std::optional<Calibration> {
        if (!readers || (checkTesseract && !TesseractReader::available(nullptr)))
            return std::nullopt;
        const QList<bool> agree = columnsAgree(heads, readers, [&ctx] { return ctx.cancelled(); });
        return !agree.isEmpty() && !agree.contains(false) ? std::optional<Calibration>(c) : std::nullopt;
    };
    // Dropped unlanded (the view zoomed meanwhile), it is tried again while the first stage stands
    // as proposed.
    j.land = [&s, shown = p->shown ? std::optional<PeriodLayout>(layout)
                                   : std::nullopt](std::optional<Calibration> &c) {
        s.found.linedUpFor = onceKey(s);
        if (c && shown)
            CalibrationFlow::LinedUpFromPrint(s, *c, *shown);
        else if (c)
            CalibrationFlow::LinedUpFromPrint(s, *c);
    };
    return j;
}

} // namespace LineUpFromPrint
