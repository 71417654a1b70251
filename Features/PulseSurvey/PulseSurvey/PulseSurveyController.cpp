#include <PulseSurvey/PulseSurveyController.hpp>

#include <PulseSurvey/BundleFinder.hpp>
#include <PulseSurvey/SubmissionService.hpp>
#include <PulseSurvey/SurveyTexts.hpp>
#include <PulseSurvey/URLSessionTransport.hpp>
#include <PulseSurvey/UserDefaultsStorage.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/Task.hpp>

namespace PulseSurvey {

using Platform::Concurrency::MainActor;

struct PulseSurveyController::State {
    PulseConfiguration configuration;
    OnEvent onEvent;
    std::shared_ptr<const SubmissionService> submissionService;
    std::shared_ptr<EligibilityService> eligibilityService;
    std::function<Platform::Foundation::Date()> now;
    std::shared_ptr<SurveyUserInterface> userInterface;
    Platform::Foundation::Bundle bundle;
    std::shared_ptr<SurveyPresenterType> activePresenter;
};

namespace {

void report(const PulseSurveyController::OnEvent& onEvent, const SurveyEvent& event) {
    if (onEvent) {
        onEvent(event);
    }
}

/// Records the exposure, then reports `wasShown`.
std::function<void()> firstAppearance(const std::shared_ptr<EligibilityService>& eligibility,
                                      const std::function<Platform::Foundation::Date()>& now,
                                      const PulseSurveyController::OnEvent& onEvent) {
    return [eligibility, now, onEvent] {
        eligibility->recordExposure(now());
        report(onEvent, SurveyEvent::wasShown());
    };
}

/// Marks the survey submitted, reports `wasSubmitted` and sends the answers off the main thread; the outcome comes
/// back to the main thread as `responseSent`, also after the survey or the controller is gone.
SurveySessionModel::PerformSubmit submission(const std::shared_ptr<const SubmissionService>& service,
                                             const PulseSurveyController::OnEvent& onEvent,
                                             const std::shared_ptr<bool>& submitted) {
    return [service, onEvent, submitted](const SurveyAnswers& answers) {
        *submitted = true;
        report(onEvent, SurveyEvent::wasSubmitted());
        (void)Platform::Concurrency::Task<void>::detached([service, onEvent, answers] {
            auto outcome = service->submitAnswers(answers);
            MainActor::enqueue([onEvent, outcome] { report(onEvent, SurveyEvent::responseSent(outcome)); });
        });
    };
}

} // namespace

PulseSurveyEnvironment PulseSurveyEnvironment::standard(std::shared_ptr<SurveyUserInterface> userInterface) {
    return PulseSurveyEnvironment{
        UserDefaultsStorage::standard(), std::make_shared<URLSessionTransport>(URLSessionTransport::surveySession()),
        PulseEndpoints::configured(),    &Platform::Foundation::Date::now,
        std::move(userInterface),        BundleFinder::bundle()};
}

PulseSurveyController::PulseSurveyController(PulseConfiguration configuration, OnEvent onEvent,
                                             PulseSurveyEnvironment environment)
    : state_(std::make_shared<State>(
          State{configuration, std::move(onEvent),
                std::make_shared<const SubmissionService>(configuration, std::move(environment.transport),
                                                          std::move(environment.endpoints)),
                std::make_shared<EligibilityService>(std::move(environment.storage)), std::move(environment.now),
                std::move(environment.userInterface), std::move(environment.bundle), nullptr})) {}

PulseSurveyController::~PulseSurveyController() = default;

SurveyAvailability PulseSurveyController::surveyAvailability() const {
    const auto decision = state_->eligibilityService->decision(state_->now());
    if (const auto* until = decision.cooldownUntil()) {
        return SurveyAvailability::notDue(SurveyNotDueReason::cooldownActive(*until));
    }
    const auto bundle = localizedBundle(state_->configuration.localeProvider(), state_->bundle);
    return SurveyAvailability::due(
        detail::PulseSurveyAccess::make(makeDefinition(state_->configuration.productName(), bundle)));
}

std::unique_ptr<SurveyViewControllerType>
PulseSurveyController::makeSurveyViewController(const PulseSurvey& survey, std::function<void()> onRequestClose) {
    const auto& state = *state_;
    auto submitted = std::make_shared<bool>(false);
    auto model = std::make_shared<SurveySessionModel>(
        detail::PulseSurveyAccess::definition(survey), submission(state.submissionService, state.onEvent, submitted),
        [onEvent = state.onEvent, submitted, onRequestClose = std::move(onRequestClose)] {
            if (!*submitted) {
                report(onEvent, SurveyEvent::wasClosed());
            }
            if (onRequestClose) {
                onRequestClose();
            }
        });
    const auto strings = makeStrings(localizedBundle(state.configuration.localeProvider(), state.bundle));
    return state.userInterface->makeViewController(SurveyViewSpec{
        std::move(model), strings, 24, true, firstAppearance(state.eligibilityService, state.now, state.onEvent)});
}

void PulseSurveyController::presentSurvey(const PulseSurvey& survey, const SurveyPresentationStyle& style) {
    auto& state = *state_;
    if (state.activePresenter) {
        return;
    }
    auto submitted = std::make_shared<bool>(false);
    const std::weak_ptr<State> weak = state_;
    // The model's close dismisses the presenter it is shown in, never a later survey's: a close that lands after
    // the user closed this one and the host presented the next must leave the next alone.
    auto shownIn = std::make_shared<std::weak_ptr<SurveyPresenterType>>();
    auto model =
        std::make_shared<SurveySessionModel>(detail::PulseSurveyAccess::definition(survey),
                                             submission(state.submissionService, state.onEvent, submitted), [shownIn] {
                                                 if (const auto presenter = shownIn->lock()) {
                                                     presenter->dismiss();
                                                 }
                                             });
    const auto strings = makeStrings(localizedBundle(state.configuration.localeProvider(), state.bundle));
    auto viewController = state.userInterface->makeViewController(
        SurveyViewSpec{std::move(model), strings, 0, style.isSheet(),
                       firstAppearance(state.eligibilityService, state.now, state.onEvent)});
    auto presenter = state.userInterface->makePresenter(std::move(viewController), style, strings.windowTitle);
    *shownIn = presenter;
    presenter->setOnDidClose([weak, submitted, onEvent = state.onEvent] {
        if (const auto alive = weak.lock()) {
            // The presenter is inside this call: it is let go of once the call has returned.
            if (auto closed = std::exchange(alive->activePresenter, nullptr)) {
                MainActor::enqueue([closed = std::move(closed)] {});
            }
        }
        if (!*submitted) {
            report(onEvent, SurveyEvent::wasClosed());
        }
    });
    state.activePresenter = presenter;
    presenter->present();
}

bool PulseSurveyController::isPresenting() const {
    return state_->activePresenter != nullptr;
}

} // namespace PulseSurvey
