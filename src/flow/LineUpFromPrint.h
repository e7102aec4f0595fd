#pragma once

#include "pagereading/FieldReader.h"
#include "pagereading/PageReading.h"
#include "state/Calibration.h"
#include "threads/JobRunner.h"

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

struct PeriodLayout;
struct RunState;
struct Transcription;

// A page lined up from its print, with no calibration key: when every stage of the calibration is
// proposed from the lines found (every column's lines found and its entries fitting them), the first
// entries of each column are read at the places those proposals give, and only when their names
// read surely as typed is the calibration taken (CalibrationFlow::LinedUpFromPrint). Anything less
// and nothing is set: the stages run as before, with the places found proposed. A wrong calibration
// taken without a key is worse than none.
namespace LineUpFromPrint {

// Where the file name's guess of the layout proposes no first stage and the page plainly shows
// another layout (LineProposals::shownLayout), the scan type neither asked of the user nor
// remembered: that layout, the page to be lined up in it by the same checks. None otherwise.
std::optional<PeriodLayout> shownInstead(const RunState &s);

// The calibration the stages make when every proposal is accepted, each one made from the lines
// found, in the layout chosen or else the one shown instead; none when one stage would be the page
// geometry's guess, while the first stage is not as proposed, or on a scan of part of a page: its
// pieces' tops are told by a reading of their own, and a piece's grid followed down from its top
// drifts (lined up so, one such scan in ten had a column's foot an entry off).
struct Proposal {
    Calibration calibration;
    PeriodLayout layout; // the layout it was made in
    bool shown = false;  // the page's own layout, not the one chosen
};
std::optional<Proposal> proposal(const RunState &s);
std::optional<Calibration> proposed(const RunState &s);

// The entries read to judge it: the first perColumn entries of each of the columns calibrated.
QList<int> columnHeads(const Transcription &m, const Calibration &c, int columns, int perColumn);

// Of one column's heads read, two at least (one, where there is one) agree with the typing and at
// most one differs, fewer than agree: an entry agrees when its forenames (or its name) read surely
// are as typed and no more than one other field read surely (its surname, district ...) is not (a
// typing slip), and differs when its forenames differ or two other fields do; a name not read
// surely says nothing. Where two other fields read surely as typed and none differs, forenames a
// letter apart (a letter misread on blurred print, a typing slip) or read as typed but unsurely
// agree too. The column then stands where its entries are printed.
bool headsAgree(const PageReadingResult &r, const QList<int> &heads);

// The reading that judges a calibration c in layout: the first entries of each of its columns, read
// where c puts them; and for each column, whether they agree (headsAgree). A column without heads
// does not.
struct HeadsCheck {
    PageReadingInput input;
    QList<QList<int>> byColumn;
    int columns = 0;
};
HeadsCheck headsCheck(const RunState &s, const QImage &scan, const Calibration &c,
                      const PeriodLayout &layout);
QList<bool> columnsAgree(const HeadsCheck &h, const FieldReaderFactory &readers,
                         std::function<bool()> cancelled = {});

// The key of the decision for the page now: the scan and its load, the transcription read, the
// layout and the first stage's proposal; empty while none is wanted (another stage, a proposal the
// user has moved, the decision already made for it).
QString wanted(const RunState &s);
QString key(const RunState &s);

// The job, once wanted: the heads read on a copy of the page with the calibration proposed; where
// they agree it lands the calibration, unless the user has moved on since (the key then no longer
// holds). None when no calibration is proposed. The decision is taken as made for the scan once
// none is proposed or the job has landed. No reader (Tesseract's language file missing) or nothing read:
// nothing set.
std::optional<JobRunner::Job<std::optional<Calibration>>>
job(RunState &s, const QImage &scan, FieldReaderFactory readers, bool checkTesseract);

} // namespace LineUpFromPrint
