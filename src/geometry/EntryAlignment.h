#pragma once

#include "geometry/EntryPlacement.h"

// The entries aligned to the printed lines found as a sequence alignment aligns two texts: each
// printed line has a kind from where its ink starts (a surname at the column's edge, an entry going
// on with it set in, a wrapped second line set in further, no ink), each entry as typed asks for a
// run of kinds, and the cheapest way of laying the entries down the lines is taken, where a few
// entries may stand otherwise in print than typed (a new surname typed where the print goes on with
// one, a wrap the print has not or has, an entry left out or typed twice), each at a cost. The
// entries of another page disagree with the kinds all down the columns: the alignment is taken only
// when it costs little for the entries and no other of about its cost starts a column elsewhere.
namespace EntryAlignment {

// The columns' lines have kinds that tell the entries' structure: where each starts is known and some
// of every column's lines are set in (not so on the print of the earlier periods, every line at the
// edge).
bool Told(const QList<EntryPlacement::Found> &columns);

// Nothing that fits when the columns' kinds do not tell.
EntryPlacement::Placement Align(const Transcription &m, const PeriodLayout &layout,
                                const QList<EntryPlacement::Found> &columns, EntryPlacement::Start start,
                                std::array<std::int32_t, 7> colFirst);

} // namespace EntryAlignment
