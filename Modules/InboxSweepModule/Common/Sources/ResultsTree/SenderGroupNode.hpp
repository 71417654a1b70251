#pragma once

#include <InboxSweepModule/Common/Sources/ResultsTree/ActiveMailFilterReceiving.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailNode.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailsRepresentingNode.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/RowIdentity.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/RowLabelPolicy.hpp>

#include <InboxSweepModuleDomain/Counting/MailTally.hpp>

#include <Platform/Foundation/Calendar.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/ModuleKit/Results/RowProtocols.hpp>
#include <Platform/Publishers/CancellableSet.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/TreeNodes/SelectableTypedChildrenNode.hpp>
#include <Platform/TreeNodes/Sizeable.hpp>
#include <Platform/TreeNodes/TotalSizeable.hpp>
#include <Platform/TreeNodes/TypedNodeType.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

namespace InboxSweepModule {

/// The row of one sender's or one subscription's mails, held as mail rows. Keeps live labels, a tally of its mails,
/// and answers under its category's descendant filter which mail rows are visible and their selection, size, date
/// and unread count, through caches validated by three version counters. Made with `std::make_shared`; main thread
/// only.
class SenderGroupNode final : public Platform::TreeNodes::SelectableTypedChildrenNode<MailNode>,
                              public Platform::ModuleKit::FilteredSelectionRepresentable,
                              public Platform::ModuleKit::WholeRowSelectable,
                              public ActiveMailFilterReceiving,
                              public Platform::ModuleKit::DetailsRowHeightRepresentable,
                              public Platform::ModuleKit::DetailsItemInfoRepresentable,
                              public Platform::ModuleKit::GroupItemInfoRepresentable,
                              public MailsRepresentingNode,
                              public Platform::TreeNodes::TypedNodeType<InboxSweepModuleDomain::Sender>,
                              public Platform::TreeNodes::TotalSizeable,
                              public Platform::TreeNodes::Sizeable,
                              public Platform::ModuleKit::PrioritySortableNode,
                              public Platform::ModuleKit::DateSortableNode,
                              public Platform::ModuleKit::ItemsCountSortableNode,
                              public Platform::ModuleKit::SizeSortableNode,
                              public Platform::ModuleKit::NameSortableNode,
                              public std::enable_shared_from_this<SenderGroupNode> {
public:
    using Signal = Platform::ModuleKit::Live<std::monostate>;
    using NodeIDs = std::unordered_set<const Platform::TreeNodes::Node*>;

    struct VisibleMails {
        std::int64_t filterVersion, childrenVersion, selectionVersion;
        std::vector<std::shared_ptr<MailNode>> nodes;
    };
    struct VisibleMailIDs {
        std::int64_t filterVersion, childrenVersion, selectionVersion;
        NodeIDs ids;
    };
    struct VisibleSortKeys {
        std::int64_t filterVersion, childrenVersion, selectionVersion;
        std::int64_t totalSize;
        std::int64_t size;
        Platform::Foundation::Date latestDate;
    };
    struct SuggestionMatches {
        std::int64_t generation;
        std::int64_t count;
        std::optional<std::vector<std::shared_ptr<MailNode>>> nodes;
        std::optional<NodeIDs> ids;
    };
    /// The matching mail rows and their identities.
    struct MatchedMails {
        std::vector<std::shared_ptr<MailNode>> nodes;
        NodeIDs ids;
    };

    /// Named by the title of the identity's labels without mails; without a policy the standard one. The tally
    /// counts years in `calendar`, the user's current one when none.
    explicit SenderGroupNode(RowIdentity identity, std::optional<RowLabelPolicy> labelPolicy = std::nullopt,
                             std::optional<Platform::Foundation::Calendar> calendar = std::nullopt);
    ~SenderGroupNode() override;

    [[nodiscard]] const RowIdentity& identity() const { return identity_; }
    [[nodiscard]] const RowLabelPolicy& labelPolicy() const { return labelPolicy_; }
    /// The current labels, then each change.
    [[nodiscard]] const Platform::Publishers::CurrentValueSubject<RowLabels, Platform::Publishers::Never>&
    labels() const {
        return labels_;
    }
    [[nodiscard]] const InboxSweepModuleDomain::MailTally& tally() const { return tally_; }
    [[nodiscard]] std::int64_t activeFilterVersion() const { return activeFilterVersion_; }
    [[nodiscard]] std::int64_t childrenVersion() const { return childrenVersion_; }
    [[nodiscard]] std::int64_t selectionVersion() const { return selectionVersion_; }

    void applyActiveFilter(std::optional<MailRowPredicate> predicate, bool narrowsBySelection) override;
    /// After mails of some mail rows were replaced in place: recount, and tell the presentation.
    void noteChildStatesChanged();
    void rebuildTally();

    [[nodiscard]] std::vector<std::shared_ptr<MailNode>> visibleChildren() const;
    [[nodiscard]] bool containsChild(const Platform::TreeNodes::Node& node) const;
    [[nodiscard]] Platform::TreeNodes::SelectionState visibleSelectionState() const;
    /// Only while a predicate is active.
    [[nodiscard]] VisibleSortKeys visibleSortKeys() const;
    [[nodiscard]] std::int64_t visibleSize() const;
    [[nodiscard]] Platform::Foundation::Date latestDate() const;
    [[nodiscard]] std::int64_t unreadCount() const;
    [[nodiscard]] MatchedMails suggestionMatches(InboxSweepModuleDomain::SmartSuggestion suggestion,
                                                 const InboxSweepModuleDomain::SmartSuggestionContext& context,
                                                 std::int64_t generation) const;

    [[nodiscard]] std::vector<std::shared_ptr<Platform::TreeNodes::NodePropertyType>> nodeProperties() const override;
    /// The sender's identified name and address, and the list identifier of a list subscription; made once.
    [[nodiscard]] std::string searchableDescription() const override;
    /// Fires once at once for each subscriber, then on a filter, children, size, selection or child-state change.
    [[nodiscard]] Signal presentationDidChange() const;

    [[nodiscard]] Platform::TreeNodes::SelectionState filteredSelectionState() const override;
    [[nodiscard]] std::optional<std::vector<std::shared_ptr<Platform::TreeNodes::Selectable>>>
    filteredSelectionTargets() const override;
    /// Subscription rows are selected as a whole.
    [[nodiscard]] bool selectsWholeRow() const { return identity_.kind() == RowIdentity::Case::subscription; }

    [[nodiscard]] std::optional<double> rowHeight() const override { return std::nullopt; }
    [[nodiscard]] std::shared_ptr<Platform::ModuleKit::DetailsItemInfoContainer> detailsItemInfo() override;
    [[nodiscard]] std::shared_ptr<Platform::ModuleKit::GroupItemInfoContainer> groupItemInfo() override;

    [[nodiscard]] std::vector<InboxSweepModuleDomain::Mail> visibleMails() const override;
    [[nodiscard]] std::vector<InboxSweepModuleDomain::Mail> allMails() const override;
    [[nodiscard]] std::int64_t mailCount() const override { return tally_.total(); }
    [[nodiscard]] std::optional<InboxSweepModuleDomain::MailSubscription> subscription() const override;
    [[nodiscard]] std::int64_t mailCount(const InboxSweepModuleDomain::MailFilter& filter,
                                         const InboxSweepModuleDomain::MailFilterContext& context) const override;
    [[nodiscard]] bool hasMails(const InboxSweepModuleDomain::MailFilter& filter,
                                const InboxSweepModuleDomain::MailFilterContext& context) const override;
    [[nodiscard]] std::int64_t suggestionMatchCount(InboxSweepModuleDomain::SmartSuggestion suggestion,
                                                    const InboxSweepModuleDomain::SmartSuggestionContext& context,
                                                    std::int64_t generation) const override;
    [[nodiscard]] bool hasSuggestionMatches(InboxSweepModuleDomain::SmartSuggestion suggestion,
                                            const InboxSweepModuleDomain::SmartSuggestionContext& context,
                                            std::int64_t generation) const override;
    [[nodiscard]] std::int64_t selectedMailCount() const override;
    [[nodiscard]] std::int64_t selectedDraftCount() const override;

    [[nodiscard]] InboxSweepModuleDomain::Sender item() const override { return model_; }
    [[nodiscard]] std::shared_ptr<Platform::TreeNodes::SizerType> totalSizer() const override { return totalSizer_; }
    [[nodiscard]] std::shared_ptr<Platform::TreeNodes::SizerType> sizer() const override { return sizer_; }
    [[nodiscard]] const Platform::TreeNodes::Sizeable* asSizeable() const override { return this; }
    [[nodiscard]] const Platform::TreeNodes::TotalSizeable* asTotalSizeable() const override { return this; }

    [[nodiscard]] bool sortPriority() const override { return sortItemsCount() != 0; }
    [[nodiscard]] std::optional<Platform::Foundation::Date> sortDate() const override { return latestDate(); }
    [[nodiscard]] std::int64_t sortItemsCount() const override;
    [[nodiscard]] std::int64_t sortSize() const override { return visibleSize(); }
    [[nodiscard]] std::string sortName() const override { return name(); }

protected:
    void childrenDidJoin(const Nodes& added) override { childrenChanged(added, TallyChange::add); }
    void childrenDidLeave(const Nodes& removed) override { childrenChanged(removed, TallyChange::remove); }
    void childrenCountChanged(std::size_t) override { refreshLabels(); }
    /// The selection and the two sizers, made with the row.
    [[nodiscard]] bool nodePropertiesAreFixed() const override { return true; }

private:
    enum class TallyChange { add, remove };

    struct Start {
        RowLabelPolicy policy;
        RowLabels labels;
        Platform::Foundation::Calendar calendar;
    };
    SenderGroupNode(RowIdentity identity, Start start);

    void refreshLabels();
    void childrenChanged(const Nodes& nodes, TallyChange change);
    [[nodiscard]] bool hasPredicate() const { return activePredicate_.has_value(); }
    [[nodiscard]] std::int64_t selectionKey() const { return activeFilterNarrowsBySelection_ ? selectionVersion_ : 0; }
    template <typename Cache> [[nodiscard]] bool isValid(const std::optional<Cache>& cache) const {
        return cache && cache->filterVersion == activeFilterVersion_ && cache->childrenVersion == childrenVersion_ &&
               cache->selectionVersion == selectionKey();
    }
    [[nodiscard]] Platform::TreeNodes::SelectionState computedVisibleSelectionState() const;
    [[nodiscard]] const Platform::Publishers::PassthroughSubject<std::monostate, Platform::Publishers::Never>&
    childStatesDidChange() const;

    const RowIdentity identity_;
    const InboxSweepModuleDomain::Sender model_;
    const RowLabelPolicy labelPolicy_;
    const Platform::Publishers::CurrentValueSubject<RowLabels, Platform::Publishers::Never> labels_;
    // The dominant sender over the mail rows' models, fed as rows arrive; a removal or an in-place refresh makes
    // it stale, and the next count change recounts it from the rows.
    DominantSenderTally senderTally_;
    bool senderTallyStale_ = false;
    // The sender `labels_` were made from; labels depend on nothing else of the mails.
    InboxSweepModuleDomain::Sender labelledSender_;
    Platform::Publishers::CancellableSet labelCancellables_;
    const std::shared_ptr<Platform::TreeNodes::SizerType> sizer_;
    const std::shared_ptr<Platform::TreeNodes::SizerType> totalSizer_;
    InboxSweepModuleDomain::MailTally tally_;
    mutable std::optional<std::pair<std::int64_t, Platform::Foundation::Date>> latestDateCache_;
    std::shared_ptr<Platform::ModuleKit::GroupItemInfoContainer> groupItemInfo_;
    std::shared_ptr<Platform::ModuleKit::DetailsItemInfoContainer> detailsItemInfo_;
    mutable std::optional<std::string> lazySearchableDescription_;
    const Platform::Publishers::CurrentValueSubject<std::optional<MailRowPredicate>, Platform::Publishers::Never>
        activeMailFilter_;
    mutable std::optional<Platform::Publishers::PassthroughSubject<std::monostate, Platform::Publishers::Never>>
        childStatesDidChange_;
    struct VisibleSelection {
        std::int64_t filterVersion, childrenVersion, selectionVersion;
        Platform::TreeNodes::SelectionState state;
    };
    mutable std::optional<VisibleSelection> visibleSelectionCache_;
    mutable std::optional<VisibleMails> visibleCache_;
    mutable std::optional<VisibleMailIDs> visibleIDsCache_;
    mutable std::optional<VisibleSortKeys> sortKeysCache_;
    std::int64_t activeFilterVersion_ = 0;
    std::int64_t childrenVersion_ = 0;
    std::int64_t selectionVersion_ = 0;
    bool activeFilterNarrowsBySelection_ = false;
    mutable std::map<InboxSweepModuleDomain::SmartSuggestion::Case, SuggestionMatches> suggestionMemo_;
    mutable std::optional<Signal> presentationDidChange_;
    struct UnreadCount {
        std::int64_t filterVersion, childrenVersion, selectionVersion;
        std::int64_t count;
    };
    mutable std::optional<UnreadCount> unreadCache_;
    // The predicate `activeMailFilter_` holds, kept beside it: the subject hands out copies, and the caches'
    // validity checks ask for it on every read.
    std::optional<MailRowPredicate> activePredicate_;
};

} // namespace InboxSweepModule
