/*
 * Implements the tree node of one mail category, whose rows are either single mails or sender
 * groups holding mails. `make` builds the node and then `setUp` connects it: the filter pane's
 * choice is pushed down to the rows, and selection changes refresh the selection control. Size
 * events, refreshed mails and a new account address raise `mailGeneration_`, the stamp by which
 * the cached suggestion context and insight are judged current. Footer counts, sender counts and
 * suggestion checks are computed by walking the rows when asked. Subscriptions live in
 * `filterPropagationCancellables_` and hold the node weakly.
 */
#include <InboxSweepModule/Common/Sources/ResultsTree/MailCategoryNode.hpp>

#include <InboxSweepModule/Common/Sources/ResultsTree/CleaningCategories.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupRootNode.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/FilterPaneTexts.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleAsset.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Foundation/Calendar.hpp>
#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>
#include <Platform/Publishers/Just.hpp>
#include <Platform/TreeNodes/SelectableSizer.hpp>
#include <Platform/TreeNodes/SimpleSizer.hpp>

#include <algorithm>
#include <type_traits>

namespace InboxSweepModule {

using namespace InboxSweepModuleDomain;
using Platform::Concurrency::Duration;
using Platform::TreeNodes::SelectionState;
using Strings = InboxSweepModuleStrings;

namespace {

// Spaces out selection control refreshes and footer text updates, since selecting many rows can
// raise a burst of events and each footer update walks the rows.
constexpr Duration selectionThrottle = Duration::milliseconds(200);
constexpr Duration recountThrottle = Duration::milliseconds(250);

// Selects at compile time between rows that are sender groups and rows that are mails. It has to
// be used with `if constexpr`, because the branch for one row type calls members the other need
// not have.
template <typename Row> constexpr bool groupsMails = std::is_same_v<Row, SenderGroupNode>;

// The counting methods treat every state other than deselected as holding some selection, so a
// partly selected category is still walked.
bool isDeselected(const Platform::TreeNodes::Selectable& node) {
    return node.selection().state() == SelectionState::deselected;
}

// Turns an empty function into "no predicate", so that rows are told to drop their filter instead
// of being handed a wrapped function that throws when called.
std::optional<MailRowPredicate> predicateOf(const std::function<bool(const Platform::TreeNodes::Node&)>& filter) {
    if (!filter) {
        return std::nullopt;
    }
    return MailRowPredicate(filter);
}

} // namespace

std::string mailCategoryTitle(MailCategory category) {
    switch (category) {
    case MailCategory::smartCleanup:
        return Strings::text(Strings::emailCleanupManagerCategorySmartCleanup);
    case MailCategory::newslettersAndPromotions:
        return Strings::text(Strings::emailCleanupManagerCategoryNewsletters);
    case MailCategory::manageSubscriptions:
        return Strings::text(Strings::emailCleanupManagerCategorySubscriptions);
    case MailCategory::spam:
        return Strings::text(Strings::emailCleanupManagerCategorySpam);
    case MailCategory::drafts:
        return Strings::text(Strings::emailCleanupManagerCategoryDrafts);
    case MailCategory::senders:
        return Strings::text(Strings::emailCleanupManagerCategorySenders);
    }
    return {};
}

// Shown under the category's name by `groupedInfo` as long as no offered suggestion is the
// selected filter.
std::string mailCategoryDescription(MailCategory category) {
    switch (category) {
    case MailCategory::smartCleanup:
        return Strings::text(Strings::emailCleanupManagerDescSmartCleanup);
    case MailCategory::newslettersAndPromotions:
        return Strings::text(Strings::emailCleanupManagerDescNewsletters);
    case MailCategory::manageSubscriptions:
        return Strings::text(Strings::emailCleanupManagerDescSubscriptions);
    case MailCategory::spam:
        return Strings::text(Strings::emailCleanupManagerDescSpam);
    case MailCategory::drafts:
        return Strings::text(Strings::emailCleanupManagerDescDrafts);
    case MailCategory::senders:
        return Strings::text(Strings::emailCleanupManagerDescSenders);
    }
    return {};
}

const Platform::ModuleKit::CleaningCategory& mailCleaningCategory(MailCategory category) {
    using Categories = EmailCleanupCleaningCategories;
    switch (category) {
    case MailCategory::smartCleanup:
        return Categories::emailSmartCleanup();
    case MailCategory::newslettersAndPromotions:
        return Categories::emailNewslettersAndPromotions();
    case MailCategory::manageSubscriptions:
        return Categories::emailSubscriptions();
    case MailCategory::spam:
        return Categories::emailSpam();
    case MailCategory::drafts:
        return Categories::emailDrafts();
    case MailCategory::senders:
        return Categories::emailSenders();
    }
    // A reference has to be bound to something, so a value outside the enum falls back to the
    // senders category where the text functions above return an empty string.
    return Categories::emailSenders();
}

// Construction takes two steps because `setUp` calls `weak_from_this`, which yields an empty
// pointer until a `shared_ptr` owns the node. Inside the constructor the subscriptions would
// capture that empty pointer and do nothing.
template <typename Row>
std::shared_ptr<MailCategoryNode<Row>> MailCategoryNode<Row>::make(
    MailCategory mailCategory, std::shared_ptr<Platform::ModuleKit::SelectionControlType> selectionControl,
    Platform::Foundation::Date referenceDate, Platform::Publishers::AnyScheduler recountScheduler,
    std::optional<MailFilterPaneLayout> layout, std::optional<SmartSuggestionContext> suggestionContext) {
    auto node = std::make_shared<MailCategoryNode>(Token{}, mailCategory, std::move(selectionControl), referenceDate,
                                                   std::move(recountScheduler), std::move(layout),
                                                   std::move(suggestionContext));
    node->setUp();
    return node;
}

// A missing layout is replaced by the category's standard one. A missing suggestion context is
// built from the reference date with no account address and no top senders;
// `currentSuggestionContext` fills these in later from `accountAddress_` and the rows.
template <typename Row>
MailCategoryNode<Row>::MailCategoryNode(Token, MailCategory mailCategory,
                                        std::shared_ptr<Platform::ModuleKit::SelectionControlType> selectionControl,
                                        Platform::Foundation::Date referenceDate,
                                        Platform::Publishers::AnyScheduler recountScheduler,
                                        std::optional<MailFilterPaneLayout> layout,
                                        std::optional<SmartSuggestionContext> suggestionContext)
    : Platform::ModuleKit::CategoryNode<Row>(mailCategoryTitle(mailCategory), mailCleaningCategory(mailCategory)),
      selectionControl_(std::move(selectionControl)), mailCategory_(mailCategory),
      sizer_(std::make_shared<Platform::TreeNodes::SelectableSizer>()),
      totalSizer_(std::make_shared<Platform::TreeNodes::SimpleSizer>(&TotalSizeable::totalSizerOf)),
      sortingOptions_(std::make_shared<Platform::ModuleKit::SortingOptions>(makeCategorySortingOptions())),
      layout_(layout ? std::move(*layout) : MailFilterPaneLayout::standard(mailCategory)),
      baseSuggestionContext_(suggestionContext ? std::move(*suggestionContext)
                                               : SmartSuggestionContext(referenceDate, {}, {},
                                                                        Platform::Foundation::Calendar::current(),
                                                                        SmartSuggestion::ageBoundaryMonths())),
      referenceDate_(referenceDate), recountScheduler_(std::move(recountScheduler)) {}

template <typename Row> MailCategoryNode<Row>::~MailCategoryNode() {
    // Ends the subscriptions before the members are destroyed, so none is still attached to the
    // sizers and subjects while they go away.
    filterPropagationCancellables_.removeAll();
}

// Creates the filter pane first, since the subscriptions below read `filtersInfo_` without a null
// check. The closures capture a weak pointer: the node owns its cancellables, so a strong capture
// would form a cycle and keep the node alive for good.
template <typename Row> void MailCategoryNode<Row>::setUp() {
    const std::weak_ptr<MailCategoryNode> weak = this->weak_from_this();

    FilterPaneSources<MailCategoryNode> sources;
    sources.recountTrigger = [](const MailCategoryNode& node) { return node.recountTrigger(); };
    sources.selectionTrigger = [](const MailCategoryNode& node) {
        return node.selection().onStateChange().map([](SelectionState) { return true; });
    };
    // Answers nothing once the node is gone, which lets the pane outlive the node without reaching
    // into it.
    sources.suggestionSnapshot = [weak]() -> std::optional<SuggestionContextSnapshot> {
        if (const auto node = weak.lock()) {
            return node->suggestionContextSnapshot();
        }
        return std::nullopt;
    };
    filtersInfo_ = std::make_shared<Pane>(
        makeCategoryFiltersInfo<MailCategoryNode, Row>(referenceDate_, layout_, std::move(sources)));

    filtersInfo_->selectedFilterPublisher()
        .sink([weak](const std::string& id) {
            if (const auto node = weak.lock()) {
                node->applySelectedFilter(id);
            }
        })
        .store(filterPropagationCancellables_);
    // Covers rows that arrive while a filter is already chosen. `applySelectedFilter` reaches just
    // the rows present at the time of the choice, so without this step late rows would ignore the
    // active filter.
    this->onChildAdded()
        .sink([weak](const Platform::TreeNodes::Node::Nodes& added) {
            const auto node = weak.lock();
            if (!node) {
                return;
            }
            const auto* option = node->filtersInfo_->selectedOption();
            // An option without a descendant filter restricts nothing, so there is nothing to hand
            // to the new rows. The check also guarantees that the function passed on below is not
            // empty.
            if (!option || !option->descendantFilter) {
                return;
            }
            for (const auto& child : added) {
                if (auto* receiving = dynamic_cast<ActiveMailFilterReceiving*>(child.get())) {
                    receiving->applyActiveFilter(option->descendantFilter, option->narrowsBySelection);
                }
            }
        })
        .store(filterPropagationCancellables_);

    this->selection()
        .onStateChange()
        .map([](SelectionState) { return std::monostate{}; })
        .throttle(selectionThrottle, recountScheduler_, true)
        .sink([weak](std::monostate) {
            if (const auto node = weak.lock()) {
                node->refreshSelectionControl();
            }
        })
        .store(filterPropagationCancellables_);
    // The size values themselves are ignored; each event marks the mails as changed, so the next
    // read of the suggestion context or insight rebuilds it.
    totalSizer_->sizePublisher()
        .sink([weak](std::int64_t) {
            if (const auto node = weak.lock()) {
                ++node->mailGeneration_;
            }
        })
        .store(filterPropagationCancellables_);
}

// Looks the id up among the pane's options and hands the result to the rows. An id that matches no
// option leaves the predicate empty and `narrows` false, which clears the rows' filter. The search
// does not stop at a match, so if two options had the same id the later one would count.
template <typename Row> void MailCategoryNode<Row>::applySelectedFilter(const std::string& id) {
    std::optional<MailRowPredicate> predicate;
    bool narrows = false;
    for (const auto& group : filtersInfo_->groups()) {
        for (const auto& option : group.options) {
            if (option.id.rawValue() == id) {
                predicate = predicateOf(option.descendantFilter);
                narrows = option.narrowsBySelection;
            }
        }
    }
    for (const auto& child : this->typedChildren()) {
        // Rows take part through the `ActiveMailFilterReceiving` interface; a row that does not
        // implement it is passed over.
        if (auto* receiving = dynamic_cast<ActiveMailFilterReceiving*>(child.get())) {
            receiving->applyActiveFilter(predicate, narrows);
        }
    }
    // Refreshed directly because choosing a filter does not go through the selection subscription
    // that otherwise triggers this. It comes after the loop so that the control sees all rows with
    // the new filter.
    refreshSelectionControl();
}

template <typename Row> void MailCategoryNode<Row>::refreshSelectionControl() {
    if (selectionControl_) {
        (void)selectionControl_->refresh(nullptr);
    }
}

// Tells the filter pane when to count again: on a size change or when mails were refreshed in
// place, at most once per 250 ms. `prepend` stands after `throttle`, so the first count is made at
// once and is not held back by the interval.
template <typename Row>
Platform::Publishers::AnyPublisher<bool, Platform::Publishers::Never> MailCategoryNode<Row>::recountTrigger() const {
    // The size publisher's current value is left out: the prepended event already makes the first count.
    return totalSizer_->sizePublisher()
        .dropFirst()
        .map([](std::int64_t) { return true; })
        .merge(mailStatesDidChangeSubject_.map([](std::monostate) { return true; }))
        .throttle(recountThrottle, recountScheduler_, true)
        .prepend(true);
}

// Flattens sender groups into their mails, in row order; where the rows are mails already, the
// child list is returned as it is. The caller gets its own vector but shares the nodes with the
// tree.
template <typename Row> std::vector<std::shared_ptr<MailNode>> MailCategoryNode<Row>::mailNodes() const {
    if constexpr (groupsMails<Row>) {
        std::vector<std::shared_ptr<MailNode>> nodes;
        for (const auto& row : this->typedChildren()) {
            const auto& mails = row->typedChildren();
            nodes.insert(nodes.end(), mails.begin(), mails.end());
        }
        return nodes;
    } else {
        return this->typedChildren();
    }
}

template <typename Row> std::vector<Mail> MailCategoryNode<Row>::allMails() const {
    std::vector<Mail> mails;
    for (const auto& row : this->typedChildren()) {
        auto rowMails = row->allMails();
        // Each row's list is a local copy, so its mails can be moved out without touching the row.
        mails.insert(mails.end(), std::make_move_iterator(rowMails.begin()), std::make_move_iterator(rowMails.end()));
    }
    return mails;
}

// Works in two passes: the first sorts the affected rows into those that leave entirely and groups
// that shrink, the second changes the tree. Removing children during the first pass would alter
// the lists being iterated. Ids that match no mail are ignored.
template <typename Row> void MailCategoryNode<Row>::removeMails(const std::unordered_set<MailID>& ids) {
    if (ids.empty()) {
        return;
    }
    std::vector<std::shared_ptr<Row>> removedRows;
    std::vector<std::pair<std::shared_ptr<SenderGroupNode>, std::vector<std::shared_ptr<MailNode>>>> shrunk;
    for (const auto& row : this->typedChildren()) {
        if constexpr (groupsMails<Row>) {
            std::vector<std::shared_ptr<MailNode>> leaving;
            for (const auto& mail : row->typedChildren()) {
                if (ids.contains(mail->model().id())) {
                    leaving.push_back(mail);
                }
            }
            if (leaving.empty()) {
                continue;
            }
            // A group that loses all its mails goes as a row, so no empty group stays behind. With
            // three mails in a group, removing three ids drops the row, while removing two puts
            // the group in `shrunk` and leaves one mail.
            if (leaving.size() == row->typedChildren().size()) {
                removedRows.push_back(row);
            } else {
                shrunk.emplace_back(row, std::move(leaving));
            }
        } else if (ids.contains(row->model().id())) {
            removedRows.push_back(row);
        }
    }
    if (removedRows.empty() && shrunk.empty()) {
        return;
    }
    // Lists the nodes whose children are about to change: the category itself and each shrinking
    // group. Groups that leave entirely are not listed, as their own children stay untouched.
    std::vector<Platform::TreeNodes::Node*> batch{this};
    for (const auto& [group, leaving] : shrunk) {
        batch.push_back(group.get());
    }
    // All removals run inside one batch, so the selection is updated for them together and not
    // once per group.
    Platform::TreeNodes::Selection::performBatchSelectionUpdate(nullptr, batch, [&] {
        for (const auto& [group, leaving] : shrunk) {
            group->remove(leaving);
        }
        this->remove(removedRows);
    });
}

// Replaces the data of mails already in the tree, matched by id; mails in the map that have no row
// are not added. A match counts as a change even if the new data is equal to the old.
template <typename Row> void MailCategoryNode<Row>::applyRefreshedMails(const std::unordered_map<MailID, Mail>& mails) {
    if (mails.empty()) {
        return;
    }
    bool changed = false;
    const auto refresh = [&](MailNode& row) {
        const auto found = mails.find(row.model().id());
        if (found == mails.end()) {
            return false;
        }
        (void)row.applyRefresh(found->second);
        return true;
    };
    for (const auto& row : this->typedChildren()) {
        if constexpr (groupsMails<Row>) {
            bool groupChanged = false;
            for (const auto& mail : row->typedChildren()) {
                // `refresh` has to stand on the left of `||`. The other way round, the first match
                // in a group would short-circuit the rest and leave its remaining mails with old
                // data.
                groupChanged = refresh(*mail) || groupChanged;
            }
            if (groupChanged) {
                // Groups are notified before the category sends its own signal, so listeners that
                // react to that signal read groups that are already up to date.
                row->noteChildStatesChanged();
                changed = true;
            }
        } else {
            changed = refresh(*row) || changed;
        }
    }
    if (changed) {
        // Sent once after the loop, so a refresh of many mails causes a single event.
        noteMailStatesChanged();
    }
}

template <typename Row> void MailCategoryNode<Row>::noteMailStatesChanged() {
    // Raised before sending: a subscriber that asks for the suggestion context in response must
    // find the cached one outdated.
    ++mailGeneration_;
    mailStatesDidChangeSubject_.send(std::monostate{});
}

// Raising the generation makes the next read build a context with the new address. An unchanged
// address returns early and keeps the caches; an empty one makes later contexts use the base
// context's address.
template <typename Row> void MailCategoryNode<Row>::setAccountAddress(std::string address) {
    if (address == accountAddress_) {
        return;
    }
    accountAddress_ = std::move(address);
    ++mailGeneration_;
}

// Signals size changes, in-place refreshes and folding of mails. Unlike `recountTrigger` it is not
// throttled and has no initial event; the size publisher's current value is dropped because it is
// not a change.
template <typename Row> typename MailCategoryNode<Row>::Signal MailCategoryNode<Row>::descendantChanges() const {
    return totalSizer_->sizePublisher()
        .dropFirst()
        .map([](std::int64_t) { return std::monostate{}; })
        .merge(mailStatesDidChangeSubject_.eraseToAnyPublisher(), mailsFoldedSubject_.eraseToAnyPublisher());
}

template <typename Row>
std::vector<std::shared_ptr<Platform::TreeNodes::NodePropertyType>> MailCategoryNode<Row>::nodeProperties() const {
    // The base has to return at least one property, as `back()` on an empty vector is undefined.
    auto properties = Platform::ModuleKit::CategoryNode<Row>::nodeProperties();
    // The base lists the selection last; listed again here, it counts once.
    auto selection = properties.back();
    properties.insert(properties.end(), {selection, sizer_, totalSizer_});
    return properties;
}

// Built on the first call and shared afterwards, so repeated calls do not add further
// subscriptions.
template <typename Row> std::shared_ptr<Platform::ModuleKit::FooterInfoContainer> MailCategoryNode<Row>::footerInfo() {
    if (footerInfo_) {
        return footerInfo_;
    }
    // `counter_` has to hold a value before the subscription starts, because the sink dereferences
    // it. Starting from the current text also means the footer has something to show before the
    // first event.
    counter_.emplace(counterText());
    const std::weak_ptr<MailCategoryNode> weak = this->weak_from_this();
    // Selection and selected size are both watched since the counter text shows values from each,
    // and either may change without the other.
    this->selection()
        .onStateChange()
        .map([](SelectionState) { return std::monostate{}; })
        .merge(sizer_->sizePublisher().map([](std::int64_t) { return std::monostate{}; }))
        .throttle(selectionThrottle, recountScheduler_, true)
        .sink([weak](std::monostate) {
            if (const auto node = weak.lock()) {
                node->counter_->send(node->counterText());
            }
        })
        .store(filterPropagationCancellables_);
    footerInfo_ = std::make_shared<Platform::ModuleKit::FooterInfoContainer>(Platform::ModuleKit::FooterInfoContainer{
        counter_->map([](const CounterText& text) { return text.main; }),
        counter_->map([](const CounterText& text) { return text.secondary; }),
        Platform::Publishers::Just(false).eraseToAnyPublisher(),
        Platform::Publishers::Just(
            Platform::ModuleKit::FooterPrimaryAction{Strings::text(Strings::emailCleanupActionRemove)})
            .eraseToAnyPublisher()});
    return footerInfo_;
}

// Categories that count senders show mails, distinct senders and size; the others leave out the
// senders and so avoid walking the rows to collect addresses. The finished text is split
// afterwards into the main and secondary parts that `footerInfo` publishes separately.
template <typename Row> CounterText MailCategoryNode<Row>::counterText() const {
    const auto size = Platform::ModuleKit::ByteSizeNodeFormatter::shared().string(sizer_->size());
    const auto count = selectedMailCount();
    const auto text =
        mailCategory_.countsSendersInFooter()
            ? Strings::text(Strings::emailCleanupManagerCounterGroupedFormat(count, selectedSenderCount(), size))
            : Strings::text(Strings::emailCleanupManagerCounterFlatFormat(count, size));
    return splitCounterText(text);
}

// While an offered suggestion is the selected filter, its title, context text and highlight take
// the place of the category's name and description. The name is kept when the node names its
// section, when the pane does not exist yet, or when the selected id belongs to another kind of
// option.
template <typename Row> Platform::TreeNodes::GroupedInfoContainer MailCategoryNode<Row>::groupedInfo() const {
    if (!isNamingItsSection_ && filtersInfo_) {
        const auto selected = filtersInfo_->selectedFilter();
        for (const auto suggestion : layout_.offeredSuggestions()) {
            if (FilterPaneIDs::of(suggestion) == selected) {
                return {suggestionTitle(suggestion), suggestionContextText(suggestion), 1,
                        insightHighlight(suggestion)};
            }
        }
    }
    return {this->name(), mailCategoryDescription(mailCategory_), 1, std::nullopt};
}

template <typename Row>
std::optional<typename MailCategoryNode<Row>::Signal> MailCategoryNode<Row>::groupedInfoDidChange() const {
    if (!filtersInfo_) {
        return std::nullopt;
    }
    // `dropFirst` runs before `removeDuplicates`, so the skipped value is not compared with the
    // next one: the values a, a, b, b give two signals, for the second a and the first b.
    return filtersInfo_->selectedFilterPublisher().dropFirst().removeDuplicates().map(
        [](const std::string&) { return std::monostate{}; });
}

// Completes the base context with the account address and top senders. The result is kept with the
// generation it was built for and reused until the generation moves, because finding the top
// senders means walking all mails of the category.
template <typename Row> SmartSuggestionContext MailCategoryNode<Row>::currentSuggestionContext() const {
    if (derivedSuggestionContext_ && derivedContextGeneration_ == mailGeneration_) {
        return *derivedSuggestionContext_;
    }
    ++contextBuilds_;
    auto context = baseSuggestionContext_;
    if (!accountAddress_.empty()) {
        context = SmartSuggestionContext(context.reference(), accountAddress_, context.topSenderAddresses(),
                                         context.calendar(), SmartSuggestion::ageBoundaryMonths());
    }
    const auto offered = layout_.offeredSuggestions();
    // Senders are counted only if the layout offers the top senders suggestion; other layouts skip
    // the walk. `counts` holds the number of mails per address, from which at most `standardLimit`
    // addresses are meant to be picked.
    if (std::find(offered.begin(), offered.end(), SmartSuggestion::topSenders) != offered.end()) {
        std::unordered_map<std::string, std::int64_t> counts;
        for (const auto& row : this->typedChildren()) {
            for (const auto& mail : row->allMails()) {
                ++counts[mail.sender().address()];
            }
        }
        context = context.with(TopSenders::addresses(counts, TopSenders::standardLimit));
    }
    derivedSuggestionContext_ = context;
    derivedContextGeneration_ = mailGeneration_;
    return context;
}

// Asks whether a single suggestion reaches the threshold; matches of different suggestions are not
// added together. With a threshold of 10, rows matching 6 and 5 give 11 and end the search at the
// second row, while two suggestions with 6 matches each answer false.
template <typename Row> bool MailCategoryNode<Row>::offersSuggestionReaching(std::int64_t threshold) const {
    const auto offered = layout_.offeredSuggestions();
    if (offered.empty()) {
        return false;
    }
    const auto context = currentSuggestionContext();
    for (const auto suggestion : offered) {
        std::int64_t sum = 0;
        for (const auto& row : this->typedChildren()) {
            sum += row->suggestionMatchCount(suggestion, context, mailGeneration_);
            if (sum >= threshold) {
                return true;
            }
        }
        // Matters just for a category without rows, where the loop body never runs: the sum is 0,
        // which still reaches a threshold of zero or less. With rows, the check inside the loop
        // has already decided.
        if (sum >= threshold) {
            return true;
        }
    }
    return false;
}

// Has no value for layouts that offer no suggestions. Otherwise it combines how complete the scan
// is with whether some suggestion has enough matching mails.
template <typename Row> std::optional<SmartCleanupState> MailCategoryNode<Row>::smartCleanupState() const {
    if (layout_.offeredSuggestions().empty()) {
        return std::nullopt;
    }
    const bool reached = offersSuggestionReaching(SmartSuggestionThreshold::standard().matchingMails);
    return SmartCleanupState(scanCompletenessSubject_.value(), reached);
}

// Gives a highlight only in the complete state, so no insight is computed from a partial set of
// mails. The cache holds one entry keyed by suggestion and generation; switching to another
// suggestion or changing the mails replaces it.
template <typename Row>
std::optional<Platform::TreeNodes::GroupedInfoHighlight>
MailCategoryNode<Row>::insightHighlight(SmartSuggestion suggestion) const {
    const auto state = smartCleanupState();
    if (!state || *state != SmartCleanupState::complete) {
        return std::nullopt;
    }
    if (cachedInsight_ && cachedInsight_->suggestion == suggestion && cachedInsight_->generation == mailGeneration_) {
        return cachedInsight_->highlight;
    }
    ++insightBuilds_;
    const SmartSuggestionInsight insight(suggestion, allMails(), currentSuggestionContext());
    const auto texts = suggestionInsightTexts(suggestion, insight);
    Platform::TreeNodes::GroupedInfoHighlight highlight{
        texts.lead, texts.detail,
        InboxSweepModuleAsset::image(InboxSweepModuleAsset::Images::Images::insightIcon).name()};
    cachedInsight_ = CachedInsight{suggestion, mailGeneration_, highlight};
    return highlight;
}

template <typename Row> std::int64_t MailCategoryNode<Row>::selectedMailCount() const {
    // A deselected category has nothing to count, so the walk over the rows is skipped.
    if (isDeselected(*this)) {
        return 0;
    }
    std::int64_t count = 0;
    for (const auto& row : this->typedChildren()) {
        count += row->selectedMailCount();
    }
    return count;
}

template <typename Row> std::int64_t MailCategoryNode<Row>::selectedPermanentMailCount() const {
    // Drafts are what a removal deletes for good, so a category that does not list drafts reports
    // zero without looking at its rows.
    if (!mailCategory_.listsDrafts() || isDeselected(*this)) {
        return 0;
    }
    std::int64_t count = 0;
    for (const auto& row : this->typedChildren()) {
        count += row->selectedDraftCount();
    }
    return count;
}

// Collects the addresses of selected mails in sets, so a sender counts once however many mails are
// selected. Two selected mails from one address, one of them one-click, put that address once in
// `all` and once in `oneClick`. The sets are built anew on each call, at the cost of a walk over
// all mails.
template <typename Row> typename MailCategoryNode<Row>::SelectedSenders MailCategoryNode<Row>::selectedSenders() const {
    SelectedSenders senders;
    const auto visit = [&](const MailNode& row) {
        if (isDeselected(row)) {
            return;
        }
        const auto& mail = row.model();
        senders.all.insert(mail.sender().address());
        if (mail.unsubscribeCapability().isOneClick()) {
            senders.oneClick.insert(mail.sender().address());
        }
    };
    for (const auto& row : this->typedChildren()) {
        if constexpr (groupsMails<Row>) {
            for (const auto& mail : row->typedChildren()) {
                visit(*mail);
            }
        } else {
            visit(*row);
        }
    }
    return senders;
}

template <typename Row> std::int64_t MailCategoryNode<Row>::selectedSenderCount() const {
    return static_cast<std::int64_t>(selectedSenders().all.size());
}

template <typename Row> std::int64_t MailCategoryNode<Row>::selectedUnsubscribableSenderCount() const {
    return static_cast<std::int64_t>(selectedSenders().oneClick.size());
}

template <typename Row> bool MailCategoryNode<Row>::allSelectedSendersUnsubscribable() const {
    if (isDeselected(*this)) {
        return false;
    }
    const auto senders = selectedSenders();
    // Comparing sizes is enough because an address enters `oneClick` only after entering `all`,
    // which makes it a subset. Three senders of which two have a one-click mail give 3 against 2,
    // so false. The empty check keeps 0 against 0 from passing as true.
    return !senders.all.empty() && senders.all.size() == senders.oneClick.size();
}

// Climbs the parents to the first `EmailCleanupRootNode` and lets it run `body`. The return after
// that call keeps `body` from running a second time below, where it is called directly for a node
// outside such a tree.
template <typename Row> void MailCategoryNode<Row>::runHoldingMailArrivals(const std::function<void()>& body) {
    for (auto* node = this->parent(); node; node = node->parent()) {
        if (auto* root = dynamic_cast<EmailCleanupRootNode*>(node)) {
            root->holdingMailArrivals(body);
            return;
        }
    }
    body();
}

// Sums the rows without a check of the selection, unlike `selectedMailCount`.
template <typename Row> std::int64_t MailCategoryNode<Row>::reportedMailCount() const {
    std::int64_t count = 0;
    for (const auto& row : this->typedChildren()) {
        count += row->mailCount();
    }
    return count;
}

// The member definitions live in this source file, so other files can link against just the row
// types instantiated here. A further row type needs its own line.
template class MailCategoryNode<MailNode>;
template class MailCategoryNode<SenderGroupNode>;

} // namespace InboxSweepModule
