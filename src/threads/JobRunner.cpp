#include "threads/JobRunner.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThreadPool>

namespace {

// Wakes the runner's thread to take what waits in its inbox. The inbox is kept under the runner's
// own mutex, not in the event: ThreadSanitizer (tools/tsan) sees that hand-over, not one through
// Qt's event queue, which is not built for it.
class Inbox : public QObject {
public:
    explicit Inbox(std::function<void()> drain) : drain_(std::move(drain)) {}

protected:
    void customEvent(QEvent *) override { drain_(); }

private:
    std::function<void()> drain_;
};

} // namespace

JobRunner::JobRunner(Deliver deliver)
    : deliver_(std::move(deliver)), context_(std::make_unique<Inbox>([this] { drain(); })) {}

JobRunner::~JobRunner() {
    cancelAll();
    waitForIdle();
}

std::optional<QString> JobRunner::keyOf(int slot) const {
    const auto it = slots_.find(slot);
    if (it == slots_.end())
        return std::nullopt;
    return it->second->key;
}

void JobRunner::cancel(int slot) {
    const auto it = slots_.find(slot);
    if (it == slots_.end())
        return;
    it->second->cancel.raise();
    slots_.erase(it);
}

void JobRunner::cancelAll() {
    for (auto &[slot, record] : slots_)
        record->cancel.raise();
    slots_.clear();
}

int JobRunner::running() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

void JobRunner::waitForIdle() const {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0; });
}

void JobRunner::launch(int slot, std::shared_ptr<Record> record, std::function<void(Context &)> work,
                       QThreadPool *pool) {
    cancel(slot);
    slots_[slot] = record;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++running_;
    }
    // The runner outlives every run (its destructor waits for them), so the run may post to it.
    (pool ? pool : QThreadPool::globalInstance())->start([this, slot, record, work = std::move(work)] {
        if (!record->cancel.raised()) {
            Context c(record->cancel, [this, slot, record](int done, int total) {
                record->done = done;
                record->total = total;
                if (!record->progressPosted.exchange(true))
                    post(Post{slot, record, false});
            });
            work(c);
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            record->ran = true;
        }
        post(Post{slot, record, true});
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
        idle_.notify_all();
    });
}

void JobRunner::post(Post p) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wake = inbox_.empty();
        inbox_.push_back(std::move(p));
    }
    if (wake)
        QCoreApplication::postEvent(context_.get(), new QEvent(QEvent::User));
}

void JobRunner::drain() {
    std::vector<Post> posts;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        posts.swap(inbox_);
    }
    for (const Post &p : posts) {
        if (p.landing)
            landed(p.slot, p.record);
        else
            progressOf(p.slot, p.record);
    }
}

void JobRunner::progressOf(int slot, const std::shared_ptr<Record> &record) {
    record->progressPosted = false;
    const auto it = slots_.find(slot);
    if (it == slots_.end() || it->second != record || record->cancel.raised() || !record->progressed)
        return;
    const int done = record->done, total = record->total;
    deliver_([&] { record->progressed(done, total); });
}

void JobRunner::landed(int slot, const std::shared_ptr<Record> &record) {
    const auto it = slots_.find(slot);
    // Cancelled or replaced: whoever did so has already asked for what is wanted instead.
    if (it == slots_.end() || it->second != record || record->cancel.raised())
        return;
    slots_.erase(it);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!record->ran)
            return;
    }
    if (record->keyNow && record->keyNow() != record->key) {
        deliver_([] {}); // the scan, the transcription or the columns changed: its end asks anew
        return;
    }
    deliver_(record->land);
}
