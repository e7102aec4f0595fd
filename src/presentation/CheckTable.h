#pragma once

#include "presentation/Finding.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QLatin1String>

// One check: the kind it is asked for by, the heading its results stand under, and the test that
// lists its findings in the order they are reported. The test leaves the kind to the table.
struct CheckRow {
    CheckKinds::Kind kind;
    QLatin1String heading;
    Findings (*test)(const Transcription &, const PeriodLayout &);
};

// Every check, in the order of its kind. A new check is one row here and its test.
const std::vector<CheckRow> &CheckTable();

// The row of kind, or null when there is no such check.
const CheckRow *FindCheck(int kind);

// The findings of one check, each with the row's kind.
Findings RunCheck(const CheckRow &row, const Transcription &m, const PeriodLayout &layout);

// The findings of every check, in the table's order.
Findings FindAll(const Transcription &m, const PeriodLayout &layout);
