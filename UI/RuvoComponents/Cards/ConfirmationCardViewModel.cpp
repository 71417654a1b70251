/*
 * Turns the confirmation card in a chat message into the observed values a view draws, and turns
 * gestures into callbacks. A new message goes through apply(), which replaces the card, drops
 * pending ticks and calls refresh(); refresh() derives rows, case card and footer from the card
 * plus local state (answered, reviewing, pending marks). answer(), pick() and toggle() change that
 * local state first, refresh, and then call out. confirm() walks the card's alerts and may put
 * itself off until later cards have arrived, which apply() counts. The alert presenter is shared
 * by the whole process behind a mutex.
 */
#include <RuvoComponents/Cards/ConfirmationCardViewModel.hpp>

#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/MainActor.hpp>

#include <algorithm>
#include <mutex>

namespace RuvoComponents {

namespace {

using RuvoUIExtensions::setNewValueIfChanged;
using Card = RuvoDomain::ConfirmationCard;
using StateCase = Card::State::Case;
namespace Strings = RuvoComponentsStrings::Chat;

std::mutex presenterMutex;
// Built on the first call, so installing does not depend on the order in which globals are
// initialised. The reference is unguarded: hold `presenterMutex` for as long as it is used.
std::shared_ptr<ModalAlertPresenting>& installedPresenter() {
    static std::shared_ptr<ModalAlertPresenting> presenter;
    return presenter;
}

// The states that end a cleaning with a result. `confirmed` is left out because cleaning still
// runs then, so rows keep their ordinary `size`.
bool showsFreedSizes(StateCase state) {
    return state == StateCase::cleaned || state == StateCase::partlyCleaned || state == StateCase::notCleaned ||
           state == StateCase::stopped || state == StateCase::failed;
}

/// The finished rows in the result states (and while cleaning) when there are any, else the rows.
const std::vector<Card::Row>& sourceRows(const Card& card) {
    // In `pending`, `cancelled`, `disabled` and `unreported` the finished rows are ignored even
    // when the card has some.
    const auto state = card.state().kind();
    const bool takesFinished = showsFreedSizes(state) || state == StateCase::confirmed;
    return takesFinished && !card.finishedRows().empty() ? card.finishedRows() : card.rows();
}

bool isGuided(const Card& card) {
    return card.presentation() && card.presentation()->isGuidedStep.value_or(false);
}

std::string cleanedText(const Card& card) {
    return Strings::CleanupConfirmationCard::cleaned(card.state().freedSize().value_or(""));
}

} // namespace

void installModalAlertPresenter(std::shared_ptr<ModalAlertPresenting> presenter) {
    const std::lock_guard lock(presenterMutex);
    installedPresenter() = std::move(presenter);
}

bool presentModalAlert(const Card::Alert& alert) {
    std::shared_ptr<ModalAlertPresenting> presenter;
    {
        const std::lock_guard lock(presenterMutex);
        // Copied under the lock, called after it is released: the mutex is not recursive, so a
        // presenter that raised another alert or installed a successor from present() would
        // otherwise deadlock. The copy also keeps the presenter alive if it is replaced while its
        // alert is open.
        presenter = installedPresenter();
    }
    if (!presenter) {
        RuvoLoggingCore::Logger::root().log(RuvoLoggingCore::LogLevel::warning,
                                            "No modal alert presenter is installed; the alert counts as declined");
        return false;
    }
    return presenter->present(alert);
}

// Public only so that `std::make_shared` can reach it; the private `Token` steers callers to
// make(). The card is not applied yet at this point.
ConfirmationCardViewModel::ConfirmationCardViewModel(Token, ChatUIMessage message)
    : ChatMessageViewModel(std::move(message)) {}

std::shared_ptr<ConfirmationCardViewModel> ConfirmationCardViewModel::make(ChatUIMessage message) {
    Platform::Concurrency::MainActor::assertIsolated("ConfirmationCardViewModel::make");
    auto model = std::make_shared<ConfirmationCardViewModel>(Token{}, std::move(message));
    // Applied only once a `shared_ptr` owns the model, because apply() may need weak_from_this(),
    // which has no owner inside a constructor.
    model->apply();
    return model;
}

// The flag makes no difference: each change is applied in full and, when it carries a card, counts
// as one redraw for a deferred confirm.
void ConfirmationCardViewModel::messageDidChange(bool) {
    apply();
}

bool ConfirmationCardViewModel::isGuidedStep() const {
    return card_ && isGuided(*card_);
}

void ConfirmationCardViewModel::apply() {
    auto newCard = message().contents().confirmationCard();
    // A message without a card leaves the previous card and its derived state in place, and does
    // not count as a redraw.
    if (!newCard) {
        return;
    }
    card_ = std::move(newCard);
    const Card& card = *card_;
    setNewValueIfChanged(card.kind(), kind_);
    // The marks in the new card replace the local ones, so a tick that the new card does not
    // reflect is lost from the display here.
    pendingMarks_.clear();
    // These states have no finished log to show, so a log left open by an earlier result is
    // closed.
    if (card.state().kind() == StateCase::pending || card.state().kind() == StateCase::confirmed) {
        setNewValueIfChanged(false, isLogOpen_);
    }
    switch (card.kind()) {
    case Card::Kind::cleanup:
        setNewValueIfChanged(Strings::CleanupConfirmationCard::title(card.totalSize()), title_);
        break;
    case Card::Kind::fullDiskAccess:
        setNewValueIfChanged(Strings::Permission::FullDiskAccess::title(), title_);
        break;
    case Card::Kind::options:
        setNewValueIfChanged(card.list(), title_);
        break;
    }
    // The message text stands in for missing rows; an options card uses its list as the title
    // instead.
    const bool hasText = card.kind() != Card::Kind::options && card.rows().empty();
    setNewValueIfChanged(hasText ? Strings::CleanupConfirmationCard::message(card.list()) : std::string(), text_);
    refresh();
    // Counts down the cards expected after declineAlert(). With two rows unticked the counter
    // starts at 2: the first card takes it to 1 and nothing happens, the second finds 1, takes it
    // to 0 and requests the confirm.
    if (redrawsBeforeConfirm_ > 0) {
        if (redrawsBeforeConfirm_-- == 1) {
            confirmsOnRedraw_ = true;
        }
    }
    if (confirmsOnRedraw_) {
        // Cleared before posting, so one request yields one confirm. It is posted rather than
        // called so that this update finishes first, and the weak pointer lets the model be
        // destroyed in the meantime.
        confirmsOnRedraw_ = false;
        std::weak_ptr<ConfirmationCardViewModel> weak = weak_from_this();
        Platform::Concurrency::MainActor::enqueue([weak] {
            if (const auto model = weak.lock()) {
                if (model->onDeferredConfirm) {
                    model->onDeferredConfirm();
                } else {
                    model->confirm();
                }
            }
        });
    }
}

void ConfirmationCardViewModel::setIsReviewing(bool isReviewing) {
    setNewValueIfChanged(isReviewing, isReviewing_);
    // Both the rows' `isToggleable` and the footer's review button depend on the flag.
    refresh();
}

void ConfirmationCardViewModel::refresh() {
    if (!card_) {
        return;
    }
    const Card& card = *card_;
    const auto state = card.state().kind();
    const bool pending = state == StateCase::pending;
    // `isAnswered_` ends the waiting at once, without a new card having to report the answer.
    const bool waiting = pending && !isAnswered_;
    setNewValueIfChanged(waiting, isWaiting_);
    setNewValueIfChanged(state == StateCase::disabled, isDisabled_);
    const bool reviewing = isReviewing_.get();
    const bool toggleable = reviewing && pending && !isAnswered_;

    std::optional<CaseCard> newCaseCard;
    if (card.presentation()) {
        newCaseCard = makeCaseCard(card, *card.presentation());
    }
    const bool freed = showsFreedSizes(state);
    std::set<std::string> partlyCleaned;
    // Rows that failed and rows that were stopped are marked alike. With failed {a} and stopped
    // {b}, both a and b count, but below only those with a freed size get `isPartlyCleaned`.
    if (newCaseCard && newCaseCard->stage.finish) {
        partlyCleaned = newCaseCard->stage.finish->failed;
        partlyCleaned.insert(newCaseCard->stage.finish->stopped.begin(), newCaseCard->stage.finish->stopped.end());
    }
    setNewValueIfChanged(newCaseCard, caseCard_);

    std::vector<Row> newRows;
    for (const auto& row : sourceRows(card)) {
        const auto pendingMark = pendingMarks_.find(row.nodeID);
        const bool takesFreed = freed && row.freedSize.has_value();
        // A pending mark overrides the card's mark for display, while toggling is judged by the
        // card's own mark. A row that cannot be selected but is marked in the card can therefore
        // still be unticked, and ticked again before the next card.
        newRows.push_back({row.nodeID, row.indent, row.title,
                           pendingMark != pendingMarks_.end() ? pendingMark->second : row.mark,
                           takesFreed ? *row.freedSize : row.size,
                           toggleable && (row.canBeSelected || row.mark != Card::Mark::deselected), row.location,
                           row.copies, row.icon, row.action, takesFreed && partlyCleaned.contains(row.nodeID)});
    }
    setNewValueIfChanged(std::move(newRows), rows_);

    const bool guided = isGuided(card);
    const bool anySelectable = std::ranges::any_of(card.rows(), [](const Card::Row& row) { return row.canBeSelected; });
    const auto buttonsRule = [&] {
        if (card.kind() == Card::Kind::fullDiskAccess) {
            return Footer::buttons(waiting, false, card.canConfirm(), false);
        }
        // Without `onReview` a review means ticking rows in place, so the button then needs at
        // least one selectable row. It goes away once reviewing has begun.
        const bool canReview = !reviewing && card.canReview() && (onReview != nullptr || anySelectable);
        return Footer::buttons(waiting, canReview, card.canConfirm(), guided);
    };
    const auto pendingRule = [&] {
        // Nothing can be confirmed yet but something can be ticked, so the footer invites a pick
        // instead of showing a confirm button that cannot be used.
        if (card.kind() == Card::Kind::cleanup && !card.canConfirm() && !reviewing && anySelectable) {
            return Footer::pick(waiting, card.canReview(), guided);
        }
        return buttonsRule();
    };
    const bool access = card.kind() == Card::Kind::fullDiskAccess;
    Footer newFooter;
    if (card.kind() != Card::Kind::options) {
        switch (state) {
        case StateCase::pending:
            newFooter = pendingRule();
            break;
        case StateCase::confirmed:
            newFooter = access ? Footer::result(Footer::Case::cleaned, Strings::Permission::FullDiskAccess::granted())
                               : Footer::cleaning(card.progress());
            break;
        case StateCase::cancelled:
            newFooter = access ? Footer::result(Footer::Case::cancelled, Strings::Permission::skipped())
                        : guided
                            ? Footer::none()
                            : Footer::result(Footer::Case::cancelled, Strings::CleanupConfirmationCard::cancelled());
            break;
        // A plain disabled cleanup keeps the footer it had while pending. `waiting` is false in
        // this state, so that footer comes out with `isEnabled` false.
        case StateCase::disabled:
            newFooter = access   ? Footer::result(Footer::Case::cancelled, Strings::Permission::skipped())
                        : guided ? Footer::none()
                                 : pendingRule();
            break;
        case StateCase::failed:
        case StateCase::notCleaned:
            newFooter = Footer::result(Footer::Case::failed, Strings::CleanupConfirmationCard::failed());
            break;
        case StateCase::cleaned:
        case StateCase::partlyCleaned:
        case StateCase::stopped:
            newFooter = Footer::result(Footer::Case::cleaned, cleanedText(card));
            break;
        case StateCase::unreported:
            break;
        }
    }
    setNewValueIfChanged(std::move(newFooter), footer_);
}

// Depends only on its arguments, never on local state such as pending marks. The title starts as
// the presentation's own and some states below replace it.
ConfirmationCardViewModel::CaseCard ConfirmationCardViewModel::makeCaseCard(const Card& card,
                                                                            const Card::Presentation& presentation) {
    using Stage = CaseCard::Stage;
    CaseCard result;
    result.module = presentation.module;
    result.label = presentation.label;
    result.confirm = presentation.confirm;
    result.failureDetails = card.failureDetails();
    const auto& outcome = presentation.outcome;
    if (outcome) {
        result.viewLog = outcome->viewLog;
        result.stoppedMark = outcome->stopped;
        result.stoppedDetails = outcome->stoppedDetails;
    }
    const std::set<std::string> stopped(card.stoppedNodeIDs().begin(), card.stoppedNodeIDs().end());
    // Wording from the presentation's outcome wins; the general strings are used only when there
    // is no outcome.
    const std::string cleaned = outcome ? outcome->cleaned : cleanedText(card);
    const std::string failed = outcome ? outcome->failed : Strings::CleanupConfirmationCard::failed();
    const bool guided = isGuided(card);
    // Puts the card's stopped rows into every finished stage, so each state supplies only its
    // status, failure flag, failed rows and whether there is a log.
    const auto finished = [&](std::string status, bool isFailed, std::set<std::string> failedSet, bool hasLog) {
        return Stage::finished({std::move(status), isFailed, std::move(failedSet), stopped, hasLog});
    };

    result.title = presentation.title;
    switch (card.state().kind()) {
    case StateCase::pending:
        result.subtitle = presentation.subtitle;
        result.stage = Stage::of(Stage::Case::ask);
        break;
    case StateCase::confirmed:
        result.title = presentation.runningTitle;
        result.stage = Stage::running(card.progress());
        break;
    case StateCase::cleaned:
        result.stage = finished(cleaned, false, {}, true);
        break;
    // Counts as a success with exceptions: `isFailed` stays false and the failed rows are only
    // listed. A state without a list gives an empty set.
    case StateCase::partlyCleaned: {
        const auto ids = card.state().failedNodeIDs().value_or(std::vector<std::string>{});
        result.stage = finished(cleaned, false, std::set<std::string>(ids.begin(), ids.end()), true);
        break;
    }
    case StateCase::notCleaned: {
        // Every shown row that was not stopped counts as failed; the state's own list is not used.
        std::set<std::string> notStopped;
        // With shown rows a, b and c, of which b was stopped, the failed set becomes {a, c}.
        for (const auto& row : sourceRows(card)) {
            if (!stopped.contains(row.nodeID)) {
                notStopped.insert(row.nodeID);
            }
        }
        if (outcome) {
            result.title = outcome->failed;
        }
        result.stage = finished(failed, true, std::move(notStopped), true);
        break;
    }
    case StateCase::stopped:
        result.stage = finished(outcome ? outcome->stopped : cleaned, false, {}, true);
        break;
    case StateCase::cancelled:
        result.subtitle =
            guided ? Strings::CleanupConfirmationCard::skipped() : Strings::CleanupConfirmationCard::cancelled();
        result.stage = Stage::of(guided ? Stage::Case::skipped : Stage::Case::cancelled);
        break;
    case StateCase::disabled:
        result.subtitle = guided ? Strings::CleanupConfirmationCard::skipped() : presentation.subtitle;
        result.stage = Stage::of(guided ? Stage::Case::skipped : Stage::Case::ask);
        break;
    // The one finished stage without a log, so openLog() does nothing for it.
    case StateCase::failed:
        result.stage = finished(failed, true, {}, false);
        break;
    case StateCase::unreported:
        result.title = presentation.runningTitle;
        result.stage = Stage::of(Stage::Case::ended);
        break;
    }
    return result;
}

// Reads the values refresh() published. Answering an access or options card ends its waiting and
// so dismisses it at once. A cancelled cleanup is dismissed only if it has a presentation and is
// not guided: without one there is no case card, and a guided one becomes `skipped`.
bool ConfirmationCardViewModel::isDismissed() const {
    switch (kind_.get()) {
    case Card::Kind::fullDiskAccess:
        return !isWaiting_.get() && !isDisabled_.get();
    case Card::Kind::options:
        return !isWaiting_.get();
    case Card::Kind::cleanup: {
        const auto caseCard = caseCard_.get();
        return caseCard && caseCard->stage.kind == CaseCard::Stage::Case::cancelled;
    }
    }
    return false;
}

void ConfirmationCardViewModel::answer(bool confirmed) {
    if (!card_ || !card_->isPending() || isAnswered_ || (confirmed && !card_->canConfirm())) {
        return;
    }
    // Set before the callback, so a second click or a call made from within `onAnswer` is turned
    // away. It is never set back, so a model sends at most one answer or pick.
    isAnswered_ = true;
    refresh();
    if (onAnswer) {
        onAnswer(card_->identifier(), confirmed);
    }
}

void ConfirmationCardViewModel::allowAccess() {
    if (!card_ || !card_->isPending() || isAnswered_ || card_->kind() != Card::Kind::fullDiskAccess) {
        return;
    }
    if (onAllowAccess) {
        onAllowAccess();
    }
}

void ConfirmationCardViewModel::pick(const Row& row) {
    if (!card_ || card_->kind() != Card::Kind::options || !card_->isPending() || isAnswered_) {
        return;
    }
    isAnswered_ = true;
    refresh();
    if (onPick) {
        onPick(row.title, row.action);
    }
}

void ConfirmationCardViewModel::confirm() {
    // Taken out of the member at once, so earlier agreements serve a single attempt; an early
    // return below forgets them.
    std::vector<Card::Alert> agreed = std::exchange(agreedWarnings_, {});
    if (!card_ || !card_->isPending() || isAnswered_ || !card_->canConfirm()) {
        return;
    }
    if (!pendingMarks_.empty()) {
        // Ticks not yet in a new version: confirm again when it arrives.
        agreedWarnings_ = std::move(agreed);
        confirmsOnRedraw_ = true;
        return;
    }
    // A copy, so the alerts being walked stay valid if `confirmAlert` lets a new card replace
    // `card_`.
    const Card card = *card_;
    for (const auto& alert : card.alerts()) {
        if (std::ranges::find(agreed, alert) != agreed.end()) {
            continue;
        }
        // An unset `confirmAlert` counts as declined.
        if (confirmAlert && confirmAlert(alert)) {
            agreed.push_back(alert);
            continue;
        }
        // Declining an alert that names rows unticks them and tries again later; declining one
        // that names none just ends the attempt.
        if (!alert.declineUnticks.empty()) {
            declineAlert(alert, card, std::move(agreed));
        }
        return;
    }
    // Checks the current card again, which may no longer be the one whose alerts were agreed to.
    answer(true);
}

void ConfirmationCardViewModel::toggle(const Row& row) {
    if (!card_ || !row.isToggleable || isAnswered_) {
        return;
    }
    // A mark that is neither `selected` nor `deselected` turns off on a row with copies and on
    // elsewhere. Rows from refresh() already carry the pending mark, so a second toggle reverses
    // the first.
    const bool isOn = row.copies ? row.mark == Card::Mark::deselected : row.mark != Card::Mark::selected;
    pendingMarks_[row.id] = isOn ? Card::Mark::selected : Card::Mark::deselected;
    refresh();
    if (onToggle) {
        onToggle(card_->identifier(), row.id, isOn);
    }
}

void ConfirmationCardViewModel::skip() {
    if (card_ && card_->kind() == Card::Kind::cleanup && isGuided(*card_)) {
        answer(false);
    }
}

void ConfirmationCardViewModel::review(std::optional<Platform::Views::Rect> cardFrame) {
    if (!card_ || !card_->isPending() || isAnswered_) {
        return;
    }
    if (onReview) {
        if (card_->kind() != Card::Kind::cleanup) {
            return;
        }
        if (cardFrame && (cardFrame->width() == 0 || cardFrame->height() == 0)) {
            cardFrame.reset();
        }
        onReview(card_->identifier(), cardFrame);
        return;
    }
    // This path is not limited to cleanup cards; without rows there would be nothing to tick.
    if (!card_->rows().empty()) {
        setIsReviewing(true);
    }
}

void ConfirmationCardViewModel::openLog() {
    const auto caseCard = caseCard_.get();
    if (!caseCard) {
        return;
    }
    const auto& finish = caseCard->stage.finish;
    const bool hasLog = caseCard->stage.kind == CaseCard::Stage::Case::finished && finish && finish->hasLog;
    // Only opens: apply() closes the log again when a `pending` or `confirmed` card arrives.
    if (hasLog && caseCard->viewLog && !rows_.get().empty()) {
        setNewValueIfChanged(true, isLogOpen_);
    }
}

void ConfirmationCardViewModel::declineAlert(const Card::Alert& alert, const Card& card,
                                             std::vector<Card::Alert> agreed) {
    // The agreements, the counter and all the marks are in place before the first `onToggle`,
    // since that callback may bring in a new card and run apply(). The declined alert is not among
    // the agreements, so it is asked again if the later card still has it.
    agreedWarnings_ = std::move(agreed);
    redrawsBeforeConfirm_ = std::int64_t(alert.declineUnticks.size());
    if (redrawsBeforeConfirm_ == 0) {
        refresh();
        return;
    }
    for (const auto& nodeID : alert.declineUnticks) {
        pendingMarks_[nodeID] = Card::Mark::deselected;
    }
    refresh();
    // One call per listed row, matching the counter, which expects one new card for each; an ID
    // listed twice counts twice.
    for (const auto& nodeID : alert.declineUnticks) {
        if (onToggle) {
            onToggle(card.identifier(), nodeID, false);
        }
    }
}

} // namespace RuvoComponents
