#pragma once

#include <InboxSweepModuleDomain/Mail/EmailAccount.hpp>
#include <InboxSweepModuleDomain/Mail/Mail.hpp>
#include <InboxSweepModuleDomain/Mail/MailID.hpp>
#include <InboxSweepModuleDomain/Scan/ExcludedSenderDomains.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace InboxSweepModuleDomain {

/// The mails one scan of one account has produced so far, shared between threads (hold it by `std::shared_ptr`).
/// Every operation is atomic under one lock; the exclusion filter of `append` and the de-duplication of `refresh`
/// run before it is taken.
class MailboxSnapshot final {
public:
    /// Where a reader stands: the length of the order and the removal total when it last read.
    struct ReadCursor {
        std::int64_t index = 0;
        std::int64_t removalsSeen = 0;

        /// The cursor of a reader that has read nothing.
        [[nodiscard]] static constexpr ReadCursor start() { return {0, 0}; }

        friend constexpr bool operator==(const ReadCursor&, const ReadCursor&) = default;
    };

    struct Read {
        std::vector<Mail> mails;
        ReadCursor next;
    };

    MailboxSnapshot(EmailAccount account, ExcludedSenderDomains excludedSenderDomains)
        : account_(std::move(account)), excludedSenderDomains_(std::move(excludedSenderDomains)) {}

    MailboxSnapshot(const MailboxSnapshot&) = delete;
    MailboxSnapshot& operator=(const MailboxSnapshot&) = delete;

    [[nodiscard]] const EmailAccount& account() const { return account_; }

    /// Every held mail in the order of first arrival.
    [[nodiscard]] std::vector<Mail> mails() const;
    [[nodiscard]] std::int64_t count() const;
    [[nodiscard]] bool isComplete() const;
    /// The mails added since `cursor` was handed out, and the cursor of the next read. Each removal moves the next
    /// read back by one place, so a reader may get mails again but never misses an append.
    [[nodiscard]] Read mails(ReadCursor cursor) const;
    [[nodiscard]] bool holds(const MailID& mailID) const;

    /// Takes in the mails of senders not excluded, unless the snapshot is complete. A mail that arrives again
    /// keeps its place and takes the new content. Answers the accepted mails (repeats included), or nothing when
    /// nothing was taken in.
    std::vector<Mail> append(const std::vector<Mail>& mails);
    /// Replaces the content of held mails (the last occurrence of an id wins); never adds. Answers the mails whose
    /// content changed.
    std::vector<Mail> refresh(const std::vector<Mail>& mails);
    void markComplete();
    void dropMails(const std::vector<MailID>& ids);

private:
    const EmailAccount account_;
    const ExcludedSenderDomains excludedSenderDomains_;

    mutable std::mutex mutex_;
    bool complete_ = false;                                // guarded by mutex_
    std::unordered_map<MailID, Mail> mailsById_;           // guarded by mutex_
    std::vector<MailID> order_;                            // guarded by mutex_
    mutable std::optional<std::vector<Mail>> cachedMails_; // guarded by mutex_
    std::int64_t removalTotal_ = 0;                        // guarded by mutex_
};

} // namespace InboxSweepModuleDomain
