#include <PulseSurvey/SurveyCardContent.hpp>

#include <Platform/Publishers/TestScheduler.hpp>

#include <gtest/gtest.h>

namespace PulseSurvey {
namespace {

using Platform::Concurrency::Duration;
using Rating = SurveyCardContent::Rating;

struct CardHarness {
    explicit CardHarness(double radius = 24, bool closeButton = true)
        : model(std::make_shared<SurveySessionModel>(
              SurveyDefinition{"Q1", "Q2", "P"}, [](const SurveyAnswers&) {}, [this] { ++closeRequests; })),
          content(model, SurveyStrings{}, radius, closeButton, scheduler) {}

    int closeRequests = 0;
    std::shared_ptr<Platform::Publishers::TestScheduler> scheduler =
        std::make_shared<Platform::Publishers::TestScheduler>();
    std::shared_ptr<SurveySessionModel> model;
    SurveyCardContent content;
};

TEST(SurveyCardContent, TheSubmitButtonFollowsTheTwoRatings) {
    CardHarness h;
    EXPECT_FALSE(h.content.submitEnabled());
    EXPECT_DOUBLE_EQ(h.content.submitOpacity(), 0.3);
    h.content.choose(Rating::easeOfUse, 4);
    EXPECT_DOUBLE_EQ(h.content.submitOpacity(), 0.3);
    h.content.choose(Rating::featureFit, 1);
    EXPECT_TRUE(h.content.submitEnabled());
    EXPECT_DOUBLE_EQ(h.content.submitOpacity(), 1);
    EXPECT_TRUE(h.content.isSelected(Rating::easeOfUse, 4));
    EXPECT_FALSE(h.content.isSelected(Rating::featureFit, 4));
    EXPECT_EQ(SurveyCardContent::scaleLabel(7), "7");
}

TEST(SurveyCardContent, ThePlaceholderShowsForAnExactlyEmptyText) {
    CardHarness h;
    for (const auto& [text, shows] :
         {std::pair{"", true}, std::pair{" ", false}, std::pair{"a", false}, std::pair{"", true}}) {
        h.model->setOpenFeedback(text);
        EXPECT_EQ(h.content.showsPlaceholder(), shows) << '"' << text << '"';
    }
}

TEST(SurveyCardContent, TheCloseButtonAndBorderFollowTheSettingsAndThePhase) {
    for (const auto& [radius, closeButton] : {std::pair{24.0, true}, std::pair{0.0, false}}) {
        CardHarness h(radius, closeButton);
        EXPECT_EQ(h.content.showsBorder(), radius > 0);
        EXPECT_EQ(h.content.showsCloseButton(), closeButton);
        h.content.choose(Rating::easeOfUse, 1);
        h.content.choose(Rating::featureFit, 1);
        h.model->submit();
        EXPECT_FALSE(h.content.showsCloseButton()) << "gone after submission";
        EXPECT_TRUE(h.content.showsThankYou());
    }
}

TEST(SurveyCardContent, TheThankYouContentRequestsTheCloseOneAndAHalfSecondsAfterEachAppearance) {
    CardHarness h;
    h.content.thankYouAppeared();
    h.scheduler->advance(Duration::milliseconds(1499));
    EXPECT_EQ(h.closeRequests, 0);
    h.content.thankYouAppeared();
    h.scheduler->advance(Duration::milliseconds(1));
    EXPECT_EQ(h.closeRequests, 1);
    h.scheduler->advance(Duration::milliseconds(2000));
    EXPECT_EQ(h.closeRequests, 1) << "the second timer finds the close made";
}

} // namespace
} // namespace PulseSurvey
