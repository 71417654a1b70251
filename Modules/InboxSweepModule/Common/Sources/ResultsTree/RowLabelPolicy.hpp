#pragma once

#include <InboxSweepModule/Common/Sources/ResultsTree/RowIdentity.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/RowKey.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/RowLabels.hpp>

#include <InboxSweepModuleDomain/Mail/Mail.hpp>
#include <InboxSweepModuleDomain/Mail/Sender.hpp>

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace InboxSweepModule {

/// The dominant sender of a growing set of mails, kept as mails are added: counts per sender group key with one
/// representative mail each. Holds the mails by address, so they must outlive it or it must be cleared first.
class DominantSenderTally {
public:
    void add(const InboxSweepModuleDomain::Mail& mail);
    void clear();
    /// The representative mail of the winning key; none before the first mail.
    [[nodiscard]] const InboxSweepModuleDomain::Mail* representative() const {
        return winner_ ? winner_->representative : nullptr;
    }

private:
    struct Entry {
        std::size_t count = 0;
        const InboxSweepModuleDomain::Mail* representative = nullptr;
    };
    using Entries = std::unordered_map<SenderGroupKey, Entry>;
    Entries entries_;
    const Entry* winner_ = nullptr;
    // The entry of the previous mail: a row's mails mostly share one sender, and the same stored bytes need no
    // canonical hashing to find their key.
    Entries::value_type* last_ = nullptr;
};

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

    /// The labels of a row of `identity` whose mails' dominant sender is `dominant` (none without mails).
    [[nodiscard]] RowLabels labelsFor(const RowIdentity& identity,
                                      const InboxSweepModuleDomain::Sender* dominant) const;

    /// The sender with the most mails (by stored address and display name); ties go to the newer latest mail, then
    /// to the smaller identifier of it, whatever the order of `mails`. None for no mails.
    [[nodiscard]] static std::optional<InboxSweepModuleDomain::Sender>
    dominantSender(const std::vector<InboxSweepModuleDomain::Mail>& mails);

    friend bool operator==(const RowLabelPolicy&, const RowLabelPolicy&) = default;
};

} // namespace InboxSweepModule
