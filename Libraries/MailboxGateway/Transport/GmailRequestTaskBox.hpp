#pragma once

#include <memory>
#include <mutex>

namespace MailboxGateway {

/// A data task as the task box drives it; the request executor's transfer implements it.
class GmailDataTask {
public:
    virtual ~GmailDataTask() = default;

    /// Starts the transfer.
    virtual void resume() = 0;
    /// Stops the transfer; harmless once it has finished. May come before `resume` (a cancellation racing with
    /// the start), after which the task must not start.
    virtual void cancel() = 0;
};

/// Lets a cancellation handler cancel a data task that may not exist yet. `set` and `cancel` may come from any
/// thread, in either order, each at most once: whichever runs second sees the other's effect, and the task is never
/// started or cancelled under the lock.
class GmailRequestTaskBox {
public:
    /// Stores the task and starts it; cancels it at once when the box was cancelled first.
    void set(std::shared_ptr<GmailDataTask> task);
    /// Marks the box cancelled and cancels the stored task, if there is one.
    void cancel();

    [[nodiscard]] bool isCancelled() const;

private:
    mutable std::mutex lock_;
    std::shared_ptr<GmailDataTask> task_; // guarded by lock_
    bool isCancelled_ = false;            // guarded by lock_
};

} // namespace MailboxGateway
