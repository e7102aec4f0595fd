#pragma once

// The kinds of check by the numbers the statistics window and the report ask for them. A struct
// rather than an enum class so that the numbers pass as plain integers and Checks can take the
// names in as its own (Checks::Queries ...).
struct CheckKinds {
    enum Kind {
        Queries = 1,
        OutOfSequence = 2,
        SuspectAge = 3,
        FlaggedRecords = 4,
        MissingSurnames = 5,
        FileNames = 6
    };
};
