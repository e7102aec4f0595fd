#pragma once

#include "transcription/Transcription.h"

// Line number of entry `entry`: the first line whose EntryNo equals it. When there is none, the
// line past the end (LineCount + 1) for an entry number of 1 or more, else 0 (before the start).
// Numbers below 1 name no entry, so they never match the -1 of a header or comment line.
int LineOfEntry(const Transcription &m, int entry);
