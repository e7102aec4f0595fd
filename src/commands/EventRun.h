#pragma once

#include <functional>

struct RunState;

// One event of the main window from start to end, whichever way it came (a key, a button, a menu
// item, the mouse, a scroll, a load, the start-up, a reload): its work, then once the outermost
// event ends the one refresh of the state (Refresh::AfterEvent), the application's own pending work,
// and the screen brought up to date; then the keys back on the hidden DummyBox. An event raised
// inside another (a scroll the refresh itself makes) only runs its work. The window forwards every
// event here and knows nothing of what ends one.
class EventRun {
public:
    struct Ends {
        std::function<void()> pending; // the application's: the line finder, statistics, diagnostics
        std::function<void()> sync;    // the widgets shown from the state
        std::function<void()> focus;   // the keys back on DummyBox
    };

    EventRun(RunState &s, Ends ends);

    void run(const std::function<void()> &work);

private:
    RunState &s_;
    Ends ends_;
    int depth_ = 0;
};
