#pragma once

#include <InboxSweepModuleDomain/Filters/MailFilter.hpp>
#include <InboxSweepModuleDomain/Mail/Mail.hpp>
#include <InboxSweepModuleDomain/Subscriptions/MailSubscription.hpp>
#include <InboxSweepModuleDomain/Suggestions/SmartSuggestion.hpp>

#include <Platform/TreeNodes/Selectable.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace InboxSweepModule {

/// A row that stands for mails, one (a mail row) or many (a sender or subscription row): what the category, the
/// filter pane and the footer ask of a row without knowing which it is.
class MailsRepresentingNode : public virtual Platform::TreeNodes::Selectable {
public:
    ~MailsRepresentingNode() override = default;

    /// The mails the row shows under the filter applied to it.
    [[nodiscard]] virtual std::vector<InboxSweepModuleDomain::Mail> visibleMails() const = 0;
    [[nodiscard]] virtual std::vector<InboxSweepModuleDomain::Mail> allMails() const = 0;
    [[nodiscard]] virtual std::int64_t mailCount() const = 0;
    /// The subscription the row's mails form under the standard policy, if any.
    [[nodiscard]] virtual std::optional<InboxSweepModuleDomain::MailSubscription> subscription() const = 0;
    [[nodiscard]] virtual std::int64_t mailCount(const InboxSweepModuleDomain::MailFilter& filter,
                                                 const InboxSweepModuleDomain::MailFilterContext& context) const = 0;
    [[nodiscard]] virtual bool hasMails(const InboxSweepModuleDomain::MailFilter& filter,
                                        const InboxSweepModuleDomain::MailFilterContext& context) const = 0;
    /// How many mails `suggestion` picks; `generation` (the category's mail generation) lets a group reuse answers.
    [[nodiscard]] virtual std::int64_t
    suggestionMatchCount(InboxSweepModuleDomain::SmartSuggestion suggestion,
                         const InboxSweepModuleDomain::SmartSuggestionContext& context,
                         std::int64_t generation) const = 0;
    [[nodiscard]] virtual bool hasSuggestionMatches(InboxSweepModuleDomain::SmartSuggestion suggestion,
                                                    const InboxSweepModuleDomain::SmartSuggestionContext& context,
                                                    std::int64_t generation) const = 0;
    [[nodiscard]] virtual std::int64_t selectedMailCount() const = 0;
    [[nodiscard]] virtual std::int64_t selectedDraftCount() const = 0;
};

} // namespace InboxSweepModule
