/*
 * Changes how one signal is handled, for the whole process.
 */
#include "platform/FileSizeSignal.h"

#include <csignal>

void ignoreFileSizeSignal() {
#ifdef SIGXFSZ
    // Left out where the platform defines no SIGXFSZ.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
