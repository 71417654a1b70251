#include <InboxSweepModule/Common/Sources/ResultsTree/EmailCleanupCleanCompleteViewModel.hpp>

#include <InboxSweepModule/Common/Sources/Formatting/MailDisplayFormatters.hpp>
#include <InboxSweepModule/Common/Sources/ResultsTree/MailNode.hpp>
#include <InboxSweepModule/Resources/InboxSweepModuleStrings.hpp>

#include <Platform/ModuleKit/Texts/SizeFormatters.hpp>

namespace InboxSweepModule {

using InboxSweepModuleDomain::CleanupAction;
using InboxSweepModuleDomain::CleanupConsequence;
using InboxSweepModuleDomain::CleanupOutcome;
using InboxSweepModuleDomain::CleanupRunConsequence;
using InboxSweepModuleDomain::MailCategory;
using Strings = InboxSweepModuleStrings;

namespace {

std::string failureMessage(CleanupAction action) {
    switch (action) {
    case CleanupAction::remove:
        return Strings::text(Strings::emailCleanupFailedMessageRemove);
    case CleanupAction::justUnsubscribe:
        return Strings::text(Strings::emailCleanupFailedMessageUnsubscribe);
    case CleanupAction::justArchive:
        return Strings::text(Strings::emailCleanupFailedMessageArchive);
    case CleanupAction::unsubscribeAndRemove:
    case CleanupAction::unsubscribeAndArchive:
        return Strings::text(Strings::emailCleanupFailedMessageUnsubscribeAndMails);
    }
    return Strings::text(Strings::emailCleanupFailedMessageRemove);
}

bool isUniform(const CleanupRunConsequence& consequence, CleanupConsequence::Case kind) {
    return consequence.kind() == CleanupRunConsequence::Case::uniform && consequence.consequence().kind() == kind;
}

std::string successTitle(const CleanupOutcome& outcome) {
    if (outcome.isPartial()) {
        return Strings::text(Strings::emailCleanupSuccessPartialTitle);
    }
    switch (outcome.action()) {
    case CleanupAction::remove:
        return Strings::text(isUniform(outcome.consequence(), CleanupConsequence::Case::recoverable)
                                 ? Strings::emailCleanupSuccessTitleMovedToTrash
                                 : Strings::emailCleanupSuccessTitle);
    case CleanupAction::justUnsubscribe:
        return Strings::text(outcome.sendersUnsubscribed() == 0 && !outcome.unsubscribeFailures().empty()
                                 ? Strings::emailCleanupSuccessPartialTitle
                                 : Strings::emailCleanupSuccessTitleUnsubscribe);
    case CleanupAction::justArchive:
        return Strings::text(Strings::emailCleanupSuccessTitleArchive);
    case CleanupAction::unsubscribeAndRemove:
        return Strings::text(Strings::emailCleanupSuccessTitleUnsubscribeRemove);
    case CleanupAction::unsubscribeAndArchive:
        return Strings::text(Strings::emailCleanupSuccessTitleUnsubscribeArchive);
    }
    return {};
}

std::string headline(const CleanupOutcome& outcome) {
    const auto freed = Platform::ModuleKit::ByteSizeNodeFormatter::shared().string(outcome.bytesFreed());
    switch (outcome.action()) {
    case CleanupAction::justUnsubscribe:
        return Strings::text(Strings::emailCleanupSuccessStatsHeadlineSendersFormat(outcome.sendersUnsubscribed()));
    case CleanupAction::unsubscribeAndRemove:
    case CleanupAction::unsubscribeAndArchive:
        return Strings::text(Strings::emailCleanupSuccessStatsHeadlineMailsSendersFormat(
            outcome.mailsCleaned(), outcome.sendersUnsubscribed(), freed));
    case CleanupAction::remove:
    case CleanupAction::justArchive:
        break;
    }
    return Strings::text(Strings::emailCleanupSuccessStatsHeadlineMailsFormat(outcome.mailsCleaned(), freed));
}

std::string caption(const CleanupOutcome& outcome) {
    switch (outcome.action()) {
    case CleanupAction::remove:
    case CleanupAction::unsubscribeAndRemove: {
        const auto consequence = outcome.consequence();
        if (consequence.kind() == CleanupRunConsequence::Case::mixed) {
            return Strings::text(Strings::emailCleanupSuccessCaptionMixedFormat(
                formattedCount(integerFormatter(), consequence.permanentMailCount())));
        }
        if (isUniform(consequence, CleanupConsequence::Case::permanent)) {
            return Strings::text(Strings::emailCleanupSuccessCaptionRemovedPermanently);
        }
        return Strings::text(outcome.action() == CleanupAction::remove
                                 ? Strings::emailCleanupSuccessCaptionMovedToTrash
                                 : Strings::emailCleanupSuccessCaptionUnsubscribedMovedToTrash);
    }
    case CleanupAction::justUnsubscribe:
        return Strings::text(Strings::emailCleanupSuccessCaptionUnsubscribe);
    case CleanupAction::justArchive:
        return Strings::text(Strings::emailCleanupSuccessCaptionArchive);
    case CleanupAction::unsubscribeAndArchive:
        return Strings::text(Strings::emailCleanupSuccessCaptionCleanedUp);
    }
    return {};
}

} // namespace

EmailCleanupCleanCompleteViewModelFactory::EmailCleanupCleanCompleteViewModelFactory(
    std::shared_ptr<Platform::ModuleKit::CleanupCompleteScreenTrackerType> analytics,
    std::shared_ptr<EmailCleanupDisconnectOnExitState> disconnectState,
    std::shared_ptr<EmailCleanupRunOutcomeState> outcomeState,
    Platform::ModuleKit::CommonModuleImageFactory imageFactory)
    : analytics_(std::move(analytics)), disconnectState_(std::move(disconnectState)),
      outcomeState_(std::move(outcomeState)), imageFactory_(std::move(imageFactory)) {}

CleanupOutcome EmailCleanupCleanCompleteViewModelFactory::outcome(const Platform::Cleaning::CleanQueueResult& result,
                                                                  CleanupAction action, MailCategory category) {
    const bool removes = action == CleanupAction::remove || action == CleanupAction::unsubscribeAndRemove;
    std::int64_t cleaned = 0;
    std::int64_t permanent = 0;
    std::int64_t bytes = 0;
    for (const auto& node : result.cleanedNodes()) {
        const auto mailNode = std::dynamic_pointer_cast<MailNode>(node);
        if (!mailNode) {
            continue;
        }
        ++cleaned;
        if (removes && mailNode->model().isDraft()) {
            ++permanent;
        }
        if (const auto size = mailNode->totalSizer()->size(); size > 0) {
            bytes += size;
        }
    }
    return CleanupOutcome(action, category, cleaned, permanent, 0, bytes, false, {});
}

Platform::ModuleKit::CleanupInfo
EmailCleanupCleanCompleteViewModelFactory::cleanupInfo(const Platform::Cleaning::CleanQueueResult& result) {
    auto last = std::exchange(outcomeState_->last, std::nullopt);
    if (!result.isSuccessful()) {
        const CleanupAction action = last ? last->action() : outcomeState_->armedAction.value_or(CleanupAction::remove);
        return Platform::ModuleKit::CleanupFailedInfo{Strings::text(Strings::cleanupCompleteFailureTitle),
                                                      failureMessage(action), imageFactory_.moduleDisabled()};
    }
    const auto shown = last ? *last
                            : outcome(result, outcomeState_->armedAction.value_or(CleanupAction::remove),
                                      outcomeState_->armedCategory.value_or(MailCategory::newslettersAndPromotions));
    return Platform::ModuleKit::CleanupSucceededInfo{successTitle(shown), imageFactory_.cleanupCompleteSuccess(),
                                                     headline(shown), caption(shown)};
}

std::shared_ptr<EmailCleanupCleanupCompleteViewModel>
EmailCleanupCleanupCompleteViewModel::make(EmailCleanupCleanCompleteViewModelFactory& factory,
                                           const std::function<bool()>& hasMoreItemsAvailable,
                                           const Platform::Cleaning::CleanQueueResult& cleanResult,
                                           std::vector<std::shared_ptr<Platform::TreeNodes::Node>> items) {
    const bool hasMore = hasMoreItemsAvailable && hasMoreItemsAvailable();
    if (factory.disconnectState()) {
        factory.disconnectState()->isRequested = false;
    }
    auto info = factory.cleanupInfo(cleanResult);
    return std::make_shared<EmailCleanupCleanupCompleteViewModel>(Token{}, factory.disconnectState(),
                                                                  factory.analytics(), cleanResult, std::move(info),
                                                                  hasMore, std::move(items));
}

EmailCleanupCleanupCompleteViewModel::EmailCleanupCleanupCompleteViewModel(
    Token, std::shared_ptr<EmailCleanupDisconnectOnExitState> disconnectState,
    std::shared_ptr<Platform::ModuleKit::CleanupCompleteScreenTrackerType> analytics,
    Platform::Cleaning::CleanQueueResult cleanResult, Platform::ModuleKit::CleanupInfo cleanupInfo,
    bool hasMoreItemsAvailable, std::vector<std::shared_ptr<Platform::TreeNodes::Node>> items)
    : CleanupCompleteViewModel(std::move(analytics), std::move(cleanResult), std::move(cleanupInfo),
                               hasMoreItemsAvailable, std::move(items), emailCleanupModuleColor),
      disconnectState_(std::move(disconnectState)) {}

std::string EmailCleanupCleanupCompleteViewModel::detailsActionTitle() const {
    return Strings::text(Strings::cleanupCompleteReviewRemainingButtonTitle);
}

void EmailCleanupCleanupCompleteViewModel::performPrimaryAction() {
    CleanupCompleteViewModel::performPrimaryAction();
    if (disconnectState_ && disconnectState_->isRequested && disconnectState_->performDisconnect) {
        disconnectState_->performDisconnect();
    }
}

} // namespace InboxSweepModule
