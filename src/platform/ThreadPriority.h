#pragma once

// Background work that must yield to the user interface: the calling thread, and the threads it
// starts after this, run at a lower priority than the rest of the program.
void lowerThisThreadsPriority();
