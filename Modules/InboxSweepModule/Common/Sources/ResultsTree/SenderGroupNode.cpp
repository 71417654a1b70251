/*
 * Keeps one sender or subscription row of the results tree: its mail rows as children, and the
 * labels, counts, sizes and selection state derived from them. Changes to the children, to their
 * mails or to the filter raise version numbers, and derived answers are cached together with the
 * versions they were computed from, so a stale answer is recomputed at the next read. Without a
 * filter predicate most reads come straight from the running tally or the sizer; with one they
 * walk the visible children. The screen gets its values through publishers that recompute from the
 * row whenever a shared change signal fires.
 */
#include <InboxSweepModule/Common/Sources/ResultsTree/SenderGroupNode.hpp>

#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayTexts.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/RowIcon.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <InboxSweepModuleDomain/Subscriptions/MailSubscriptionPolicy.hpp>

#include <Platform/Foundation/Calendar.hpp>
#include <Platform/ModuleKit/Texts/PanelKitCoreStrings.hpp>
#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/TreeNodes/SelectableSizer.hpp>
#include <Platform/TreeNodes/SimpleSizer.hpp>

#include <algorithm>
#include <typeinfo>

namespace InboxSweepModule {
namespace {

using InboxSweepModuleDomain::Mail;
using InboxSweepModuleDomain::MailKind;
using InboxSweepModuleDomain::MailTally;
using InboxSweepModuleDomain::Sender;
using Platform::Foundation::Date;
using Platform::ModuleKit::DetailsItemContentAlignment;
using Platform::ModuleKit::DetailsItemControl;
using Platform::ModuleKit::DetailsItemInfoContainer;
using Platform::ModuleKit::DetailsItemLeadingControlAlignment;
using Platform::ModuleKit::DetailsItemLeadingInfoAlignment;
using Platform::ModuleKit::DetailsItemSubtitleConfig;
using Platform::ModuleKit::DetailsItemTitleMarker;
using Platform::ModuleKit::DetailsItemTitleWeight;
using Platform::ModuleKit::GroupItemInfoContainer;
using Platform::ModuleKit::GroupItemInfoContainerValue;
using Platform::ModuleKit::ModuleImage;
using Platform::Publishers::Just;
using Platform::TreeNodes::SelectionState;
using Strings = InboxSweepModuleStrings;

/// The module library's caption of a group row ("Open").
constexpr std::size_t groupRowCaption = 131;

std::string countText(std::int64_t count) {
    return Strings::text(Strings::emailCleanupManagerSenderCountFormat(count));
}

std::string sizeText(std::int64_t bytes) {
    return Platform::ModuleKit::ByteSizeNodeFormatter::shared().string(bytes);
}

} // namespace

// Resolves the defaults, then delegates. The identity is copied into the call, not moved, because
// the lambda reads it too and the evaluation order of arguments is unspecified. Labels are worked
// out for no mails, so they describe the identity's own sender.
SenderGroupNode::SenderGroupNode(RowIdentity identity, std::optional<RowLabelPolicy> labelPolicy,
                                 std::optional<Platform::Foundation::Calendar> calendar)
    : SenderGroupNode(identity, [&] {
          auto policy = labelPolicy ? std::move(*labelPolicy) : RowLabelPolicy::standard(identity);
          auto labels = policy.labels(identity, {});
          return Start{std::move(policy), std::move(labels),
                       calendar ? std::move(*calendar) : Platform::Foundation::Calendar::current()};
      }()) {}

// The base class is initialised before the members, so it reads the title before start.labels is
// moved into labels_. labelledSender_ starts as the identity's sender, matching the labels made
// for an empty row.
SenderGroupNode::SenderGroupNode(RowIdentity identity, Start start)
    : SelectableTypedChildrenNode<MailNode>(start.labels.title), identity_(std::move(identity)),
      model_(identity_.sender()), labelPolicy_(std::move(start.policy)), labels_(std::move(start.labels)),
      labelledSender_(identity_.sender()), sizer_(std::make_shared<Platform::TreeNodes::SelectableSizer>()),
      totalSizer_(std::make_shared<Platform::TreeNodes::SimpleSizer>(&TotalSizeable::totalSizerOf)),
      tally_(std::move(start.calendar)), activeMailFilter_(std::nullopt) {
    // The source belongs to this row and the subscription ends in its destructor, so it may hold the row plainly.
    selection()
        .onStateChange()
        .dropFirst(1)
        .sink([this](SelectionState) { ++selectionVersion_; })
        .store(labelCancellables_);
}

// Cancels while the members are still alive, since the sink captures this and writes
// selectionVersion_.
SenderGroupNode::~SenderGroupNode() {
    labelCancellables_.removeAll();
}

// Brings the published labels in line with the dominant sender of the current children. It sends
// only on a real change, so calling it again with nothing changed is cheap and silent.
void SenderGroupNode::refreshLabels() {
    // The tally can add but not subtract, and it holds mails by address. After a removal or an
    // in-place change it is therefore rebuilt from the children before its representative is read.
    if (senderTallyStale_) {
        senderTally_.clear();
        for (const auto& child : typedChildren()) {
            senderTally_.add(child->model());
        }
        senderTallyStale_ = false;
    }
    // Without mails the labels are those of the identity's own sender.
    const Mail* representative = senderTally_.representative();
    const Sender& sender = representative ? representative->sender() : identity_.sender();
    // Compares the stored texts, not the cleaned ones, to skip the label rules while the same
    // sender stays dominant.
    if (labelledSender_.address() == sender.address() && labelledSender_.displayName() == sender.displayName()) {
        return;
    }
    labelledSender_ = sender;
    auto labels = labelPolicy_.labelsFor(identity_, &labelledSender_);
    // Two senders with different stored texts can still give equal labels, in which case
    // subscribers are not woken.
    if (!(labels == labels_.value())) {
        labels_.send(labels);
    }
}

// Updates the tallies, versions and memo for nodes that were added or removed. The children list
// must already hold the change, because the tally's total is compared with its size below. Labels
// are not touched here; refreshLabels does that.
void SenderGroupNode::childrenChanged(const Nodes& nodes, TallyChange change) {
    if (change == TallyChange::remove) {
        // A removed mail may be the representative, so the whole sender tally is marked for
        // rebuilding. While it is marked, additions are skipped as well, because the rebuild reads
        // all children anyway.
        senderTallyStale_ = true;
    } else if (!senderTallyStale_) {
        for (const auto& node : nodes) {
            if (node) {
                senderTally_.add(static_cast<const MailNode&>(*node).model());
            }
        }
    }
    for (const auto& node : nodes) {
        // Only nodes whose exact type is MailNode enter the mail tally; null entries and other
        // node types are passed over.
        if (!node || typeid(*node) != typeid(MailNode)) {
            continue;
        }
        const auto& mail = static_cast<const MailNode&>(*node).model();
        change == TallyChange::add ? tally_.add(mail) : tally_.remove(mail);
    }
    // Falls back to a full count when the running total drifts from the children. If a node
    // already counted among 5 children were reported as added again, the total would be 6 against
    // 5 and the tally would be rebuilt.
    if (tally_.total() != static_cast<std::int64_t>(typedChildren().size())) {
        rebuildTally();
    }
    // Raising the version outdates the caches stored with the old one. The suggestion memo is
    // keyed by the caller's generation instead, so it has to be cleared by hand.
    ++childrenVersion_;
    suggestionMemo_.clear();
}

void SenderGroupNode::rebuildTally() {
    MailTally tally(Platform::Foundation::Calendar::current());
    for (const auto& child : typedChildren()) {
        tally.add(child->model());
    }
    tally_ = std::move(tally);
}

// For mails that changed inside rows that stayed in place. The number of children is the same, so
// the size check in childrenChanged would not notice; both tallies are renewed outright. The event
// goes out last, so that subscribers reading the row in response get fresh answers.
void SenderGroupNode::noteChildStatesChanged() {
    senderTallyStale_ = true;
    rebuildTally();
    ++childrenVersion_;
    suggestionMemo_.clear();
    childStatesDidChange().send(std::monostate{});
}

// The version and the predicate are set before the send, because subscribers may read the visible
// mails while it runs. The predicate is copied into activePredicate_ first, as the send then takes
// it by move.
void SenderGroupNode::applyActiveFilter(std::optional<MailRowPredicate> predicate, bool narrowsBySelection) {
    ++activeFilterVersion_;
    activeFilterNarrowsBySelection_ = narrowsBySelection;
    activePredicate_ = predicate;
    activeMailFilter_.send(std::move(predicate));
}

const Platform::Publishers::PassthroughSubject<std::monostate, Platform::Publishers::Never>&
SenderGroupNode::childStatesDidChange() const {
    // Made on first request, which may also come from noteChildStatesChanged sending on it.
    if (!childStatesDidChange_) {
        childStatesDidChange_.emplace();
    }
    return *childStatesDidChange_;
}

// The children the active predicate accepts, in child order, or all of them when there is none.
// The other visible figures build on this list, so they agree on what is visible.
std::vector<std::shared_ptr<MailNode>> SenderGroupNode::visibleChildren() const {
    if (!activePredicate_) {
        return typedChildren();
    }
    if (isValid(visibleCache_)) {
        return visibleCache_->nodes;
    }
    std::vector<std::shared_ptr<MailNode>> nodes;
    for (const auto& child : typedChildren()) {
        if ((*activePredicate_)(*child)) {
            nodes.push_back(child);
        }
    }
    // Stored with the filter version, the children version and selectionKey(), the same three
    // values the other visible caches carry.
    visibleCache_ = VisibleMails{activeFilterVersion_, childrenVersion_, selectionKey(), nodes};
    return nodes;
}

bool SenderGroupNode::containsChild(const Platform::TreeNodes::Node& node) const {
    // With no filter, being a direct child is enough, and the parent pointer answers that without
    // a walk.
    if (!hasPredicate()) {
        return node.parent() == this;
    }
    // Builds a set of node addresses once, so that asking about many nodes does not scan the
    // visible list each time. A node matches by being the same object, not by holding an equal
    // mail.
    if (!isValid(visibleIDsCache_)) {
        NodeIDs ids;
        for (const auto& child : visibleChildren()) {
            ids.insert(child.get());
        }
        visibleIDsCache_ = VisibleMailIDs{activeFilterVersion_, childrenVersion_, selectionKey(), std::move(ids)};
    }
    return visibleIDsCache_->ids.contains(&node);
}

// The combined state of the visible children, read from each child at every call. Three visible
// mails with two selected give mixed; a filter that lets none through gives empty.
SelectionState SenderGroupNode::computedVisibleSelectionState() const {
    const auto visible = visibleChildren();
    if (visible.empty()) {
        return SelectionState::empty;
    }
    const auto all = [&](SelectionState state) {
        return std::all_of(visible.begin(), visible.end(),
                           [state](const auto& child) { return child->selection().state() == state; });
    };
    if (all(SelectionState::selected)) {
        return SelectionState::selected;
    }
    if (all(SelectionState::deselected)) {
        return SelectionState::deselected;
    }
    return SelectionState::mixed;
}

SelectionState SenderGroupNode::visibleSelectionState() const {
    // If the row is selected as a whole, or nothing is filtered, the row's own state is the answer
    // and no child needs to be read.
    if (selectsWholeRow() || !hasPredicate()) {
        return selection().state();
    }
    // Compares selectionVersion_ itself where the other caches use selectionKey(), since this
    // answer depends on the children's selection under every filter.
    if (visibleSelectionCache_ && visibleSelectionCache_->filterVersion == activeFilterVersion_ &&
        visibleSelectionCache_->childrenVersion == childrenVersion_ &&
        visibleSelectionCache_->selectionVersion == selectionVersion_) {
        return visibleSelectionCache_->state;
    }
    const auto state = computedVisibleSelectionState();
    visibleSelectionCache_ = VisibleSelection{activeFilterVersion_, childrenVersion_, selectionVersion_, state};
    return state;
}

// Same answer as visibleSelectionState but without its cache, so it reads the children's selection
// as it stands at the moment of the call.
SelectionState SenderGroupNode::filteredSelectionState() const {
    if (selectsWholeRow() || !hasPredicate()) {
        return selection().state();
    }
    return computedVisibleSelectionState();
}

// No value means the selection applies to the row itself, in the same cases where
// filteredSelectionState answers the row's own state. An empty list is different: a filter is
// active and accepts no mail.
std::optional<std::vector<std::shared_ptr<Platform::TreeNodes::Selectable>>>
SenderGroupNode::filteredSelectionTargets() const {
    if (selectsWholeRow() || !hasPredicate()) {
        return std::nullopt;
    }
    const auto visible = visibleChildren();
    return std::vector<std::shared_ptr<Platform::TreeNodes::Selectable>>(visible.begin(), visible.end());
}

// Sums the size and finds the newest date of the visible mails in one pass, so sorting by either
// costs a single walk.
SenderGroupNode::VisibleSortKeys SenderGroupNode::visibleSortKeys() const {
    const auto totalSize = totalSizer_->size();
    // The total size is checked as well, because a size change reaches the sizer without
    // necessarily raising one of the versions.
    if (isValid(sortKeysCache_) && sortKeysCache_->totalSize == totalSize) {
        return *sortKeysCache_;
    }
    std::int64_t size = 0;
    // Stays at the distant past when no mail is visible, so such a row sorts as the oldest.
    // Visible mails of 2,000 and 3,500 bytes give a size of 5,500.
    auto latest = Date::distantPast();
    for (const auto& child : visibleChildren()) {
        size += child->model().size();
        latest = std::max(latest, child->model().date());
    }
    sortKeysCache_ = VisibleSortKeys{activeFilterVersion_, childrenVersion_, selectionKey(), totalSize, size, latest};
    return *sortKeysCache_;
}

std::int64_t SenderGroupNode::visibleSize() const {
    return hasPredicate() ? visibleSortKeys().size : totalSizer_->size();
}

Date SenderGroupNode::latestDate() const {
    if (hasPredicate()) {
        return visibleSortKeys().latestDate;
    }
    // The unfiltered date depends on the children alone, so the children version is its whole
    // cache key.
    if (latestDateCache_ && latestDateCache_->first == childrenVersion_) {
        return latestDateCache_->second;
    }
    auto latest = Date::distantPast();
    for (const auto& child : typedChildren()) {
        latest = std::max(latest, child->model().date());
    }
    latestDateCache_.emplace(childrenVersion_, latest);
    return latest;
}

std::int64_t SenderGroupNode::unreadCount() const {
    // The tally covers the whole row, so it can answer only while nothing is filtered out.
    if (!hasPredicate()) {
        return tally_.count(MailKind::unread);
    }
    if (isValid(unreadCache_)) {
        return unreadCache_->count;
    }
    const auto visible = visibleChildren();
    const auto count =
        std::count_if(visible.begin(), visible.end(), [](const auto& child) { return child->model().isUnread(); });
    unreadCache_ = UnreadCount{activeFilterVersion_, childrenVersion_, selectionKey(), count};
    return count;
}

// Counts over all children, whatever the active filter. The context is not part of the memo key,
// so a caller whose context changed must pass a new generation to get a new count.
std::int64_t SenderGroupNode::suggestionMatchCount(InboxSweepModuleDomain::SmartSuggestion suggestion,
                                                   const InboxSweepModuleDomain::SmartSuggestionContext& context,
                                                   std::int64_t generation) const {
    if (const auto found = suggestionMemo_.find(suggestion);
        found != suggestionMemo_.end() && found->second.generation == generation) {
        return found->second.count;
    }
    const auto& children = typedChildren();
    const auto count = std::count_if(children.begin(), children.end(),
                                     [&](const auto& child) { return suggestion.matches(child->model(), context); });
    // Only the count is stored; the empty node and id slots tell suggestionMatches that it still
    // has to collect them.
    suggestionMemo_.insert_or_assign(suggestion, SuggestionMatches{generation, count, std::nullopt, std::nullopt});
    return count;
}

SenderGroupNode::MatchedMails
SenderGroupNode::suggestionMatches(InboxSweepModuleDomain::SmartSuggestion suggestion,
                                   const InboxSweepModuleDomain::SmartSuggestionContext& context,
                                   std::int64_t generation) const {
    // An entry left by suggestionMatchCount has the right generation but no nodes, so it does not
    // satisfy this lookup. The fuller entry written below replaces it and serves later counts too.
    if (const auto found = suggestionMemo_.find(suggestion); found != suggestionMemo_.end() &&
                                                             found->second.generation == generation &&
                                                             found->second.nodes && found->second.ids) {
        return {*found->second.nodes, *found->second.ids};
    }
    MatchedMails matched;
    for (const auto& child : typedChildren()) {
        if (suggestion.matches(child->model(), context)) {
            matched.nodes.push_back(child);
            matched.ids.insert(child.get());
        }
    }
    suggestionMemo_.insert_or_assign(
        suggestion,
        SuggestionMatches{generation, static_cast<std::int64_t>(matched.nodes.size()), matched.nodes, matched.ids});
    return matched;
}

bool SenderGroupNode::hasSuggestionMatches(InboxSweepModuleDomain::SmartSuggestion suggestion,
                                           const InboxSweepModuleDomain::SmartSuggestionContext& context,
                                           std::int64_t generation) const {
    return suggestionMatchCount(suggestion, context, generation) > 0;
}

std::vector<Mail> SenderGroupNode::visibleMails() const {
    std::vector<Mail> mails;
    for (const auto& child : visibleChildren()) {
        mails.push_back(child->model());
    }
    return mails;
}

std::vector<Mail> SenderGroupNode::allMails() const {
    std::vector<Mail> mails;
    mails.reserve(typedChildren().size());
    for (const auto& child : typedChildren()) {
        mails.push_back(child->model());
    }
    return mails;
}

std::optional<InboxSweepModuleDomain::MailSubscription> SenderGroupNode::subscription() const {
    const auto& key = identity_.subscriptionKey();
    // A row for a plain sender has no subscription key and so never forms a subscription, however
    // many mails it holds.
    if (!key) {
        return std::nullopt;
    }
    // Made from all mails, not the visible ones, so filtering the row does not change its
    // subscription.
    return InboxSweepModuleDomain::MailSubscription::make(*key, allMails(),
                                                          InboxSweepModuleDomain::MailSubscriptionPolicy::standard());
}

std::int64_t SenderGroupNode::mailCount(const InboxSweepModuleDomain::MailFilter& filter,
                                        const InboxSweepModuleDomain::MailFilterContext& context) const {
    // Answered by the tally without visiting the children. It covers the whole row; the filter
    // passed in is separate from the active one.
    return tally_.count(filter, context);
}

bool SenderGroupNode::hasMails(const InboxSweepModuleDomain::MailFilter& filter,
                               const InboxSweepModuleDomain::MailFilterContext& context) const {
    return mailCount(filter, context) > 0;
}

// Counts selected mails including those the active filter hides. A fully selected row takes the
// tally's total, and only a mixed one needs a walk: 4 mails with 3 selected give 3.
std::int64_t SenderGroupNode::selectedMailCount() const {
    switch (selection().state()) {
    case SelectionState::selected:
        return tally_.total();
    case SelectionState::mixed: {
        const auto& children = typedChildren();
        return std::count_if(children.begin(), children.end(),
                             [](const auto& child) { return child->selection().state() == SelectionState::selected; });
    }
    case SelectionState::deselected:
    case SelectionState::empty:
        return 0;
    }
    return 0;
}

// Follows selectedMailCount, with the draft count of the tally standing in for the total when the
// whole row is selected.
std::int64_t SenderGroupNode::selectedDraftCount() const {
    switch (selection().state()) {
    case SelectionState::selected:
        return tally_.count(MailKind::draft);
    case SelectionState::mixed: {
        const auto& children = typedChildren();
        return std::count_if(children.begin(), children.end(), [](const auto& child) {
            return child->model().isDraft() && child->selection().state() == SelectionState::selected;
        });
    }
    case SelectionState::deselected:
    case SelectionState::empty:
        return 0;
    }
    return 0;
}

// Also the number shown in the row's count text, so sorting and display agree under a filter.
std::int64_t SenderGroupNode::sortItemsCount() const {
    return hasPredicate() ? static_cast<std::int64_t>(visibleChildren().size()) : tally_.total();
}

std::vector<std::shared_ptr<Platform::TreeNodes::NodePropertyType>> SenderGroupNode::nodeProperties() const {
    // The base class's properties are kept and both sizers appended after them.
    auto properties = SelectableTypedChildrenNode<MailNode>::nodeProperties();
    properties.push_back(sizer_);
    properties.push_back(totalSizer_);
    return properties;
}

std::string SenderGroupNode::searchableDescription() const {
    // Built once and then reused. Missing parts are left out together with their space, so a name
    // and a list without an address are still joined by one space.
    if (lazySearchableDescription_) {
        return *lazySearchableDescription_;
    }
    std::optional<std::string> list;
    if (const auto& key = identity_.subscriptionKey();
        key && key->kind() == InboxSweepModuleDomain::MailSubscriptionKey::Case::list) {
        list = key->text();
    }
    std::string text;
    for (const auto& part : {model_.identifiedName(), model_.identifiedAddress(), list}) {
        if (part) {
            if (!text.empty()) {
                text += ' ';
            }
            text += *part;
        }
    }
    lazySearchableDescription_ = text;
    return text;
}

// One signal for anything that can alter the row's visible figures: the filter, the child count,
// the total size, the selection or the mails' own state. It carries no data; receivers read the
// row again.
SenderGroupNode::Signal SenderGroupNode::presentationDidChange() const {
    if (!presentationDidChange_) {
        const auto toSignal = [](const auto&) { return std::monostate{}; };
        const auto sources =
            activeMailFilter_.eraseToAnyPublisher()
                .map(toSignal)
                .merge(childrenCountDidChange().map(toSignal), totalSizer_->sizePublisher().map(toSignal))
                .merge(selection().onStateChange().map(toSignal), childStatesDidChange().eraseToAnyPublisher());
        // The share comes before the prepend, so subscribers use one set of upstream subscriptions
        // while each still gets an immediate first signal to fill its initial value.
        presentationDidChange_ = sources.share().prepend(std::monostate{});
    }
    return *presentationDidChange_;
}

std::shared_ptr<GroupItemInfoContainer> SenderGroupNode::groupItemInfo() {
    if (groupItemInfo_) {
        return groupItemInfo_;
    }
    // The row owns the container, so capturing it strongly would form a cycle and keep both alive.
    // This needs the row to be owned by a shared_ptr already; before that the weak pointer is
    // empty and the texts stay blank.
    const std::weak_ptr<SenderGroupNode> weak = weak_from_this();
    const auto signal = presentationDidChange();
    groupItemInfo_ = std::make_shared<GroupItemInfoContainer>(GroupItemInfoContainer{
        .title = labels_.eraseToAnyPublisher().map([](const RowLabels& labels) { return labels.title; }),
        .name = name(),
        .subtitle = signal.map([weak](std::monostate) -> std::optional<std::string> {
            const auto row = weak.lock();
            if (!row) {
                return std::nullopt;
            }
            // Taken from the visible mails, so a filter can change which kind dominates. With no
            // dominant kind there is no subtitle.
            const auto kind = InboxSweepModuleDomain::SenderGroup(row->model_, row->visibleMails()).dominantKind();
            return kind ? mailKindTitle(*kind) : std::nullopt;
        }),
        .caption = Platform::ModuleKit::PanelKitCoreStrings::text(groupRowCaption),
        .value = signal.map([weak](std::monostate) -> std::optional<GroupItemInfoContainerValue> {
            const auto row = weak.lock();
            if (!row) {
                return std::nullopt;
            }
            return GroupItemInfoContainerValue{GroupItemInfoContainerValue::Kind::twoTexts,
                                               countText(row->sortItemsCount()), sizeText(row->visibleSize())};
        }),
        .accessory = Just(std::optional<std::string>()),
        .secondaryCaption = Just(std::optional<std::string>()),
        .icon = Just(std::optional<ModuleImage>(managerMailIcon())),
    });
    return groupItemInfo_;
}

// Built on first read and kept. Title and subtitle follow the labels, while size, count and badge
// follow the change signal; the remaining fields are constants.
std::shared_ptr<DetailsItemInfoContainer> SenderGroupNode::detailsItemInfo() {
    if (detailsItemInfo_) {
        return detailsItemInfo_;
    }
    const std::weak_ptr<SenderGroupNode> weak = weak_from_this();
    const auto signal = presentationDidChange();
    const auto labels = labels_.eraseToAnyPublisher();
    detailsItemInfo_ = std::make_shared<DetailsItemInfoContainer>(DetailsItemInfoContainer{
        .title = labels.map([](const RowLabels& labels) { return labels.title; }),
        .subtitle = labels.map([](const RowLabels& labels) -> std::optional<DetailsItemSubtitleConfig> {
            if (!labels.description) {
                return std::nullopt;
            }
            return DetailsItemSubtitleConfig{DetailsItemSubtitleConfig::Kind::text, *labels.description,
                                             *labels.description};
        }),
        .size = signal.map([weak](std::monostate) -> std::optional<std::string> {
            const auto row = weak.lock();
            return sizeText(row ? row->visibleSize() : 0);
        }),
        .sizeIsLoading = Just(false),
        .imageSource = Just(std::optional<ModuleImage>(managerMailIcon())),
        .leadingImage = Just(std::optional<ModuleImage>()),
        .leadingImageTooltip = std::nullopt,
        .formattedDate = signal.map([weak](std::monostate) -> std::optional<std::string> {
            // The date field carries the mail count for a group row. If the row is already gone,
            // the text is that of zero mails.
            const auto row = weak.lock();
            return countText(row ? row->sortItemsCount() : 0);
        }),
        .formattedDateToolTip = std::nullopt,
        .leadingControl = Just(DetailsItemControl::checkbox),
        .trailingControl = Just(DetailsItemControl::none),
        .trailingInfoControl = Just(DetailsItemControl::none),
        .titleWeight = Just(DetailsItemTitleWeight::regular),
        .titleMarker = Just(std::optional<DetailsItemTitleMarker>()),
        .iconBadge = signal.map([weak](std::monostate) -> std::optional<std::string> {
            const auto row = weak.lock();
            const auto unread = row ? row->unreadCount() : 0;
            // Zero unread mails give no badge at all, not a badge showing 0.
            return unread > 0 ? std::optional<std::string>(compactCountText(unread)) : std::nullopt;
        }),
        .detailText = Just(std::optional<Platform::RichText::AttributedString>()),
        .leadingInfoAlignment = Just(DetailsItemLeadingInfoAlignment::left),
        .leadingControlAlignment = Just(DetailsItemLeadingControlAlignment::center),
        .contentAlignment = Just(DetailsItemContentAlignment{DetailsItemContentAlignment::Kind::center, 0}),
        .subtitleMaximumLines = Just(1),
        .rowHeight = Just(std::optional<double>()),
    });
    return detailsItemInfo_;
}

} // namespace InboxSweepModule
