#pragma once

// What the end of the current event has to bring up to date. Procedures change data and ask here;
// the box's labels, its texts and its place on the screen then follow once, when the event ends.
struct Pending {
    bool boxLayout = false;  // the box's width or font changed: its labels are laid out again
    bool record = false;     // the entry shown changed: its texts are fitted to the box again
    bool keepInView = false; // the box moved: it is held on the scan and the view scrolls to it
    bool dropped = false;    // ... put down with the mouse: the view stays while the box is in it
    bool stats = false;      // what the statistics count changed (an entry flagged)
    bool calibrated = false; // a calibration was just completed
};
