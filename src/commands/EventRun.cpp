/*
 * Runs an event's work under a depth counter that tells nested events from the outermost.
 */
#include "commands/EventRun.h"

#include "commands/Refresh.h"

#include <utility>

EventRun::EventRun(RunState &s, Ends ends) : s_(s), ends_(std::move(ends)) {}

void EventRun::run(const std::function<void()> &work) {
    ++depth_;
    if (work)
        work();
    if (depth_ == 1) {
        Refresh::AfterEvent(s_);
        if (ends_.pending)
            ends_.pending();
        if (ends_.sync)
            ends_.sync();
    }
    // Lowered only now, so events raised by the refresh or sync count as nested.
    --depth_;
    if (ends_.focus)
        ends_.focus();
}
