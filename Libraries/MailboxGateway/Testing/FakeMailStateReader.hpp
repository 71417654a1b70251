#pragma once

#include <MailboxGateway/Transport/GmailAPIClient.hpp>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace MailboxGateway::Testing {

/// Mail state read and written through closures the test sets before use, with every call recorded. A closure
/// left unset makes its call throw `std::logic_error`. Thread-safe.
class FakeMailStateReader final : public GmailMailStateReading, public GmailMailStateWriting {
public:
    struct HistoryCall {
        std::string startHistoryID;
        GmailHistoryScope scope;
        std::optional<std::string> pageToken;
    };

    std::function<GmailProfile()> profile;
    std::function<GmailLabelFetchResult(const std::vector<GmailMessageRef>&)> labels;
    std::function<GmailHistoryPage(const HistoryCall&)> history;
    std::function<void(const std::string&, const GmailLabelChange&)> modify;

    GmailProfile fetchProfile() const override;
    GmailLabelFetchResult fetchLabels(const std::vector<GmailMessageRef>& refs,
                                      GmailQuotaPriority priority) const override;
    GmailHistoryPage listHistory(const std::string& startHistoryID, GmailHistoryScope scope,
                                 const std::optional<std::string>& pageToken,
                                 GmailQuotaPriority priority) const override;
    void modifyMessage(const std::string& id, const GmailLabelChange& change,
                       GmailQuotaPriority priority) const override;

    [[nodiscard]] std::vector<std::vector<GmailMessageRef>> labelCalls() const;
    [[nodiscard]] std::vector<HistoryCall> historyCalls() const;
    [[nodiscard]] std::vector<GmailQuotaPriority> priorities() const;

private:
    mutable std::mutex mutex_;
    mutable std::vector<std::vector<GmailMessageRef>> labelCalls_; // guarded by mutex_
    mutable std::vector<HistoryCall> historyCalls_;                // guarded by mutex_
    mutable std::vector<GmailQuotaPriority> priorities_;           // guarded by mutex_
};

} // namespace MailboxGateway::Testing
