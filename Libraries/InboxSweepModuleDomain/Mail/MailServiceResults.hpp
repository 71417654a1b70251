#pragma once

#include <InboxSweepModuleDomain/Mail/Mail.hpp>
#include <InboxSweepModuleDomain/Mail/MailID.hpp>
#include <InboxSweepModuleDomain/Mail/Sender.hpp>

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace InboxSweepModuleDomain {

/// What an action call has done so far.
struct BatchProgress {
    std::vector<MailID> processed;
    std::vector<MailID> rejected;
    /// The call's total as the service reports it.
    std::int64_t total = 0;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("processed", &BatchProgress::processed),
                                                   field("rejected", &BatchProgress::rejected),
                                                   field("total", &BatchProgress::total));
    }();
    template <std::same_as<BatchProgress> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// What a state refresh found: mails still present in their new form, and mails that left the mailbox.
struct MailRefreshResult {
    std::vector<Mail> changed;
    std::vector<MailID> gone;

    [[nodiscard]] static MailRefreshResult changedOnly(std::vector<Mail> mails) { return {std::move(mails), {}}; }

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("changed", &MailRefreshResult::changed),
                                                   field("gone", &MailRefreshResult::gone));
    }();
    template <std::same_as<MailRefreshResult> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

/// The result of unsubscribing from one sender.
class UnsubscribeResult {
public:
    enum class Case { failed, unanswered, unsubscribed, unavailable };

    [[nodiscard]] static UnsubscribeResult failed(std::string reason) {
        return UnsubscribeResult(Case::failed, std::move(reason));
    }
    [[nodiscard]] static UnsubscribeResult unanswered(std::string reason) {
        return UnsubscribeResult(Case::unanswered, std::move(reason));
    }
    [[nodiscard]] static UnsubscribeResult unsubscribed() { return UnsubscribeResult(Case::unsubscribed, {}); }
    [[nodiscard]] static UnsubscribeResult unavailable() { return UnsubscribeResult(Case::unavailable, {}); }

    [[nodiscard]] Case kind() const { return kind_; }
    /// The reason of `failed` and `unanswered`; empty otherwise.
    [[nodiscard]] const std::string& reason() const { return reason_; }

    /// True for `unsubscribed` and also for `failed`: a run keeps such a result once recorded.
    [[nodiscard]] bool countsAsUnsubscribed() const { return kind_ == Case::unsubscribed || kind_ == Case::failed; }
    [[nodiscard]] bool isUnanswered() const { return kind_ == Case::unanswered; }

    friend bool operator==(const UnsubscribeResult& a, const UnsubscribeResult& b) {
        return a.kind_ == b.kind_ && Platform::Foundation::Unicode::equivalent(a.reason_, b.reason_);
    }

private:
    UnsubscribeResult(Case kind, std::string reason) : kind_(kind), reason_(std::move(reason)) {}

    Case kind_;
    std::string reason_;
};

/// One result per sender a call was asked to handle.
struct UnsubscribeOutcome {
    std::unordered_map<Sender, UnsubscribeResult> perSender;

    friend bool operator==(const UnsubscribeOutcome&, const UnsubscribeOutcome&) = default;
};

} // namespace InboxSweepModuleDomain
