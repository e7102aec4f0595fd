#pragma once

struct RunState;

// The end of every key, button, menu, mouse or load event: what the event's procedures asked for
// (s.pending) is done here once, in order: the box's labels laid out, the entry's texts fitted, the
// box's heights from its notes, the box held on the scan with the view scrolled to it, and the
// column tops handed to the view to keep ready.
namespace Refresh {

void AfterEvent(RunState &s);

} // namespace Refresh
