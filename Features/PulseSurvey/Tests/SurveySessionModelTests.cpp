#include <PulseSurvey/SurveySessionModel.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PulseSurvey {
namespace {

using Phase = SurveySessionModel::Phase;

std::string repeated(const std::string& unit, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += unit;
    }
    return text;
}

struct SessionHarness {
    SessionHarness()
        : model(
              SurveyDefinition{"Q1", "Q2", "Anything else?"},
              [this](const SurveyAnswers& answers) {
                  submitted.push_back(answers);
                  phaseWhenSubmitted.push_back(model.phase());
              },
              [this] { ++closeRequests; }) {}

    std::vector<SurveyAnswers> submitted;
    std::vector<Phase> phaseWhenSubmitted;
    int closeRequests = 0;
    SurveySessionModel model;
};

TEST(SurveySessionModel, SubmitsOnlyWithBothRatingsAndOnlyOnce) {
    SessionHarness h;
    EXPECT_FALSE(h.model.canSubmit());
    h.model.setEaseOfUse(3);
    EXPECT_FALSE(h.model.canSubmit());
    h.model.submit();
    EXPECT_TRUE(h.submitted.empty());
    EXPECT_EQ(h.model.phase(), Phase::editing);

    h.model.setFeatureFit(7);
    EXPECT_TRUE(h.model.canSubmit()) << "an empty text does not block";
    h.model.setOpenFeedback("abc");
    h.model.submit();
    ASSERT_EQ(h.submitted, (std::vector<SurveyAnswers>{{3, 7, "abc"}}));
    EXPECT_EQ(h.phaseWhenSubmitted, std::vector<Phase>{Phase::success}) << "success comes before the hand-over";
    EXPECT_FALSE(h.model.canSubmit());

    h.model.submit();
    EXPECT_EQ(h.submitted.size(), 1U);
}

TEST(SurveySessionModel, TheTextIsKeptAsTypedUpToOneThousandCharacters) {
    // A skin-toned thumbs-up and "é" as e plus a combining accent: each one character of several code units.
    const std::string emoji = "\U0001F44D\U0001F3FD";
    const std::string combining = "e\u0301";
    struct Case {
        const char* name;
        std::string text;
        std::string kept;
    };
    const Case cases[] = {
        {"1000 plain", repeated("a", 1000), repeated("a", 1000)},
        {"1001 plain", repeated("a", 1000) + "b", repeated("a", 1000)},
        {"5000 plain", repeated("xy", 2500), repeated("xy", 500)},
        {"1000 emoji with modifiers", repeated(emoji, 1000), repeated(emoji, 1000)},
        {"1001 combining letters", repeated(combining, 1001), repeated(combining, 1000)},
        {"spaces only", "   \n ", "   \n "},
    };
    for (const auto& c : cases) {
        SessionHarness h;
        int changes = 0;
        auto subscription = h.model.objectWillChange().eraseToAnyPublisher().sink([&](auto) { ++changes; });
        h.model.setOpenFeedback(c.text);
        EXPECT_EQ(h.model.openFeedback(), c.kept) << c.name;
        EXPECT_EQ(changes, c.kept == c.text ? 1 : 2) << c.name << ": the cap is a second write";

        h.model.setEaseOfUse(1);
        h.model.setFeatureFit(2);
        h.model.submit();
        ASSERT_EQ(h.submitted.size(), 1U) << c.name;
        EXPECT_EQ(h.submitted.front().openFeedback, c.kept) << c.name << ": handed over untrimmed";
    }
}

TEST(SurveySessionModel, ObserversHearEachWriteBeforeItLands) {
    SessionHarness h;
    std::vector<std::optional<std::int64_t>> seen;
    auto subscription =
        h.model.objectWillChange().eraseToAnyPublisher().sink([&](auto) { seen.push_back(h.model.easeOfUse()); });
    h.model.setEaseOfUse(4);
    h.model.setEaseOfUse(6);
    h.model.setEaseOfUse(6);
    EXPECT_EQ(seen, (std::vector<std::optional<std::int64_t>>{std::nullopt, 4, 6}));
    EXPECT_EQ(h.model.easeOfUse(), 6);
}

TEST(SurveySessionModel, OnlyTheFirstCloseRequestIsPassedOn) {
    SessionHarness h;
    h.model.requestClose();
    EXPECT_EQ(h.model.phase(), Phase::editing) << "closing does not answer";
    EXPECT_TRUE(h.model.hasRequestedClose());
    h.model.requestClose();
    h.model.requestClose();
    EXPECT_EQ(h.closeRequests, 1);
}

} // namespace
} // namespace PulseSurvey
