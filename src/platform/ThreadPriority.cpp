#include "platform/ThreadPriority.h"

#include <QThread>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

void lowerThisThreadsPriority() {
#ifdef Q_OS_LINUX
    // Qt's thread priorities do nothing under Linux's ordinary scheduling; the thread's nice value
    // does, and the threads it starts inherit it. (The idle class would starve the reading
    // whenever other programs keep every core busy.)
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    const int now = getpriority(PRIO_PROCESS, thread);
    if (now < 10)
        setpriority(PRIO_PROCESS, thread, 10);
#else
    QThread::currentThread()->setPriority(QThread::LowPriority);
#endif
}
