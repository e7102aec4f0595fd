#pragma once

// Work shared out over a pool's threads with the calling thread taking its share. Only the items a
// running thread has taken are waited for, never a thread yet to be given: so the caller may be a
// thread of the same pool, nested at any depth, on a pool of a single thread (one or two cores),
// and a helper that the system starts late finds nothing left and touches nothing of the caller's.

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace ShareOut {

namespace Detail {
// The standard library's atomics and mutex rather than a QSemaphore: ThreadSanitizer follows them
// (tools/tsan), not Qt's own, which is not built for it.
struct Tally {
    std::atomic<int> next{0}; // the next item to take
    std::atomic<int> done{0}; // items finished
    std::mutex mutex;
    std::condition_variable allDone;
};
} // namespace Detail

// work(i) once for every i in [0, count), on the calling thread and on as many threads of pool
// (the global pool when none is given) as are free at once, up to `threads` in all.
template <typename Work>
void each(int count, const Work &work, int threads = QThread::idealThreadCount(),
          QThreadPool *pool = nullptr) {
    if (count <= 0)
        return;
    threads = std::min(threads, count);
    if (threads <= 1) {
        for (int i = 0; i < count; ++i)
            work(i);
        return;
    }
    if (!pool)
        pool = QThreadPool::globalInstance();
    const auto tally = std::make_shared<Detail::Tally>();
    const auto take = [tally, count, &work] {
        for (int i = tally->next.fetch_add(1); i < count; i = tally->next.fetch_add(1)) {
            work(i);
            if (tally->done.fetch_add(1) + 1 == count) {
                const std::lock_guard<std::mutex> lock(tally->mutex);
                tally->allDone.notify_all();
            }
        }
    };
    for (int helpers = 1; helpers < threads && tally->next.load() < count; ++helpers)
        if (!pool->tryStart(take))
            break; // the pool is busy: the threads that have started share what is left
    take();
    std::unique_lock<std::mutex> lock(tally->mutex);
    tally->allDone.wait(lock, [&] { return tally->done.load() == count; });
}

// f(x) for every x of in, in order, worked out as each() does.
template <typename In, typename F> auto mapped(const std::vector<In> &in, const F &f) {
    std::vector<std::decay_t<std::invoke_result_t<const F &, const In &>>> out(in.size());
    each(int(in.size()), [&](int i) { out[size_t(i)] = f(in[size_t(i)]); });
    return out;
}

} // namespace ShareOut
