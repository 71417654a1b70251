/*
 * Answers mail state calls from closures a test supplies and keeps a log of what was asked. Each
 * call is recorded under the mutex first, and its closure runs after the lock is released, so a
 * closure may itself read the logs. Closures can therefore run at the same time and must guard any
 * state of their own. The accessors return copies.
 */
#include <MailboxGateway/Testing/FakeMailStateReader.hpp>

#include <stdexcept>

namespace MailboxGateway::Testing {

namespace {

// The check comes after the recording, so a call whose closure is unset still shows up in the
// logs.
template <typename F> const F& required(const F& closure, const char* name) {
    if (!closure) {
        throw std::logic_error(std::string("FakeMailStateReader: no ") + name);
    }
    return closure;
}

} // namespace

GmailProfile FakeMailStateReader::fetchProfile() const {
    {
        std::lock_guard lock(mutex_);
        // This call takes no priority, so a fixed one is logged. That keeps one entry per call
        // across all four methods.
        priorities_.push_back(GmailQuotaPriority::userAction);
    }
    return required(profile, "profile")();
}

GmailLabelFetchResult FakeMailStateReader::fetchLabels(const std::vector<GmailMessageRef>& refs,
                                                       GmailQuotaPriority priority) const {
    {
        std::lock_guard lock(mutex_);
        labelCalls_.push_back(refs);
        priorities_.push_back(priority);
    }
    return required(labels, "labels")(refs);
}

GmailHistoryPage FakeMailStateReader::listHistory(const std::string& startHistoryID, GmailHistoryScope scope,
                                                  const std::optional<std::string>& pageToken,
                                                  GmailQuotaPriority priority) const {
    const HistoryCall call{startHistoryID, scope, pageToken};
    {
        std::lock_guard lock(mutex_);
        historyCalls_.push_back(call);
        priorities_.push_back(priority);
    }
    return required(history, "history")(call);
}

void FakeMailStateReader::modifyMessage(const std::string& id, const GmailLabelChange& change,
                                        GmailQuotaPriority priority) const {
    {
        std::lock_guard lock(mutex_);
        // Only the priority is logged here; the id and the change reach the test through the
        // closure alone.
        priorities_.push_back(priority);
    }
    required(modify, "modify")(id, change);
}

std::vector<std::vector<GmailMessageRef>> FakeMailStateReader::labelCalls() const {
    std::lock_guard lock(mutex_);
    return labelCalls_;
}

std::vector<FakeMailStateReader::HistoryCall> FakeMailStateReader::historyCalls() const {
    std::lock_guard lock(mutex_);
    return historyCalls_;
}

std::vector<GmailQuotaPriority> FakeMailStateReader::priorities() const {
    std::lock_guard lock(mutex_);
    return priorities_;
}

} // namespace MailboxGateway::Testing
