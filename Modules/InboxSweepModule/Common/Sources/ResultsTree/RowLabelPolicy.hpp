#pragma once

#include <InboxSweepModule/Common/Sources/ResultsTree/RowIdentity.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/RowLabels.hpp>

#include <InboxSweepModuleDomain/Mail/Mail.hpp>
#include <InboxSweepModuleDomain/Mail/Sender.hpp>

#include <optional>
#include <vector>

namespace InboxSweepModule {

/// The rules that turn a row's identity and mails into its labels, each list tried first to last.
struct RowLabelPolicy {
    enum class TitleRule { dominantSenderName, dominantSenderAddress, listIdentifier };
    enum class DescriptionRule { listIdentifier, dominantSenderAddress };

    std::vector<TitleRule> title;
    std::vector<DescriptionRule> description;

    /// Senders: name, then address, described by the address. Subscriptions: name, list, then address, described
    /// by the list, then the address.
    [[nodiscard]] static RowLabelPolicy standard(const RowIdentity& identity);

    /// The labels of a row of `identity` holding `mails` (any order, may be empty). A title no rule yields is the
    /// unknown-sender text; a description equal to the title is skipped.
    [[nodiscard]] RowLabels labels(const RowIdentity& identity,
                                   const std::vector<InboxSweepModuleDomain::Mail>& mails) const;

    /// The sender with the most mails (by stored address and display name); ties go to the newer latest mail, then
    /// to the smaller identifier of it, whatever the order of `mails`. None for no mails.
    [[nodiscard]] static std::optional<InboxSweepModuleDomain::Sender>
    dominantSender(const std::vector<InboxSweepModuleDomain::Mail>& mails);

    friend bool operator==(const RowLabelPolicy&, const RowLabelPolicy&) = default;
};

} // namespace InboxSweepModule
