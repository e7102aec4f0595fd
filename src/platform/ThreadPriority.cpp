#include "platform/ThreadPriority.h"

#include <QThread>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

void lowerThisThreadsPriority() {
#ifdef Q_OS_LINUX
    // Qt's thread priorities do nothing under Linux's ordinary scheduling. The idle class does: a
    // key press's thread waking up takes the core at once, where a nice value only shares it out
    // over the next few milliseconds. The threads it starts inherit both.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    const int now = getpriority(PRIO_PROCESS, thread);
    if (now < 10)
        setpriority(PRIO_PROCESS, thread, 10);
    sched_param none{};
    sched_setscheduler(0, SCHED_IDLE, &none);
#else
    QThread::currentThread()->setPriority(QThread::LowPriority);
#endif
}
