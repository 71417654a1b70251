/*
 * Bundles an event kind with the data that belongs to it in one value that can be copied and
 * compared. Outside code starts from the static factories: each fixes the kind, goes through a
 * private helper or the private constructor, and fills just the payloads of that kind. A receiver
 * looks at the kind first and then reads the matching optional accessors. There are no setters, so
 * a payload stays as its factory left it unless the whole event is assigned over.
 */
#pragma once

#include <InboxSweepModuleDomain/Cleanup/CleanupRunRecords.hpp>
#include <InboxSweepModuleDomain/Mail/EmailAccount.hpp>
#include <InboxSweepModuleDomain/Mail/Sender.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

namespace InboxSweepModuleDomain {

/// Every event the feature publishes on its one event stream. The three account events carry a bare address.
class EmailCleanupDomainEvent {
public:
    // The kind decides which payloads are present: the first three carry an email, the scan,
    // cleanup, partial-result and unsubscribe kinds carry an EmailAccount, and the last three
    // carry nothing. A new kind needs a factory that keeps this pairing.
    enum class Case {
        accountConnected,
        accountDisconnected,
        activeAccountChanged,
        partialResultsAvailable,
        scanCompleted,
        scanStopped,
        cleanupExecuted,
        cleanupStalled,
        sendersUnsubscribed,
        notifyMeRequested,
        onboardingCompleted,
        onboardingSkipped,
    };

    [[nodiscard]] static EmailCleanupDomainEvent accountConnected(std::string email) {
        return withEmail(Case::accountConnected, std::move(email));
    }
    [[nodiscard]] static EmailCleanupDomainEvent accountDisconnected(std::string email) {
        return withEmail(Case::accountDisconnected, std::move(email));
    }
    [[nodiscard]] static EmailCleanupDomainEvent activeAccountChanged(std::string email) {
        return withEmail(Case::activeAccountChanged, std::move(email));
    }
    [[nodiscard]] static EmailCleanupDomainEvent partialResultsAvailable(EmailAccount account) {
        return withAccount(Case::partialResultsAvailable, std::move(account));
    }
    /// `total`: the mails of the finished scan.
    [[nodiscard]] static EmailCleanupDomainEvent scanCompleted(EmailAccount account, std::int64_t total) {
        // The helper sets kind and account; the extra payload is written to the local event before
        // it is handed out, which a static member may do although the field is private.
        auto event = withAccount(Case::scanCompleted, std::move(account));
        event.total_ = total;
        return event;
    }
    [[nodiscard]] static EmailCleanupDomainEvent scanStopped(EmailAccount account) {
        return withAccount(Case::scanStopped, std::move(account));
    }
    [[nodiscard]] static EmailCleanupDomainEvent cleanupExecuted(EmailAccount account, CleanupOutcome outcome) {
        auto event = withAccount(Case::cleanupExecuted, std::move(account));
        event.outcome_ = std::move(outcome);
        return event;
    }
    [[nodiscard]] static EmailCleanupDomainEvent cleanupStalled(EmailAccount account, CleanupCheckpoint checkpoint) {
        auto event = withAccount(Case::cleanupStalled, std::move(account));
        event.checkpoint_ = std::move(checkpoint);
        return event;
    }
    [[nodiscard]] static EmailCleanupDomainEvent sendersUnsubscribed(EmailAccount account,
                                                                     std::unordered_set<Sender> senders) {
        auto event = withAccount(Case::sendersUnsubscribed, std::move(account));
        // An empty set still counts as present: senders() then holds a set of size 0, which is not
        // equal to the absent value of the other kinds.
        event.senders_ = std::move(senders);
        return event;
    }
    [[nodiscard]] static EmailCleanupDomainEvent notifyMeRequested() {
        return EmailCleanupDomainEvent(Case::notifyMeRequested);
    }
    [[nodiscard]] static EmailCleanupDomainEvent onboardingCompleted() {
        return EmailCleanupDomainEvent(Case::onboardingCompleted);
    }
    [[nodiscard]] static EmailCleanupDomainEvent onboardingSkipped() {
        return EmailCleanupDomainEvent(Case::onboardingSkipped);
    }

    [[nodiscard]] Case kind() const { return kind_; }
    /// The payloads of the cases that carry them; absent for the others.
    [[nodiscard]] const std::optional<std::string>& email() const { return email_; }
    [[nodiscard]] const std::optional<EmailAccount>& account() const { return account_; }
    // A finished scan of no mails gives an optional holding 0, so test for presence, not for a
    // non-zero number.
    [[nodiscard]] const std::optional<std::int64_t>& total() const { return total_; }
    [[nodiscard]] const std::optional<CleanupOutcome>& outcome() const { return outcome_; }
    [[nodiscard]] const std::optional<CleanupCheckpoint>& checkpoint() const { return checkpoint_; }
    [[nodiscard]] const std::optional<std::unordered_set<Sender>>& senders() const { return senders_; }

    // Payloads absent on both sides compare equal, so two events without payload are equal when
    // their kinds are. The address goes through the Unicode comparison instead of the byte-wise ==
    // of std::string. A new payload field has to be added here too, or events that differ in it
    // alone would compare equal.
    friend bool operator==(const EmailCleanupDomainEvent& a, const EmailCleanupDomainEvent& b) {
        return a.kind_ == b.kind_ && Platform::Foundation::Unicode::equivalent(a.email_, b.email_) &&
               a.account_ == b.account_ && a.total_ == b.total_ && a.outcome_ == b.outcome_ &&
               a.checkpoint_ == b.checkpoint_ && a.senders_ == b.senders_;
    }

private:
    // Private, so that outside code cannot build a kind without its payload.
    explicit EmailCleanupDomainEvent(Case kind) : kind_(kind) {}
    // Stores the address as passed, without the lower-casing that the EmailAccount constructor
    // applies.
    static EmailCleanupDomainEvent withEmail(Case kind, std::string email) {
        EmailCleanupDomainEvent event(kind);
        event.email_ = std::move(email);
        return event;
    }
    static EmailCleanupDomainEvent withAccount(Case kind, EmailAccount account) {
        EmailCleanupDomainEvent event(kind);
        event.account_ = std::move(account);
        return event;
    }

    Case kind_;
    std::optional<std::string> email_;
    std::optional<EmailAccount> account_;
    std::optional<std::int64_t> total_;
    std::optional<CleanupOutcome> outcome_;
    std::optional<CleanupCheckpoint> checkpoint_;
    std::optional<std::unordered_set<Sender>> senders_;
};

} // namespace InboxSweepModuleDomain
