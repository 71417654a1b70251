#pragma once

#include <InboxSweepModuleDomain/Mail/Mail.hpp>
#include <InboxSweepModuleDomain/Mail/MailKind.hpp>

#include <Platform/Foundation/Calendar.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace InboxSweepModuleDomain {

class MailFilter;
class MailFilterContext;

/// Running counts of a set of mails by kind, attachment size class and calendar year, kept one mail at a time as
/// mails arrive and leave. It does not remember which mails it counted: callers keep adds and removes in step.
/// Counts saturate at the largest 64-bit value.
class MailTally {
public:
    explicit MailTally(Platform::Foundation::Calendar calendar) : calendar_(std::move(calendar)) {}
    MailTally(const std::vector<Mail>& mails, Platform::Foundation::Calendar calendar);

    [[nodiscard]] std::int64_t total() const { return total_; }

    void add(const Mail& mail);
    /// Does nothing while `total` is 0 or less; otherwise decrements every count it finds for the mail.
    void remove(const Mail& mail);

    [[nodiscard]] std::int64_t count(const MailFilter& filter, const MailFilterContext& context) const;
    [[nodiscard]] bool contains(const MailFilter& filter, const MailFilterContext& context) const {
        return count(filter, context) > 0;
    }
    [[nodiscard]] std::int64_t count(MailKind kind) const {
        return kinds_[static_cast<std::size_t>(static_cast<MailKind::Case>(kind))];
    }

    /// Counts only; the calendar takes no part.
    friend bool operator==(const MailTally& a, const MailTally& b) {
        return a.total_ == b.total_ && a.kinds_ == b.kinds_ && a.sizeClasses_ == b.sizeClasses_ && a.years_ == b.years_;
    }

private:
    Platform::Foundation::Calendar calendar_;
    std::int64_t total_ = 0;
    // A kind or size class that is not counted holds 0; `years_` keeps no key of count 0.
    std::array<std::int64_t, MailKind::caseCount> kinds_{};
    std::array<std::int64_t, 4> sizeClasses_{};
    std::map<std::int64_t, std::int64_t> years_;
};

/// One sender's row: its mails in the order given and their figures.
class SenderGroup {
public:
    /// Does not check that the mails come from `sender`.
    SenderGroup(Sender sender, std::vector<Mail> mails);

    [[nodiscard]] const Sender& sender() const { return sender_; }
    [[nodiscard]] const std::vector<Mail>& mails() const { return mails_; }
    /// The shown kind most mails carry; ties go to the earlier kind of `MailKind::shown`.
    [[nodiscard]] const std::optional<MailKind>& dominantKind() const { return dominantKind_; }
    [[nodiscard]] std::int64_t size() const { return size_; }
    [[nodiscard]] std::int64_t unreadCount() const { return unreadCount_; }
    [[nodiscard]] std::int64_t count() const { return static_cast<std::int64_t>(mails_.size()); }

    friend bool operator==(const SenderGroup& a, const SenderGroup& b) {
        return a.sender_ == b.sender_ && a.mails_ == b.mails_ && a.dominantKind_ == b.dominantKind_ &&
               a.size_ == b.size_ && a.unreadCount_ == b.unreadCount_;
    }

private:
    Sender sender_;
    std::vector<Mail> mails_;
    std::optional<MailKind> dominantKind_;
    std::int64_t size_ = 0;
    std::int64_t unreadCount_ = 0;
};

} // namespace InboxSweepModuleDomain
