#include <PulseSurvey/BundleFinder.hpp>
#include <PulseSurvey/UserDefaultsStorage.hpp>
#include <PulseSurvey/Widgets/QtSurveyUserInterface.hpp>
#include <PulseSurvey/Widgets/SurveyPresenter.hpp>
#include <PulseSurvey/Widgets/SurveyView.hpp>
#include <PulseSurvey/Widgets/SurveyViewController.hpp>
#include <PulseSurvey/Widgets/SurveyWindow.hpp>

#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace PulseSurvey {
namespace {

using Platform::Views::OffscreenApplication;

class AcceptingTransport final : public HTTPTransport {
public:
    HTTPResponseSummary send(const Platform::HTTP::URLRequest&) override { return {200, {}}; }
};

/// A host of the survey over the real widgets: the controller, the card it embeds, and what it does on each event.
/// `responseSent` comes from the send's worker whenever it is done, so it is left out.
struct SurveyHost {
    struct Record {
        std::vector<std::string> events;
        std::function<void(const std::string&)> onEvent;
    };

    SurveyHost() {
        controller = std::make_unique<PulseSurveyController>(
            PulseConfiguration(
                "Sparrowick", "s", "t", "1", PulseEnvironment::staging, [] { return std::string("id"); }, nullptr),
            [record = record](const SurveyEvent& event) {
                if (event.caseName() == "responseSent") {
                    return;
                }
                const std::string name(event.caseName());
                record->events.push_back(name);
                if (record->onEvent) {
                    record->onEvent(name);
                }
            },
            PulseSurveyEnvironment{std::make_shared<UserDefaultsStorage>(
                                       std::make_shared<Platform::Preferences::InMemoryPreferenceStorage>()),
                                   std::make_shared<AcceptingTransport>(),
                                   PulseEndpoints{"https://p.invalid", "https://s.invalid"},
                                   [] { return Platform::Foundation::Date::fromTimeIntervalSince1970(1'800'000'000); },
                                   std::make_shared<QtSurveyUserInterface>(), BundleFinder::bundle()});
    }
    ~SurveyHost() {
        record->onEvent = nullptr;
        card.reset();
        controller.reset();
        OffscreenApplication::drain();
    }

    /// Due only until the first appearance, so kept for the presentations after it.
    [[nodiscard]] const PulseSurvey& survey() {
        if (!due) {
            due = *controller->surveyAvailability().dueSurvey();
        }
        return *due;
    }

    /// The card embedded as a widget; `onRequestClose` removes it and then reads its own capture.
    void embedCard() {
        auto made = controller->makeSurveyViewController(survey(), [this, tag = std::string(64, 'c')] {
            card.reset();
            closeTags.push_back(tag);
        });
        card.reset(static_cast<SurveyViewController*>(made.release()));
        OffscreenApplication::show(*card);
    }
    void present(const SurveyPresentationStyle& style = SurveyPresentationStyle::standaloneWindow()) {
        controller->presentSurvey(survey(), style);
        OffscreenApplication::drain();
    }
    /// The visible survey window and the card in it.
    [[nodiscard]] static SurveyWindow* window() {
        for (auto* widget : QApplication::topLevelWidgets()) {
            if (auto* found = dynamic_cast<SurveyWindow*>(widget); found && found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }
    [[nodiscard]] static SurveyViewController& shownCard() {
        // Not a Q_OBJECT, so no `findChild`.
        for (auto* widget : window()->findChildren<QWidget*>()) {
            if (auto* found = dynamic_cast<SurveyViewController*>(widget)) {
                return *found;
            }
        }
        throw std::logic_error("no survey card");
    }
    static void answer(SurveyView& view) {
        view.scaleButton(SurveyCardContent::Rating::easeOfUse, 3).click();
        view.scaleButton(SurveyCardContent::Rating::featureFit, 4).click();
        OffscreenApplication::drain();
        view.submitButton().click();
    }

    std::shared_ptr<Record> record = std::make_shared<Record>();
    std::vector<std::string>& events = record->events;
    std::vector<std::string> closeTags;
    std::unique_ptr<PulseSurveyController> controller;
    std::unique_ptr<SurveyViewController> card;
    std::optional<PulseSurvey> due;
};

// Each case does, from inside one of the survey's callbacks, what a host may: remove the card, drop the controller,
// delete the window, present the next survey. Run under the sanitizers, a case that touches a freed card fails.
TEST(SurveyOwnCallbacks, EachCaseEndsWithTheEventsAHostExpects) {
    using Events = std::vector<std::string>;
    const struct {
        const char* name;
        std::function<void(SurveyHost&)> run;
        Events events;
        bool presenting;
    } cases[] = {
        {"the card's close button, the host removing the card",
         [](SurveyHost& h) {
             h.embedCard();
             h.card->rootView().closeButton().click();
             EXPECT_EQ(h.card, nullptr);
             EXPECT_EQ(h.closeTags, Events{std::string(64, 'c')});
         },
         {"wasShown", "wasClosed"},
         false},
        {"Escape on the thank-you card, the host removing the card",
         [](SurveyHost& h) {
             h.embedCard();
             SurveyHost::answer(h.card->rootView());
             OffscreenApplication::drain();
             OffscreenApplication::keyClick(*h.card, Qt::Key_Escape);
             EXPECT_EQ(h.card, nullptr);
             EXPECT_EQ(h.closeTags.size(), 1U);
         },
         {"wasShown", "wasSubmitted"},
         false},
        {"the card's submit, the host removing the card when told",
         [](SurveyHost& h) {
             h.record->onEvent = [&h](const std::string& event) {
                 if (event == "wasSubmitted") {
                     h.card.reset();
                 }
             };
             h.embedCard();
             SurveyHost::answer(h.card->rootView());
             EXPECT_EQ(h.card, nullptr);
         },
         {"wasShown", "wasSubmitted"},
         false},
        {"a window's submit, the host dropping the controller when told",
         [](SurveyHost& h) {
             h.record->onEvent = [&h](const std::string& event) {
                 if (event == "wasSubmitted") {
                     h.controller.reset();
                 }
             };
             h.present();
             SurveyHost::answer(h.shownCard().rootView());
             EXPECT_EQ(SurveyHost::window(), nullptr);
         },
         {"wasShown", "wasSubmitted"},
         false},
        {"the window closed by its title bar, presented again from wasClosed",
         [](SurveyHost& h) {
             h.record->onEvent = [&h](const std::string& event) {
                 if (event == "wasClosed" && h.events.size() == 2) {
                     h.controller->presentSurvey(h.survey(), SurveyPresentationStyle::standaloneWindow());
                 }
             };
             h.present();
             SurveyHost::window()->close();
             OffscreenApplication::drain();
             EXPECT_NE(SurveyHost::window(), nullptr);
         },
         {"wasShown", "wasClosed", "wasShown"},
         true},
        {"the window closed by its title bar, the host dropping the controller when told",
         [](SurveyHost& h) {
             h.record->onEvent = [&h](const std::string& event) {
                 if (event == "wasClosed") {
                     h.controller.reset();
                 }
             };
             h.present();
             SurveyHost::window()->close();
             OffscreenApplication::drain();
             EXPECT_EQ(SurveyHost::window(), nullptr);
         },
         {"wasShown", "wasClosed"},
         false},
        {"Escape in the window, presented again from wasClosed",
         [](SurveyHost& h) {
             h.record->onEvent = [&h](const std::string& event) {
                 if (event == "wasClosed" && h.events.size() == 2) {
                     h.controller->presentSurvey(h.survey(), SurveyPresentationStyle::standaloneWindow());
                 }
             };
             h.present();
             OffscreenApplication::keyClick(h.shownCard(), Qt::Key_Escape);
             OffscreenApplication::drain();
             EXPECT_NE(SurveyHost::window(), nullptr);
         },
         {"wasShown", "wasClosed", "wasShown"},
         true},
        {"the thank-you's close of the window",
         [](SurveyHost& h) {
             h.present();
             SurveyHost::answer(h.shownCard().rootView());
             OffscreenApplication::drain();
             // What the thank-you's timer does once it is due.
             h.shownCard().rootView().model()->requestClose();
             OffscreenApplication::drain();
             EXPECT_EQ(SurveyHost::window(), nullptr);
         },
         {"wasShown", "wasSubmitted"},
         false},
        {"the user's close and the thank-you's close in one turn, the next survey presented between them",
         [](SurveyHost& h) {
             h.present();
             SurveyHost::answer(h.shownCard().rootView());
             OffscreenApplication::drain();
             const auto first = h.shownCard().rootView().model();
             // The main thread held past the thank-you's due time: the title bar's close, the host's next survey
             // and the timer's close in one turn, before the first survey's card is let go of.
             SurveyHost::window()->close();
             h.controller->presentSurvey(h.survey(), SurveyPresentationStyle::standaloneWindow());
             first->requestClose();
             OffscreenApplication::drain();
             ASSERT_NE(SurveyHost::window(), nullptr) << "the next survey stays up";
             EXPECT_NE(h.shownCard().rootView().model(), first);
         },
         {"wasShown", "wasSubmitted", "wasShown"},
         true},
        {"a sheet whose host window is deleted while it is up, presented again",
         [](SurveyHost& h) {
             auto* parent = new QWidget;
             parent->resize(800, 600);
             OffscreenApplication::show(*parent);
             h.present(SurveyPresentationStyle::sheet(hostWindow(parent)));
             ASSERT_TRUE(h.controller->isPresenting());
             delete parent;
             OffscreenApplication::drain();
             EXPECT_FALSE(h.controller->isPresenting());
             h.present();
             EXPECT_NE(SurveyHost::window(), nullptr);
         },
         {"wasShown", "wasClosed", "wasShown"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurveyHost h;
        c.run(h);
        OffscreenApplication::drain();
        EXPECT_EQ(h.events, c.events);
        EXPECT_EQ(h.controller && h.controller->isPresenting(), c.presenting);
    }
}

} // namespace
} // namespace PulseSurvey
