#pragma once

#include <atomic>
#include <memory>

// Raised from the user interface's thread, looked at by a job between its steps on its own. Copies
// share one flag, so a job may hand it further down (to each thread it reads on, to a reader).
class CancelFlag {
public:
    void raise() const { flag_->store(true, std::memory_order_relaxed); }
    bool raised() const { return flag_->load(std::memory_order_relaxed); }

private:
    std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};
