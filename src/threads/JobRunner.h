#pragma once

#include "threads/CancelFlag.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QThreadPool;

// Every piece of background work of a window runs through one of these. A job is given to a slot
// (one job at a time in each: the line finder, the piece tops, the page reading) with the key of
// what its answer is for (the scan, the transcription, the calibration), a run over copies of what
// it reads that looks at its cancel flag between its steps, and a landing. The answer lands on the
// thread that owns the runner, handed to `deliver` as one event, and only when the job was not
// cancelled or replaced meanwhile and the key it was made for still holds; an answer that is no
// longer wanted is dropped, and `deliver` is handed an empty step instead, so that the event's end
// can ask for the work that is wanted now.
class JobRunner {
public:
    // Runs one step (a landing, a progress) as an event of the application's own.
    using Deliver = std::function<void(const std::function<void()> &step)>;

    // What a run is handed on its thread.
    class Context {
    public:
        bool cancelled() const { return cancel.raised(); }
        // The job's progress, handed to its `progressed` on the runner's thread; a run that reports
        // faster than the events are handled has the latest of its reports landed, not each.
        void progress(int done, int total) const { progress_(done, total); }
        const CancelFlag cancel;

    private:
        friend class JobRunner;
        Context(CancelFlag c, std::function<void(int, int)> p)
            : cancel(std::move(c)), progress_(std::move(p)) {}
        std::function<void(int, int)> progress_;
    };

    template <class Answer> struct Job {
        QString key;                                         // what the answer is for
        std::function<QString()> keyNow;                     // the key as things stand when it lands
        std::function<Answer(Context &)> run;                // on a thread of pool, over its own copies
        std::function<void(Answer &)> land;                  // on the runner's thread, inside deliver
        std::function<void(int done, int total)> progressed; // optional, inside deliver
        QThreadPool *pool = nullptr;                         // null: the global pool
    };

    explicit JobRunner(Deliver deliver);
    // Cancels every job and waits for their runs to return: nothing lands after.
    ~JobRunner();
    JobRunner(const JobRunner &) = delete;
    JobRunner &operator=(const JobRunner &) = delete;

    // Starts the job in the slot; one still there is cancelled and its answer will not land.
    template <class Answer> void start(int slot, Job<Answer> job);

    // The key of the job in the slot, or nothing when the slot is free (its answer landed, was
    // dropped, or it was cancelled).
    std::optional<QString> keyOf(int slot) const;
    bool busy(int slot) const { return keyOf(slot).has_value(); }
    void cancel(int slot);
    void cancelAll();
    // Runs still on a thread, cancelled ones winding down included.
    int running() const;
    // Blocks until no run is on a thread (the pools' other work is not waited for).
    void waitForIdle() const;

private:
    struct Record {
        QString key;
        std::function<QString()> keyNow;
        CancelFlag cancel;
        std::function<void()> land; // lands the answer the run left
        std::function<void(int, int)> progressed;
        std::atomic<bool> progressPosted{false};
        std::atomic<int> done{0}, total{0};
        bool ran = false; // the run returned (under mutex_: what it left is seen whole)
    };
    // What a run hands to the runner's thread: its answer (landing) or its latest progress.
    struct Post {
        int slot;
        std::shared_ptr<Record> record;
        bool landing;
    };
    void launch(int slot, std::shared_ptr<Record> record, std::function<void(Context &)> work,
                QThreadPool *pool);
    void post(Post p); // from a run's thread
    void drain();      // on the runner's thread
    void landed(int slot, const std::shared_ptr<Record> &record);
    void progressOf(int slot, const std::shared_ptr<Record> &record);

    Deliver deliver_;
    std::map<int, std::shared_ptr<Record>> slots_;
    // Woken by a run's post; deleted with the runner, it takes the unhandled wakes along.
    std::unique_ptr<QObject> context_;
    mutable std::mutex mutex_; // the inbox, the runs' count and what a run left
    std::vector<Post> inbox_;
    mutable std::condition_variable idle_;
    int running_ = 0;
};

template <class Answer> void JobRunner::start(int slot, Job<Answer> job) {
    auto record = std::make_shared<Record>();
    record->key = std::move(job.key);
    record->keyNow = std::move(job.keyNow);
    record->progressed = std::move(job.progressed);
    auto answer = std::make_shared<std::optional<Answer>>();
    record->land = [answer, land = std::move(job.land)] {
        if (*answer && land)
            land(**answer);
    };
    launch(
        slot, record, [answer, run = std::move(job.run)](Context &c) { *answer = run(c); }, job.pool);
}
