/*
 * Decides when the agreements count as shown and translates an acceptance's outcome into an event.
 * The access state and the on-screen flag may arrive in either order; both setters store their
 * value and go through the same visibility check. Reporting an outcome does not depend on that
 * state.
 */
#include <RuvoModule/Agreements/AgreementsScreenAnalytics.hpp>

namespace RuvoModule {

using RuvoApplication::AcceptanceOutcome;
using RuvoApplication::AgreementsFailure;
using RuvoApplication::PlatformAccess;
using RuvoModuleInterface::RuvoAnalyticsEvent;

AgreementsScreenAnalytics::AgreementsScreenAnalytics(std::function<void(const RuvoAnalyticsEvent&)> track,
                                                     std::function<bool()> isSharingConversations)
    : track_(std::move(track)), isSharingConversations_(std::move(isSharingConversations)) {}

void AgreementsScreenAnalytics::setAccess(PlatformAccess access) {
    access_ = std::move(access);
    updateVisibility();
}

void AgreementsScreenAnalytics::setOnScreen(bool isOnScreen) {
    isOnScreen_ = isOnScreen;
    updateVisibility();
}

// Keeps the access state, so returning to the screen with the form still due sends the shown event
// again.
void AgreementsScreenAnalytics::leaveScreen() {
    isOnScreen_ = false;
    showsAgreements_ = false;
}

// Sends only on the change from hidden to visible. Going from pending through accepting to
// acceptFailed gives one event; a detour through loading gives a second one.
void AgreementsScreenAnalytics::updateVisibility() {
    const auto kind = access_.kind();
    const bool visible =
        isOnScreen_ && (kind == PlatformAccess::Case::pending || kind == PlatformAccess::Case::accepting ||
                        kind == PlatformAccess::Case::acceptFailed);
    if (visible && !showsAgreements_) {
        track_(RuvoAnalyticsEvent::TermsShown{});
    }
    showsAgreements_ = visible;
}

void AgreementsScreenAnalytics::report(const std::optional<AcceptanceOutcome>& outcome) const {
    if (!outcome) {
        return;
    }
    using Activation = RuvoAnalyticsEvent::Activation;
    switch (outcome->kind) {
    case AcceptanceOutcome::Case::accepted:
        track_(RuvoAnalyticsEvent::Activated{Activation::success});
        return;
    case AcceptanceOutcome::Case::agreementsChanged:
        return;
    case AcceptanceOutcome::Case::failed:
        break;
    }
    // A failure without a stated cause counts as unexpected and is sent as error.
    switch (outcome->failure.value_or(AgreementsFailure::unexpected)) {
    case AgreementsFailure::noConnection:
        track_(RuvoAnalyticsEvent::Activated{Activation::noConnection});
        return;
    case AgreementsFailure::emailInUse:
        track_(RuvoAnalyticsEvent::Activated{Activation::emailInUse});
        return;
    case AgreementsFailure::unexpected:
        break;
    }
    track_(RuvoAnalyticsEvent::Activated{Activation::error});
}

} // namespace RuvoModule
