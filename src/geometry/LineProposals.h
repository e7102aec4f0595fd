#pragma once

#include "geometry/EntryPlacement.h"
#include "pagelines/LineFinder.h"

#include <QString>
#include <cstdint>
#include <optional>

struct FoundLines;
struct PeriodLayout;
struct RunState;
struct Transcription;

// Calibration proposals and snapping from the printed lines the finder found on the scan. Every
// function does nothing (and returns false) when the lines found cannot be trusted for this scan:
// no answer yet, the part of the scan the scan type names not read with confidence, another number
// of columns than the layout's, entries of the transcription that do not fill the lines found as
// the period prints them, a remembered scan or a mirrored view. Positions are twips on the zoomed
// scan as displayed.
namespace LineProposals {

// The lines of the part of the scan the layout's scan type names (a whole page, a half or a third of
// one, two pages, or one page of two) in the reading r, columns numbered from the part's first; not
// confident when that part was not read. Of a half or a third of a page, the columns' pieces: the
// entries do not fill them, and their tops are told by reading them (FoundLines::tops).
PageLines::Found partRead(const PageLines::Reading &r, const PeriodLayout &layout);

bool usable(const RunState &s);

// A scan of a half or a third of a page: the entries at the tops of its columns' pieces are told by
// reading their print (FoundLines::tops), for the scan, transcription and layout topsKey names.
bool isPart(const PeriodLayout &layout);
QString topsKey(const Transcription &m, const PeriodLayout &layout);
// The part's columns are to be read for their tops: the finder has answered for the scan shown,
// a calibration of this scan is proposed from the lines, and its tops were not read for this layout.
bool topsWanted(const RunState &s);

// The columns found as the entries are laid down them (EntryPlacement::Place).
QList<EntryPlacement::Found> foundColumns(const PageLines::Found &f);

// The box under the first entry of column 1 (CurrentLine already chosen).
bool proposeFirstOfColumn1(RunState &s);
// The box under the tenth entry of column 1, LinesTo10th lines below where column 1 was placed.
bool proposeTenth(RunState &s);
// The entry printed at the top of column c (2..6) and the box under it: the entries laid down the
// columns from the one the user placed at the top of column c - 1.
bool proposeColumnTop(RunState &s, int c);

// The entries the lines found show without the surname heading their typing gives them
// (EntryPlacement::Placement::withoutHeading), when every column of the calibration stands where the
// entries laid down the lines put it (the places proposed, accepted); else none: the calibration
// was made otherwise, and the print is taken as typed.
QList<int> printedWithoutHeading(const RunState &s);
// The same placement's entries the print sets down otherwise than typed
// (EntryPlacement::Placement::printedAs), withoutHeading among them; none where the calibration was
// made otherwise.
EntryPlacement::Placement printedPlacement(const RunState &s);

// A box dropped near a found line takes the line's place.
bool snapDrop(RunState &s);
// A box nudged onto or past a found line by less than half a step stops on it.
bool snapNudge(RunState &s, std::int32_t oldTop, std::int32_t step);

// The status note for a page turned by more than a rotation step, the view turned by rotation
// (degrees, anticlockwise positive); empty when it is not, or when the view is mirrored.
QString skewNote(const FoundLines &found, float rotation, bool mirrored);
// The status note for a scan that plainly shows another layout than the scan type chosen (its
// entries fit the lines of that layout and not of the chosen one); empty when it does not.
QString layoutNote(const RunState &s);
// That layout, for the scan-type question to open on: its scan type (a whole page, or two pages),
// its columns, and why it is preselected; none when the page does not plainly show another.
// Fit::Aligned: or laid on its lines by an alignment of their kinds (a wrapped name printed on a
// line of its own ...), where no other layout takes them so, for a choice the page's own first
// entries are then read to confirm.
struct ShownLayout {
    int scanType = 0;
    int numColumns = 0;
    QString why;
};
enum class Fit { AsTyped, Aligned };
std::optional<ShownLayout> shownLayout(const RunState &s, Fit fit = Fit::AsTyped);
QString foundNote();

} // namespace LineProposals
