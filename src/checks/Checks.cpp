#include "checks/Checks.h"

#include "checks/CheckTable.h"

namespace {
// Where the cursor stands once a finding is handed out, as one ordered number. A pair out of
// sequence is found at its second line: the cursor waits there, pending, while the first line is
// handed out, then stays there for the second.
int cursorOrder(int pos, bool pending) {
    return 2 * pos + (pending ? 0 : 1);
}

int cursorOrder(const Finding &f) {
    return f.opensPair ? cursorOrder(f.pos + 1, true) : cursorOrder(f.pos, false);
}
} // namespace

QString Checks::heading(int kind) {
    const CheckRow *row = FindCheck(kind);
    return row ? QString(row->heading) : QString();
}

void Checks::reset() {
    CheckKind = -1;
    CheckPos = 0;
    CheckPending = false;
}

bool Checks::RunChecks(int kind, QString &title, QString &line) {
    line.clear();
    const CheckRow *row = FindCheck(kind);
    if (!row) {
        title.clear();
        reset();
        return false;
    }
    const bool goesOn = kind == CheckKind && CheckPos > 0;
    if (goesOn) {
        title.clear();
    } else {
        CheckKind = static_cast<qint16>(kind);
        CheckPos = 1;
        CheckPending = false;
        title = row->heading;
        runKind_ = -1;
    }
    if (runKind_ != kind) {
        run_ = RunCheck(*row, m_, layout_);
        runKind_ = kind;
    }

    const int after = goesOn ? cursorOrder(CheckPos, CheckPending) : -1;
    for (const Finding &f : run_)
        if (cursorOrder(f) > after) {
            CheckPos = static_cast<qint16>(f.opensPair ? f.pos + 1 : f.pos);
            CheckPending = f.opensPair;
            line = f.text;
            return true;
        }
    reset();
    return false;
}
