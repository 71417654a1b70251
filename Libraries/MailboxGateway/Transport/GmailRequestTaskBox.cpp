/*
 * Lets a start and a cancellation meet through two fields under one mutex, then acts on the task
 * outside it.
 */
#include <MailboxGateway/Transport/GmailRequestTaskBox.hpp>

namespace MailboxGateway {

void GmailRequestTaskBox::set(std::shared_ptr<GmailDataTask> task) {
    bool cancelled = false;
    {
        std::lock_guard guard(lock_);
        task_ = task;
        // Read in the same locked section that stores the task: an earlier `cancel` shows here, a
        // later one finds the task.
        cancelled = isCancelled_;
    }
    if (!task) {
        return;
    }
    task->resume();
    if (cancelled) {
        task->cancel();
    }
}

void GmailRequestTaskBox::cancel() {
    std::shared_ptr<GmailDataTask> task;
    {
        std::lock_guard guard(lock_);
        isCancelled_ = true;
        task = task_;
    }
    if (task) {
        task->cancel();
    }
}

bool GmailRequestTaskBox::isCancelled() const {
    std::lock_guard guard(lock_);
    return isCancelled_;
}

} // namespace MailboxGateway
