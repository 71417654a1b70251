/*
 * Records what its callers show, report and close, and answers each shown card from a queue of
 * scripts filled beforehand. One mutex guards the queue and the three logs, and the log getters
 * hand out copies taken under it. New cards and progress reports wake the threads blocked in the
 * two wait methods. A test can therefore queue a script, start the work on another thread, wait
 * for its card and only then release the answer.
 */
#include <CapabilityFront/Testing/FakeConfirmationPort.hpp>

#include <utility>

namespace CapabilityFront {

void FakeConfirmationPort::scriptNext(Script script) {
    const std::scoped_lock lock(mutex_);
    scripts_.push_back(std::move(script));
}

std::vector<FakeConfirmationPort::Card> FakeConfirmationPort::cards() const {
    const std::scoped_lock lock(mutex_);
    return cards_;
}

std::vector<FakeConfirmationPort::Close> FakeConfirmationPort::closes() const {
    const std::scoped_lock lock(mutex_);
    return closes_;
}

std::vector<FakeConfirmationPort::Progress> FakeConfirmationPort::progressReports() const {
    const std::scoped_lock lock(mutex_);
    return progress_;
}

// Counts all cards since construction, not new ones: with two cards logged, a count of 2 returns
// at once and 3 blocks until another is shown. There is no time limit.
void FakeConfirmationPort::waitForCards(std::size_t count) const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return cards_.size() >= count; });
}

std::vector<FakeConfirmationPort::Progress> FakeConfirmationPort::waitForProgress(std::size_t count) const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return progress_.size() >= count; });
    // Copied under the same lock that met the condition; it may hold more than `count` entries.
    return progress_;
}

CleanupConfirmation FakeConfirmationPort::showCard(const std::string& scanID,
                                                   const std::optional<CleanupTreeFilter>& filter,
                                                   AgentAbilitiesCore::CleanupTreeView view, bool guidedStep) {
    std::optional<Script> script;
    {
        // The lock ends with this block, before any wait on `release`, so other threads can still
        // read the logs or queue scripts while an answer is held back.
        const std::scoped_lock lock(mutex_);
        cards_.push_back({scanID, filter, view, guidedStep});
        if (!scripts_.empty()) {
            // Scripts are used up in the order queued, one per card.
            script = std::move(scripts_.front());
            scripts_.pop_front();
        }
    }
    // Must come before the wait below, or a test that releases the answer only after
    // `waitForCards` returns would deadlock.
    changed_.notify_all();
    if (!script) {
        return CleanupConfirmation::notShown();
    }
    if (script->release) {
        script->release->wait();
    }
    return script->answer;
}

void FakeConfirmationPort::progress(const std::string& scanID, double fraction) {
    {
        const std::scoped_lock lock(mutex_);
        progress_.push_back({scanID, fraction});
    }
    changed_.notify_all();
}

void FakeConfirmationPort::close(Close close) {
    const std::scoped_lock lock(mutex_);
    closes_.push_back(std::move(close));
}

void FakeConfirmationPort::applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                                         const std::vector<std::string>& failedNodeIDs) {
    // The leading number is the argument count of the overload called, 3 to 6, so a test can tell
    // which one ran.
    close({3, scanID, freed, failedNodeIDs});
}

void FakeConfirmationPort::applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                                         const std::vector<std::string>& failedNodeIDs,
                                         const std::optional<std::string>& failureDetails) {
    close({4, scanID, freed, failedNodeIDs, failureDetails});
}

void FakeConfirmationPort::applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                                         const std::vector<std::string>& failedNodeIDs,
                                         const std::optional<std::string>& failureDetails, bool wasStopped) {
    close({5, scanID, freed, failedNodeIDs, failureDetails, wasStopped});
}

void FakeConfirmationPort::applyFinished(const std::string& scanID, std::optional<std::int64_t> freed,
                                         const std::vector<std::string>& failedNodeIDs,
                                         const std::optional<std::string>& failureDetails, bool wasStopped,
                                         const FreedRows& freedRows) {
    close({6, scanID, freed, failedNodeIDs, failureDetails, wasStopped, freedRows});
}

} // namespace CapabilityFront
