/*
 * Adapts the application's controller to the narrow interface the screen needs and carries out the
 * terms view's events. Each event is handled on the main actor, where analytics and navigation run
 * directly, while accepting and retrying go to the background runner. The outcome of an acceptance
 * comes back to the main actor to be reported. Background jobs hold shared pointers and never this
 * object, so they may outlive the screen.
 */
#include <RuvoModule/Agreements/AgreementsScreenActions.hpp>

#include <RuvoApplication/Agreements/PlatformController.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Task.hpp>

namespace RuvoModule {

using RuvoApplication::AgreementsFailure;
using RuvoApplication::PlatformAccess;
using RuvoModuleInterface::RuvoAnalyticsEvent;

namespace {

class PlatformAgreementsAccess final : public AgreementsAccess {
public:
    explicit PlatformAgreementsAccess(std::shared_ptr<RuvoApplication::PlatformController> controller)
        : controller_(std::move(controller)) {}

    [[nodiscard]] PlatformAccess access() const override { return controller_->access(); }
    [[nodiscard]] std::optional<RuvoApplication::AcceptanceOutcome> accept() override { return controller_->accept(); }
    void retry() override { controller_->retry(); }

private:
    std::shared_ptr<RuvoApplication::PlatformController> controller_;
};

/// Calls a copy: a navigation may close the screen that owns the original.
void call(std::function<void()> action) {
    // A navigation closure that was not set makes the click do nothing.
    if (action) {
        action();
    }
}

} // namespace

// Lets callers build the access object from a forward declaration of the controller; the adapter
// class stays private to this source.
std::shared_ptr<AgreementsAccess> agreementsAccess(std::shared_ptr<RuvoApplication::PlatformController> controller) {
    return std::make_shared<PlatformAgreementsAccess>(std::move(controller));
}

AgreementsScreenActions::AgreementsScreenActions(std::shared_ptr<AgreementsAccess> controller,
                                                 RuvoModuleInterface::RuvoAgreementsNavigation navigation,
                                                 std::shared_ptr<AgreementsScreenAnalytics> analytics,
                                                 BackgroundRunner runner)
    : controller_(std::move(controller)), navigation_(std::move(navigation)), analytics_(std::move(analytics)),
      runner_(std::move(runner)) {
    // After this, runner_ can be called without a check. The default drops its task handle at
    // once, so a job cannot be cancelled or awaited from here.
    if (!runner_) {
        runner_ = [](std::function<void()> job) { Platform::Concurrency::Task<void>(std::move(job)); };
    }
}

void AgreementsScreenActions::handle(const RuvoTermsEvent& event) {
    Platform::Concurrency::MainActor::assertIsolated("AgreementsScreenActions::handle");
    const auto kind = controller_->access().kind();
    // Guards only the click events, not the acceptance. A second click while one is running sends
    // no click event but still reaches accept(), and an empty outcome from there is not reported.
    const bool canAccept = kind == PlatformAccess::Case::pending || kind == PlatformAccess::Case::acceptFailed;
    std::visit(
        [&]<typename Event>(const Event& value) {
            if constexpr (std::is_same_v<Event, RuvoTermsEvent::Agree>) {
                analytics_->track(RuvoAnalyticsEvent::TermsToggled{value.isOn});
            } else if constexpr (std::is_same_v<Event, RuvoTermsEvent::AcceptAgain>) {
                if (canAccept) {
                    // Only a missing connection has its own value; an email in use and an
                    // unexpected failure are both tracked as error.
                    analytics_->track(
                        RuvoAnalyticsEvent::TryAgainClicked{value.after == AgreementsFailure::noConnection
                                                                ? RuvoAnalyticsEvent::RetriedFailure::noConnection
                                                                : RuvoAnalyticsEvent::RetriedFailure::error});
                }
                startAcceptance();
            } else if constexpr (std::is_same_v<Event, RuvoTermsEvent::Open>) {
                switch (value.link) {
                case RuvoAgreementLink::terms:
                    call(navigation_.openTermsOfService);
                    break;
                case RuvoAgreementLink::privacy:
                    call(navigation_.openPrivacyPolicy);
                    break;
                case RuvoAgreementLink::settings:
                    call(navigation_.openSettings);
                    break;
                }
            } else if constexpr (std::is_same_v<Event, RuvoTermsEvent::Accept>) {
                if (canAccept) {
                    analytics_->track(RuvoAnalyticsEvent::ActivateClicked{analytics_->isSharingConversations()});
                }
                startAcceptance();
            } else if constexpr (std::is_same_v<Event, RuvoTermsEvent::Retry>) {
                // Captures a copy of the controller pointer instead of this, because the job may
                // finish after the screen has closed.
                runner_([controller = controller_] { controller->retry(); });
            } else {
                // Takes every event type without a branch above, so a new type needs its own
                // branch or it is tracked as a support click. Tracking comes first because the
                // navigation may close the screen.
                analytics_->track(RuvoAnalyticsEvent::ContactSupportClicked{});
                call(navigation_.contactSupport);
            }
        },
        event.value);
}

void AgreementsScreenActions::startAcceptance() {
    // Mutable, so that the job can move its analytics pointer on to the main actor block. The job
    // may therefore run only once: a second run would pass on a null pointer.
    runner_([controller = controller_, analytics = analytics_]() mutable {
        auto outcome = controller->accept();
        Platform::Concurrency::MainActor::enqueue(
            [analytics = std::move(analytics), outcome] { analytics->report(outcome); });
    });
}

} // namespace RuvoModule
