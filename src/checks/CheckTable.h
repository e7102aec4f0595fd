#pragma once

#include "checks/Finding.h"
#include "transcription/PeriodLayout.h"
#include "transcription/Transcription.h"

#include <QLatin1String>

// The parts of the report, and the Statistics window's views, that list the findings of checks.
enum class CheckSection { Flagged, Queries, Warnings };

struct SectionRow {
    QLatin1String heading; // over the section in the report
    QLatin1String none;    // the report's line when a check listed as the whole section finds nothing
    // Its findings are something wrong in the transcription, not the user's own marks: they make
    // `--check` end with the status "findings".
    bool faults;
};

// How a section lists the results of one of its checks.
enum class Listing {
    Whole,   // the check is the whole section: its results straight under the section's heading
    Loose,   // its results stand on their own, without a heading, and nothing is said when none
    Grouped, // under the check's own heading; the report says "None" there, the window leaves it out
};

// One check. Its test lists the findings in the order they are reported and leaves their kind to
// the table.
struct CheckRow {
    int kind;                               // the number it is asked for by (Checks::RunChecks)
    CheckSection section;                   // where its results are listed
    Listing listing;                        // how the section lists them
    QLatin1String heading;                  // what they stand under, the title of a run of RunChecks
    bool (*applies)(const Transcription &); // null: to every transcription
    Findings (*test)(const Transcription &, const PeriodLayout &);
};

// Every check; within a section, in the order the report and the Statistics window list them. A new
// check is one row here and its test.
const std::vector<CheckRow> &CheckTable();

// The row of kind, or null when there is no such check.
const CheckRow *FindCheck(int kind);

// What the report and `--check` know of a section.
const SectionRow &SectionOf(CheckSection section);

// Whether the row's check applies to m; one that does not finds nothing and is not listed.
bool Applies(const CheckRow &row, const Transcription &m);

// The findings of one check, each with the row's kind.
Findings RunCheck(const CheckRow &row, const Transcription &m, const PeriodLayout &layout);

// The findings of every check, in the table's order.
Findings FindAll(const Transcription &m, const PeriodLayout &layout);
