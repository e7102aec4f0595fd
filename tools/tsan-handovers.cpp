// Happens-before for ThreadSanitizer where Qt hands work and results from one thread to another.
//
// Qt from Debian is not built with ThreadSanitizer. Its thread pool queues a task under a QMutex
// and its futures keep a result under one, and on Linux both are atomics and futexes inside Qt that
// the sanitizer never sees: a pool thread that takes a queued task without having slept has no
// edge back to the thread that queued it, nor has a thread that reads a result to the one that
// reported it. Every task handed over would then look like a race on its own arguments and every
// result like a race on itself.
//
// This file, linked into every program of the threads build (tools/tsan), stands in for the Qt
// functions through which our code and Qt's other libraries hand such things over, and adds the
// edge that the hand-over makes: a release by the thread that hands over, an acquire by the one
// that takes, keyed on the thing handed. It then calls Qt's own function. It does nothing else,
// and nothing of ours is told apart from anything else: a race inside our tasks, or between a task
// and what the handing thread does after the hand-over, is still reported.
//
// Compiled without instrumentation: its own reads of the key before the acquire are the hand-over.

#define QFUTURE_TEST // QFutureInterfaceBase's shared state, the one key a future and its task share

#include <QFutureInterfaceBase>
#include <QRunnable>
#include <QThreadPool>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);

namespace {

// Qt's own definition of the function this file stands in for.
template <typename F> F qtOwn(const char *mangled) {
    void *f = dlsym(RTLD_NEXT, mangled);
    if (!f) {
        std::fprintf(stderr, "tsan-handovers: Qt has no %s\n", mangled);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

// A queued task, run where the pool runs it once the edge from its start is taken.
class Handed final : public QRunnable {
public:
    explicit Handed(QRunnable *task) : task_(task) { setAutoDelete(true); }
    void run() override {
        __tsan_acquire(this);
        const bool own = task_->autoDelete(); // as the pool does: asked before the task runs
        task_->run();
        if (own)
            delete task_;
    }
    QRunnable *task_;
};

// A function handed to the pool, likewise.
struct HandedFunction {
    std::shared_ptr<std::function<void()>> f;
    void operator()() const {
        __tsan_acquire(f.get());
        (*f)();
    }
};

std::function<void()> handed(std::function<void()> f) {
    if (!f)
        return f;
    HandedFunction h{std::make_shared<std::function<void()>>(std::move(f))};
    __tsan_release(h.f.get());
    return h;
}

} // namespace

void QThreadPool::start(QRunnable *runnable, int priority) {
    static const auto own =
        qtOwn<void (*)(QThreadPool *, QRunnable *, int)>("_ZN11QThreadPool5startEP9QRunnablei");
    if (!runnable)
        return own(this, runnable, priority);
    auto *h = new Handed(runnable);
    __tsan_release(h);
    own(this, h, priority);
}

bool QThreadPool::tryStart(QRunnable *runnable) {
    static const auto own =
        qtOwn<bool (*)(QThreadPool *, QRunnable *)>("_ZN11QThreadPool8tryStartEP9QRunnable");
    if (!runnable)
        return own(this, runnable);
    auto *h = new Handed(runnable);
    __tsan_release(h);
    if (own(this, h))
        return true;
    h->task_ = nullptr; // not taken: the caller keeps the task
    delete h;
    return false;
}

void QThreadPool::start(std::function<void()> functionToRun, int priority) {
    static const auto own = qtOwn<void (*)(QThreadPool *, std::function<void()>, int)>(
        "_ZN11QThreadPool5startESt8functionIFvvEEi");
    own(this, handed(std::move(functionToRun)), priority);
}

bool QThreadPool::tryStart(std::function<void()> functionToRun) {
    static const auto own =
        qtOwn<bool (*)(QThreadPool *, std::function<void()>)>("_ZN11QThreadPool8tryStartESt8functionIFvvEE");
    return own(this, handed(std::move(functionToRun)));
}

// A task's results and its end, handed to whoever waits for them or reads them.
void QFutureInterfaceBase::reportResultsReady(int beginIndex, int endIndex) {
    static const auto own =
        qtOwn<void (*)(QFutureInterfaceBase *, int, int)>("_ZN20QFutureInterfaceBase18reportResultsReadyEii");
    __tsan_release(d);
    own(this, beginIndex, endIndex);
}

void QFutureInterfaceBase::reportFinished() {
    static const auto own =
        qtOwn<void (*)(QFutureInterfaceBase *)>("_ZN20QFutureInterfaceBase14reportFinishedEv");
    __tsan_release(d);
    own(this);
}

void QFutureInterfaceBase::waitForResult(int resultIndex) {
    static const auto own =
        qtOwn<void (*)(QFutureInterfaceBase *, int)>("_ZN20QFutureInterfaceBase13waitForResultEi");
    own(this, resultIndex);
    __tsan_acquire(d);
}

void QFutureInterfaceBase::waitForFinished() {
    static const auto own =
        qtOwn<void (*)(QFutureInterfaceBase *)>("_ZN20QFutureInterfaceBase15waitForFinishedEv");
    own(this);
    __tsan_acquire(d);
}

// The last reference to a task's shared state frees its results, on whichever thread lets go last:
// as with a shared pointer, every release before it comes before that.
bool QFutureInterfaceBase::derefT() const noexcept {
    static const auto own =
        qtOwn<bool (*)(const QFutureInterfaceBase *)>("_ZNK20QFutureInterfaceBase6derefTEv");
    QFutureInterfaceBasePrivate *const state = d;
    __tsan_release(state);
    const bool referenced = own(this);
    if (!referenced)
        __tsan_acquire(state);
    return referenced;
}
