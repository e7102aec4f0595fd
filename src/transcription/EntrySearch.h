#pragma once

#include "transcription/Transcription.h"

#include <functional>

// Line number of entry `entry`: the first line whose EntryNo equals it. When there is none, the
// line past the end (LineCount + 1) for an entry number of 1 or more, else 0 (before the start).
// Numbers below 1 name no entry, so they never match the -1 of a header or comment line.
int LineOfEntry(const Transcription &m, int entry);

// The line nearest `line` whose row `holds` accepts: line itself, then one above, one below, two
// above ...; within `reach` lines either side, at any distance when reach is negative. 0 when none.
int NearestLine(const Transcription &m, int line, const std::function<bool(const TransLine &)> &holds,
                int reach = -1);
