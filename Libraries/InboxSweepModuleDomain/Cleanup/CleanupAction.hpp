#pragma once

#include <InboxSweepModuleDomain/Cleanup/CleanupConsequence.hpp>
#include <InboxSweepModuleDomain/Mail/Mail.hpp>
#include <InboxSweepModuleDomain/Mail/MailCategory.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

namespace InboxSweepModuleDomain {

/// What the user can do to a set of mails. Drafts stand apart: removing deletes them for good, archiving leaves
/// them alone; every other removed mail goes to the trash for `trashDays`.
class CleanupAction {
public:
    enum Case : std::uint8_t { remove, justUnsubscribe, justArchive, unsubscribeAndRemove, unsubscribeAndArchive };

    static constexpr std::int64_t trashDays = 30;

    constexpr CleanupAction(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    [[nodiscard]] static const std::array<CleanupAction, 5>& allCases();

    [[nodiscard]] constexpr bool removesMail() const { return value_ == remove || value_ == unsubscribeAndRemove; }
    [[nodiscard]] constexpr bool archivesMail() const {
        return value_ == justArchive || value_ == unsubscribeAndArchive;
    }
    [[nodiscard]] constexpr bool involvesUnsubscribe() const {
        return value_ == justUnsubscribe || value_ == unsubscribeAndRemove || value_ == unsubscribeAndArchive;
    }

    /// Whether the action may be offered in `category`.
    [[nodiscard]] bool availability(MailCategory category) const;
    [[nodiscard]] static CleanupAction primaryAction(MailCategory category);

    [[nodiscard]] CleanupConsequence consequence(const Mail& mail) const;
    /// False only for a draft under an archiving action.
    [[nodiscard]] bool affects(const Mail& mail) const;
    [[nodiscard]] std::vector<Mail> affectedMails(const std::vector<Mail>& mails) const;
    /// The drafts among `mails` under a removing action; empty for the others.
    [[nodiscard]] std::unordered_set<MailID> permanentlyRemovedMailIDs(const std::vector<Mail>& mails) const;
    [[nodiscard]] CleanupRunConsequence runConsequence(MailCategory category, std::int64_t permanentMailCount,
                                                       std::int64_t mailCount) const;

private:
    Case value_;
};

} // namespace InboxSweepModuleDomain

template <> struct std::hash<InboxSweepModuleDomain::CleanupAction> {
    std::size_t operator()(InboxSweepModuleDomain::CleanupAction action) const noexcept {
        return static_cast<std::size_t>(static_cast<InboxSweepModuleDomain::CleanupAction::Case>(action));
    }
};
