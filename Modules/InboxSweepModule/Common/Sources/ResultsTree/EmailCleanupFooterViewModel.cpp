/*
 * Turns the open category node into what the footer shows (title, enabled flag, menu entries, scan
 * status) and starts a cleanup when a button or menu entry is pressed. `make` forwards the data
 * manager's opened node into `openCategoryValue_`; the three cached streams map that value to a
 * stream over the node's selection and switch to the newest one. A press ends in `startCleanup`,
 * which arms the action on the category, asks for confirmation and passes the node to the data
 * manager. The closures kept in streams and menu entries hold the footer and the node weakly, so
 * they must cope with either being gone.
 */
#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupFooterViewModel.hpp>

#include <InboxSweepModule/Common/Sources/Analytics/EmailCleanupOpenCategoryReporting.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <InboxSweepModuleDomain/Scan/ScanSession.hpp>

#include <Platform/Publishers/Just.hpp>
#include <Platform/Publishers/UIScheduler.hpp>
#include <Platform/TreeNodes/Selectable.hpp>

#include <tuple>

namespace InboxSweepModule {

using InboxSweepModuleDomain::CleanupAction;
using InboxSweepModuleDomain::CleanupConsequence;
using InboxSweepModuleDomain::CleanupRunConsequence;
using InboxSweepModuleDomain::MailCategory;
using Platform::ModuleKit::FooterLeadingStatus;
using Platform::ModuleKit::FooterSecondaryAction;
using Platform::Publishers::Just;
using Platform::TreeNodes::SelectionState;
using Strings = InboxSweepModuleStrings;

namespace {

constexpr std::string_view source = "InboxSweepModule/EmailCleanupFooterViewModel";
// While rows are ticked in quick succession the menu is rebuilt about five times a second at most,
// not once per change.
constexpr auto menuThrottle = Platform::Concurrency::Duration::milliseconds(200);

/// A node the footer can clean: it arms actions and has a selection.
struct Cleanable {
    // Both pointers view the same node and own nothing, so the caller has to keep that node alive
    // while it uses them.
    MailCategoryCleanupControlling* control = nullptr;
    Platform::TreeNodes::Selectable* selectable = nullptr;
    explicit operator bool() const { return control && selectable; }
};

// A null node and a node lacking either interface both give a false result, because `dynamic_cast`
// of null is null. Callers therefore need one check for "nothing open" and "not cleanable".
Cleanable cleanable(const Platform::TreeNodes::Node* node) {
    return {dynamic_cast<MailCategoryCleanupControlling*>(const_cast<Platform::TreeNodes::Node*>(node)),
            dynamic_cast<Platform::TreeNodes::Selectable*>(const_cast<Platform::TreeNodes::Node*>(node))};
}

// `remove` shares the archive title with `justArchive`, but `menuActions` does not list `remove`,
// so the menu does not show it under that title. The return after the switch also covers a value
// outside the listed cases.
std::string menuTitle(CleanupAction action) {
    switch (action) {
    case CleanupAction::unsubscribeAndRemove:
        return Strings::text(Strings::emailCleanupActionUnsubscribeMoveToTrash);
    case CleanupAction::justUnsubscribe:
        return Strings::text(Strings::emailCleanupActionJustUnsubscribe);
    case CleanupAction::unsubscribeAndArchive:
        return Strings::text(Strings::emailCleanupActionUnsubscribeArchive);
    case CleanupAction::justArchive:
    case CleanupAction::remove:
        break;
    }
    return Strings::text(Strings::emailCleanupActionJustArchive);
}

} // namespace

// The wiring is done here and not in the constructor because a `weak_ptr` to the footer can be
// taken only after `make_shared` has returned.
std::shared_ptr<EmailCleanupFooterViewModel> EmailCleanupFooterViewModel::make(Inputs inputs) {
    // Copied before `inputs` is moved into the constructor; afterwards the pointer could no longer
    // be read from it.
    auto dataManager = inputs.nodeDataManagerViewModel;
    auto footer = std::make_shared<EmailCleanupFooterViewModel>(Token{}, std::move(inputs));
    if (dataManager) {
        // The subscription is stored in the footer's own `cancellables_`, so a strong capture
        // would be a cycle that keeps the footer alive for good.
        std::weak_ptr<EmailCleanupFooterViewModel> weak = footer;
        std::weak_ptr<EmailCleanupAnalyticsTracker> tracker = footer->analytics_;
        dataManager->openedNode()
            .sink([weak, tracker](const Node& node) {
                const auto self = weak.lock();
                if (!self) {
                    return;
                }
                // A null node is forwarded too and puts the streams back on their no-category
                // values. The cast below then yields null, so nothing is tracked for it.
                self->openCategoryValue_.send(node);
                if (const auto reporting = std::dynamic_pointer_cast<EmailCleanupOpenCategoryReporting>(node)) {
                    if (const auto held = tracker.lock()) {
                        held->trackCategoryOpened(reporting);
                    }
                }
            })
            .store(footer->cancellables_);
        dataManager->setFooterViewModel(footer);
    }
    return footer;
}

// Members are initialised in the order the header declares them, whatever the order written here.
// `leadingStatus_` reads `uiScheduler_`, so `uiScheduler_` has to stay declared before it. The
// data manager is copied into `base_` and again into the weak member, so it must not be moved out
// of `inputs` by the first of them.
EmailCleanupFooterViewModel::EmailCleanupFooterViewModel(Token, Inputs inputs)
    : scheduler_(std::move(inputs.scheduler)),
      uiScheduler_(inputs.uiScheduler ? std::move(*inputs.uiScheduler) : Platform::Publishers::UIScheduler::shared()),
      leadingStatus_(inputs.detailsLoadingCounter.combineLatest(inputs.scanFailure)
                         .map([retry = inputs.retryScan](
                                  const std::tuple<std::optional<ScanCount>, std::optional<ScanErrorState>>& latest) {
                             return status(std::get<0>(latest), std::get<1>(latest), retry);
                         })
                         .eraseToAnyPublisher()
                         .receive(uiScheduler_)),
      base_(std::move(inputs.activeNode), std::move(inputs.primaryButton), inputs.nodeDataManagerViewModel),
      confirmCleanup_(std::move(inputs.confirmCleanup)), recordArmedAction_(std::move(inputs.recordArmedAction)),
      analytics_(std::move(inputs.analytics)), nodeDataManagerViewModel_(inputs.nodeDataManagerViewModel),
      log_(std::move(inputs.logCategory)) {}

// Chooses the title by what will happen to the selected mails. Drafts, and a non-empty selection
// whose mails would all go permanently, say "remove"; otherwise the title speaks of the trash.
// With nothing selected in spam, `selected` is 0, the permanent test is skipped and the trash
// title results.
std::string EmailCleanupFooterViewModel::primaryTitle(const MailCategoryCleanupControlling* category) {
    if (!category) {
        return Strings::text(Strings::emailCleanupActionRemove);
    }
    const auto kind = category->mailCategory();
    if (kind == MailCategory::manageSubscriptions) {
        return Strings::text(Strings::emailCleanupActionUnsubscribe);
    }
    const auto selected = category->selectedMailCount();
    const auto consequence =
        CleanupAction(CleanupAction::remove).runConsequence(kind, category->selectedPermanentMailCount(), selected);
    // `consequence()` is read after the kind has been checked to be uniform; the order of the `&&`
    // operands keeps it from being asked of another kind.
    if (kind == MailCategory::drafts || (selected > 0 && consequence.kind() == CleanupRunConsequence::Case::uniform &&
                                         consequence.consequence().kind() == CleanupConsequence::Case::permanent)) {
        return Strings::text(Strings::emailCleanupActionRemove);
    }
    return Strings::text(Strings::emailCleanupActionMoveToTrash);
}

// A partly selected category counts as having a selection, since anything but `deselected` does. A
// null or non-cleanable node gives both flags false, which disables the entries.
MenuEnablement EmailCleanupFooterViewModel::menuEnablement(const Node& category) {
    const auto node = cleanable(category.get());
    if (!node) {
        return {};
    }
    return {node.selectable->selection().state() != SelectionState::deselected,
            node.control->allSelectedSendersUnsubscribable()};
}

std::vector<CleanupAction> EmailCleanupFooterViewModel::menuActions(MailCategory category) {
    switch (category) {
    case MailCategory::smartCleanup:
    case MailCategory::newslettersAndPromotions:
    case MailCategory::senders:
        return {CleanupAction::unsubscribeAndRemove, CleanupAction::justUnsubscribe,
                CleanupAction::unsubscribeAndArchive, CleanupAction::justArchive};
    // Unsubscribing alone is left out here because it is already what the primary button does in
    // this category.
    case MailCategory::manageSubscriptions:
        return {CleanupAction::unsubscribeAndRemove, CleanupAction::unsubscribeAndArchive};
    case MailCategory::spam:
    case MailCategory::drafts:
        break;
    }
    return {};
}

// A failure wins over the counter, so an error stays visible even when a count is still present.
// With neither, the result is empty and there is no status to show.
std::optional<FooterLeadingStatus> EmailCleanupFooterViewModel::status(const std::optional<ScanCount>& counter,
                                                                       const std::optional<ScanErrorState>& failure,
                                                                       const std::function<void()>& retryScan) {
    if (failure) {
        FooterLeadingStatus shown;
        shown.text = Strings::text(Strings::emailCleanupScanCounterFormat(failure->scanned, failure->total));
        shown.tooltip = Strings::text(Strings::emailCleanupScanErrorFinalManagerMessage);
        // Without a possible retry the title and action keep their defaults, so the error is shown
        // as text and tooltip alone.
        if (failure->canRetry) {
            shown.actionTitle = Strings::text(Strings::emailCleanupScanErrorRetry);
            shown.action = retryScan;
        }
        return shown;
    }
    if (!counter) {
        return std::nullopt;
    }
    // The estimate may be absent, in which case the secondary text is empty while the counter is
    // still shown.
    const auto minutes = InboxSweepModuleDomain::ScanTimeRemaining{counter->scanned, counter->total, 0.05}.minutes();
    FooterLeadingStatus shown;
    shown.text = Strings::text(Strings::emailCleanupScanCounterFormat(counter->scanned, counter->total));
    shown.secondaryText = minutes ? Strings::text(Strings::emailCleanupScanEtaFormat(*minutes)) : std::string();
    // The comparison is "at least", so 120 scanned of 100 is complete, and so is 0 of 0.
    shown.isComplete = counter->scanned >= counter->total;
    shown.tooltip = Strings::text(Strings::emailCleanupManagerLoadingTooltip);
    return shown;
}

// Built on the first call and then returned from the cache; the member is mutable for that reason,
// and no lock is taken because the class is confined to the main thread. Different selection
// states often give the same title, hence the duplicate filter after the switch.
EmailCleanupFooterViewModel::Stream<std::string> EmailCleanupFooterViewModel::primaryActionTitle() const {
    if (!primaryActionTitle_) {
        primaryActionTitle_ = openCategoryValue_.eraseToAnyPublisher()
                                  .map([](const Node& node) -> Stream<std::string> {
                                      const auto category = cleanable(node.get());
                                      if (!category) {
                                          return Just(Strings::text(Strings::emailCleanupActionRemove));
                                      }
                                      // If the node is gone when a state arrives, `cleanable` gets
                                      // null and the title falls back to the plain remove title.
                                      std::weak_ptr<Platform::TreeNodes::Node> weak = node;
                                      return category.selectable->selection()
                                          .onStateChange()
                                          .map([weak](SelectionState) {
                                              const auto held = weak.lock();
                                              return primaryTitle(cleanable(held.get()).control);
                                          })
                                          .eraseToAnyPublisher();
                                  })
                                  .eraseToAnyPublisher()
                                  .switchToLatest()
                                  .eraseToAnyPublisher()
                                  .removeDuplicates()
                                  .receive(uiScheduler_);
    }
    return *primaryActionTitle_;
}

// Duplicates are dropped inside each category's own stream, before the switch. The first value of
// a newly opened category is therefore passed on even when it equals the last one of the previous
// category.
EmailCleanupFooterViewModel::Stream<bool> EmailCleanupFooterViewModel::primaryButtonEnabled() const {
    if (!primaryButtonEnabled_) {
        primaryButtonEnabled_ =
            openCategoryValue_.eraseToAnyPublisher()
                .map([](const Node& node) -> Stream<bool> {
                    const auto category = cleanable(node.get());
                    if (!category) {
                        return Just(false);
                    }
                    return category.selectable->selection()
                        .onStateChange()
                        .map([](SelectionState state) { return state != SelectionState::deselected; })
                        .eraseToAnyPublisher()
                        .removeDuplicates();
                })
                .eraseToAnyPublisher()
                .switchToLatest()
                .eraseToAnyPublisher()
                .receive(uiScheduler_);
    }
    return *primaryButtonEnabled_;
}

EmailCleanupFooterViewModel::Stream<std::vector<FooterSecondaryAction>>
EmailCleanupFooterViewModel::secondaryActions() const {
    if (!secondaryActions_) {
        // The stream built here is cached in this object, so it must not capture it strongly.
        std::weak_ptr<const EmailCleanupFooterViewModel> weakSelf = weak_from_this();
        secondaryActions_ =
            openCategoryValue_.eraseToAnyPublisher()
                .map([weakSelf,
                      scheduler = scheduler_](const Node& node) -> Stream<std::vector<FooterSecondaryAction>> {
                    const auto category = cleanable(node.get());
                    // The node is tested before `control` is used. Categories without menu
                    // actions, such as drafts, get an empty list at once and no selection
                    // subscription.
                    if (weakSelf.expired() || !category || menuActions(category.control->mailCategory()).empty()) {
                        return Just(std::vector<FooterSecondaryAction>{});
                    }
                    const auto actions = menuActions(category.control->mailCategory());
                    std::weak_ptr<Platform::TreeNodes::Node> weakNode = node;
                    // Enablement is computed after the throttle, so the check over the selected
                    // senders runs at the reduced rate. Duplicates are removed on the two flags
                    // and not on the finished entries, because those contain functions, which
                    // cannot be compared.
                    return category.selectable->selection()
                        .onStateChange()
                        .throttle(menuThrottle, scheduler, true)
                        .map([weakNode](SelectionState) { return menuEnablement(weakNode.lock()); })
                        .eraseToAnyPublisher()
                        .removeDuplicates()
                        .map([weakSelf, weakNode, actions](const MenuEnablement& enablement) {
                            std::vector<FooterSecondaryAction> entries;
                            for (const auto action : actions) {
                                // Archiving alone needs just a selection; the other entries also
                                // contain an unsubscribe. If one selected sender cannot be
                                // unsubscribed, "just archive" stays enabled and the other three
                                // are disabled.
                                const bool enabled = action == CleanupAction::justArchive ? enablement.hasSelection
                                                                                          : enablement.canUnsubscribe;
                                entries.push_back(
                                    {menuTitle(action), enabled, [weakSelf, weakNode, action] {
                                         // The entry may be pressed after its category or the
                                         // footer has gone, and then does nothing. The locked
                                         // pointers keep both alive for the whole cleanup,
                                         // including the blocking confirmation. The const cast is
                                         // needed because this method is const while
                                         // `startCleanup` is not.
                                         const auto self = weakSelf.lock();
                                         const auto held = weakNode.lock();
                                         if (self && held) {
                                             std::const_pointer_cast<EmailCleanupFooterViewModel>(self)->startCleanup(
                                                 action, held);
                                         }
                                     }});
                            }
                            return entries;
                        })
                        .eraseToAnyPublisher();
                })
                .eraseToAnyPublisher()
                .switchToLatest()
                .eraseToAnyPublisher()
                .receive(uiScheduler_);
    }
    return *secondaryActions_;
}

void EmailCleanupFooterViewModel::secondaryActionsMenuOpened() {
    if (analytics_) {
        analytics_->trackMoreClicked();
    }
}

void EmailCleanupFooterViewModel::performPrimaryAction() {
    // A local copy of the shared pointer, so the node outlives the confirmation even if another
    // category is opened meanwhile.
    const auto node = openCategoryValue_.value();
    const auto category = cleanable(node.get());
    if (!category) {
        Platform::LogKit::logWarning(
            log_, [] { return std::string("Cleanup requested with no category open"); }, 0, true, source);
        return;
    }
    startCleanup(category.control->mailCategory() == MailCategory::manageSubscriptions ? CleanupAction::justUnsubscribe
                                                                                       : CleanupAction::remove,
                 node);
}

void EmailCleanupFooterViewModel::startCleanup(CleanupAction action, const Node& node) {
    auto* control = cleanable(node.get()).control;
    if (!control) {
        return;
    }
    // The callback captures by reference, so it has to finish before this call returns. Everything
    // up to `clean` runs inside it, so that mails found by a running scan do not join the category
    // between the question and the cleanup.
    control->performHoldingMailArrivals([&] {
        // Kept so that a declined confirmation leaves the category armed as it was before the
        // press.
        const auto previous = control->pendingAction();
        // The category's cleaner reads `pendingAction()` when it picks rows and makes its task, so
        // the action has to be set before `clean` is called. It stays set after a confirmed run.
        control->setPendingAction(action);
        const auto decline = [&] {
            control->setPendingAction(previous);
            if (analytics_) {
                analytics_->trackCancelClicked();
            }
        };
        const auto first = control->confirmation(action);
        // A missing confirmation callback counts as a refusal, so nothing is cleaned without a
        // yes.
        if (!confirmCleanup_ || !confirmCleanup_(first)) {
            decline();
            return;
        }
        // The question blocks, and the selection may differ once it is answered. If 40 mails from
        // 3 senders were confirmed and there are now 42 from 3, the user is asked again with the
        // new numbers; with equal counts the first answer stands.
        const auto last = control->confirmation(action);
        if ((last.mailCount() != first.mailCount() || last.senderCount() != first.senderCount()) &&
            !confirmCleanup_(last)) {
            decline();
            return;
        }
        // Recorded after the last question, so a declined run leaves neither a record nor armed
        // analytics. The analytics get the count of the latest confirmation.
        if (recordArmedAction_) {
            recordArmedAction_(action, control->mailCategory());
        }
        if (analytics_) {
            analytics_->arm(action, last.mailCount());
        }
        if (const auto dataManager = nodeDataManagerViewModel_.lock()) {
            dataManager->clean(node);
        }
    });
}

} // namespace InboxSweepModule
