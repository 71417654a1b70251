#pragma once

#include <InboxSweepModuleDomain/Filters/MailFilter.hpp>
#include <InboxSweepModuleDomain/Filters/MailFilterPane.hpp>
#include <InboxSweepModuleDomain/Subscriptions/MailSubscription.hpp>
#include <InboxSweepModuleDomain/Suggestions/SmartSuggestion.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace InboxSweepModule {

/// The identifiers of the filter pane's options and groups ("email-cleanup-…"), which the category compares.
namespace FilterPaneIDs {
inline constexpr const char* allMails = "email-cleanup-all-mails";
inline constexpr const char* selected = "email-cleanup-selected";

[[nodiscard]] std::string of(const InboxSweepModuleDomain::MailFilter& filter);
[[nodiscard]] std::string of(InboxSweepModuleDomain::MailSubscriptionFilter filter);
[[nodiscard]] std::string of(InboxSweepModuleDomain::SmartSuggestion suggestion);
/// `smartSuggestions` groups are told apart by the suggestions they generate.
[[nodiscard]] std::string of(const InboxSweepModuleDomain::MailFilterGroup& group);
} // namespace FilterPaneIDs

[[nodiscard]] std::string subscriptionFilterTitle(InboxSweepModuleDomain::MailSubscriptionFilter filter);

} // namespace InboxSweepModule
