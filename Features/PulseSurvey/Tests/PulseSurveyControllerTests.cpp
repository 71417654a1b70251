#include "FakeSurveyUserInterface.hpp"

#include <PulseSurvey/BundleFinder.hpp>
#include <PulseSurvey/PulseSurveyController.hpp>
#include <PulseSurvey/UserDefaultsStorage.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace PulseSurvey {
namespace {

using Platform::Concurrency::MainRunLoop;
using Platform::Foundation::Date;
using Testing::FakeSurveyPresenter;
using Testing::FakeSurveyUserInterface;
using Testing::FakeSurveyViewController;

constexpr double oneDay = 86'400;

/// Answers every request with 204, once the test lets it.
class GatedTransport final : public HTTPTransport {
public:
    HTTPResponseSummary send(const Platform::HTTP::URLRequest& request) override {
        {
            std::lock_guard lock(mutex_);
            bodies_.push_back(*request.body);
        }
        // The bound only turns a hang into a failure.
        if (released_.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
            throw std::runtime_error("never released");
        }
        return {204, {}};
    }
    void release() {
        std::call_once(released, [this] { promise_.set_value(); });
    }
    [[nodiscard]] std::size_t requests() {
        std::lock_guard lock(mutex_);
        return bodies_.size();
    }

private:
    std::once_flag released;
    std::promise<void> promise_;
    std::shared_future<void> released_ = promise_.get_future().share();
    std::mutex mutex_;
    std::vector<std::string> bodies_; // guarded by mutex_
};

struct ControllerHarness {
    explicit ControllerHarness(bool withCallback = true) {
        PulseSurveyController::OnEvent onEvent;
        if (withCallback) {
            // A response still on its way when the test ends lands in a list that outlives the harness.
            onEvent = [recorded = recorded](const SurveyEvent& event) { recorded->emplace_back(event.caseName()); };
        }
        PulseSurveyEnvironment environment{storage,
                                           transport,
                                           PulseEndpoints{"https://p.invalid/", "https://s.invalid/"},
                                           [this] { return now; },
                                           userInterface,
                                           BundleFinder::bundle()};
        controller = std::make_unique<PulseSurveyController>(
            PulseConfiguration(
                "Sparrowick", "pulse-1", "stream-1", "1.0", PulseEnvironment::production,
                [] { return std::string("inapp"); },
                [] { return std::optional(Platform::Foundation::Locale("en_US")); }),
            std::move(onEvent), std::move(environment));
    }
    ~ControllerHarness() {
        transport->release();
        MainRunLoop::main().runUntilIdle();
    }

    [[nodiscard]] PulseSurvey dueSurvey() const {
        const auto availability = controller->surveyAvailability();
        if (const auto* survey = availability.dueSurvey()) {
            return *survey;
        }
        ADD_FAILURE() << "not due";
        return detail::PulseSurveyAccess::make({});
    }
    [[nodiscard]] std::shared_ptr<FakeSurveyPresenter> lastPresenter() const {
        return userInterface->presenters.empty() ? nullptr : userInterface->presenters.back().lock();
    }
    void answer(SurveySessionModel& model) const {
        model.setEaseOfUse(5);
        model.setFeatureFit(2);
        model.submit();
    }
    void waitForEvents(std::size_t count) {
        MainRunLoop::main().runUntil([&] { return events.size() >= count; });
    }

    Date now = Date::fromTimeIntervalSince1970(1'800'000'000);
    std::shared_ptr<UserDefaultsStorage> storage =
        std::make_shared<UserDefaultsStorage>(std::make_shared<Platform::Preferences::InMemoryPreferenceStorage>());
    std::shared_ptr<GatedTransport> transport = std::make_shared<GatedTransport>();
    std::shared_ptr<FakeSurveyUserInterface> userInterface = std::make_shared<FakeSurveyUserInterface>();
    std::shared_ptr<std::vector<std::string>> recorded = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& events = *recorded;
    std::unique_ptr<PulseSurveyController> controller;
};

const std::string exposureKey(EligibilityService::lastExposureKey);

TEST(PulseSurveyController, IsDueUntilTheFirstAppearanceThenNotForNinetyDays) {
    ControllerHarness h;
    const auto first = h.controller->surveyAvailability();
    ASSERT_NE(first.dueSurvey(), nullptr);
    EXPECT_EQ(detail::PulseSurveyAccess::definition(*first.dueSurvey()).easeOfUseQuestion,
              "Sparrowick is easy to use.");
    EXPECT_NE(h.controller->surveyAvailability().dueSurvey(), nullptr) << "asking records nothing";

    auto viewController = h.controller->makeSurveyViewController(h.dueSurvey(), [] {});
    EXPECT_EQ(h.storage->dateForKey(exposureKey), std::nullopt) << "not on screen yet";
    h.now = h.now.addingTimeInterval(60);
    static_cast<FakeSurveyViewController&>(*viewController).appear();
    EXPECT_EQ(h.storage->dateForKey(exposureKey), h.now);

    const auto until = h.now.addingTimeInterval(90 * oneDay);
    h.now = h.now.addingTimeInterval(90 * oneDay - 1);
    const auto later = h.controller->surveyAvailability();
    ASSERT_NE(later.notDueReason(), nullptr);
    EXPECT_EQ(*later.notDueReason(), SurveyNotDueReason::cooldownActive(until));
    h.now = until;
    EXPECT_NE(h.controller->surveyAvailability().dueSurvey(), nullptr);
}

TEST(PulseSurveyController, ASubmittedSurveyReportsShownSubmittedSentAndNoClose) {
    ControllerHarness h;
    h.controller->presentSurvey(h.dueSurvey(), SurveyPresentationStyle::standaloneWindow());
    const auto presenter = h.lastPresenter();
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(h.events, std::vector<std::string>{"wasShown"});

    h.answer(presenter->fake().model());
    EXPECT_EQ(h.events, (std::vector<std::string>{"wasShown", "wasSubmitted"}));
    h.transport->release();
    h.waitForEvents(3);
    // The thank-you content's automatic close.
    presenter->fake().model().requestClose();
    EXPECT_EQ(presenter->dismissCount, 1);
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(h.events, (std::vector<std::string>{"wasShown", "wasSubmitted", "responseSent"}));
    EXPECT_EQ(h.transport->requests(), 1U);
    EXPECT_FALSE(h.controller->isPresenting());
}

TEST(PulseSurveyController, TheEmbeddedViewControllerReportsTheCloseBeforeTheHostsCallbackOnce) {
    ControllerHarness h;
    const auto survey = h.dueSurvey();
    auto made = h.controller->makeSurveyViewController(survey, [&] { h.events.emplace_back("host close"); });
    auto& viewController = static_cast<FakeSurveyViewController&>(*made);
    EXPECT_EQ(viewController.spec.cardRadius, 24);
    EXPECT_TRUE(viewController.spec.showsCloseButton);
    EXPECT_EQ(viewController.spec.strings.submit, "Submit");
    viewController.appear();
    viewController.appear();
    viewController.model().requestClose();
    viewController.model().requestClose();
    EXPECT_EQ(h.events, (std::vector<std::string>{"wasShown", "wasClosed", "host close"}));

    // Several may exist at once, and one never shown reports nothing.
    auto other = h.controller->makeSurveyViewController(survey, nullptr);
    auto& submitted = static_cast<FakeSurveyViewController&>(*other);
    h.answer(submitted.model());
    submitted.model().requestClose();
    EXPECT_EQ(h.events.back(), "wasSubmitted") << "closing after submitting reports no close";
    EXPECT_FALSE(h.controller->isPresenting());
}

TEST(PulseSurveyController, PresentsOneSurveyAtATimeWithSquareCornersAndTheCloseButtonOnASheet) {
    ControllerHarness h;
    int parent = 0;
    const auto sheet = SurveyPresentationStyle::sheet(HostWindow(&parent));
    const auto survey = h.dueSurvey();
    h.controller->presentSurvey(survey, sheet);
    auto first = h.lastPresenter();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->style, sheet);
    EXPECT_EQ(first->windowTitle, "Quick survey");
    EXPECT_EQ(first->fake().spec.cardRadius, 0);
    EXPECT_TRUE(first->fake().spec.showsCloseButton);

    h.controller->presentSurvey(survey, SurveyPresentationStyle::standaloneWindow());
    EXPECT_EQ(h.userInterface->presenters.size(), 1U) << "ignored while one is shown";
    EXPECT_EQ(h.events, std::vector<std::string>{"wasShown"});

    first->userClosed();
    first->userClosed();
    first.reset();
    EXPECT_FALSE(h.controller->isPresenting());
    EXPECT_EQ(h.events, (std::vector<std::string>{"wasShown", "wasClosed"}));
    MainRunLoop::main().runUntilIdle();
    EXPECT_TRUE(h.userInterface->presenters.front().expired()) << "let go of once closed";

    h.controller->presentSurvey(survey, SurveyPresentationStyle::standaloneWindow());
    const auto second = h.lastPresenter();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->presentCount, 1);
    EXPECT_FALSE(second->fake().spec.showsCloseButton) << "the window has its own";
    second->fake().model().requestClose();
    EXPECT_EQ(second->dismissCount, 1);
    EXPECT_EQ(h.events, (std::vector<std::string>{"wasShown", "wasClosed", "wasShown", "wasClosed"}));
}

TEST(PulseSurveyController, TheResponseIsReportedAfterTheSurveyAndTheControllerAreGone) {
    ControllerHarness h;
    h.controller->presentSurvey(h.dueSurvey(), SurveyPresentationStyle::standaloneWindow());
    const auto presenter = h.lastPresenter();
    ASSERT_NE(presenter, nullptr);
    h.answer(presenter->fake().model());
    presenter->fake().model().requestClose();
    h.controller.reset();
    MainRunLoop::main().runUntilIdle();
    EXPECT_EQ(h.events, (std::vector<std::string>{"wasShown", "wasSubmitted"}));
    h.transport->release();
    h.waitForEvents(3);
    EXPECT_EQ(h.events.back(), "responseSent");
}

TEST(PulseSurveyController, WithoutACallbackItShowsRecordsAndSubmitsAlike) {
    ControllerHarness h(false);
    h.controller->presentSurvey(h.dueSurvey(), SurveyPresentationStyle::standaloneWindow());
    const auto presenter = h.lastPresenter();
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(h.storage->dateForKey(exposureKey), h.now);
    h.answer(presenter->fake().model());
    h.transport->release();
    MainRunLoop::main().runUntil([&] { return h.transport->requests() == 1; });
    presenter->fake().model().requestClose();
    EXPECT_FALSE(h.controller->isPresenting());
    EXPECT_TRUE(h.events.empty());
}

} // namespace
} // namespace PulseSurvey
