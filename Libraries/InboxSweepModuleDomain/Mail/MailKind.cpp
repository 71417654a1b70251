/*
 * Lists the mail kinds in one fixed order and derives the shown kinds and a set's members by
 * filtering that list.
 */
#include <InboxSweepModuleDomain/Mail/MailKind.hpp>

#include <algorithm>

namespace InboxSweepModuleDomain {

// A kind left out here would also be missing from `shown` and `members`, even while its bit is
// set.
const std::array<MailKind, MailKind::caseCount>& MailKind::allCases() {
    static constexpr std::array<MailKind, caseCount> cases{
        primary, social, promotions, updates, forums, noReply, inbox,     sent,
        draft,   spam,   trash,      chat,    unread, starred, important,
    };
    return cases;
}

std::span<const MailKind> MailKind::shown() {
    static const std::vector<MailKind> kinds = [] {
        std::vector<MailKind> result;
        std::ranges::copy_if(allCases(), std::back_inserter(result), [](MailKind kind) { return kind.isShown(); });
        return result;
    }();
    return kinds;
}

// The order comes from `allCases`, not from insertion: a set built from `spam` and then `inbox`
// gives `inbox`, `spam`.
std::vector<MailKind> MailKindSet::members() const {
    std::vector<MailKind> result;
    std::ranges::copy_if(MailKind::allCases(), std::back_inserter(result),
                         [this](MailKind kind) { return contains(kind); });
    return result;
}

} // namespace InboxSweepModuleDomain
