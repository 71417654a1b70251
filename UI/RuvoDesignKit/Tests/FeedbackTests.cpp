#include <RuvoDesignKit/Feedback/Feedback.hpp>
#include <RuvoDesignKit/Feedback/QuickActionViewModel.hpp>
#include <RuvoDesignKit/Tokens/LocalizedText.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitResources.hpp>

#include <Platform/Concurrency/Observation.hpp>

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace RuvoDesignKit {
namespace {

/// The English text of `key` in the kit's string table.
std::string english(const std::string& key) {
    return detail::localizedText(key, std::nullopt, RuvoDesignKitResources::bundle(),
                                 Platform::Foundation::Locale("en"));
}

TEST(FeedbackSuggestions, EachListReadsItsKeysInOrderAfresh) {
    struct Case {
        const char* name;
        std::vector<std::string> (*list)();
        std::vector<std::string> keys;
    };
    for (const auto& c : {
             Case{"vendorExtension",
                  &Feedback::Suggestions::vendorExtension,
                  {"feedback.suggestion.vendorWidget.wrongApp", "feedback.suggestion.vendorWidget.irrelevantFeature",
                   "feedback.suggestion.vendorWidget.technicalIssue"}},
             Case{"outputCard",
                  &Feedback::Suggestions::outputCard,
                  {"feedback.suggestion.outputCard.taskNotFullyCompleted",
                   "feedback.suggestion.outputCard.notWhatIExpected",
                   "feedback.suggestion.outputCard.poorFileQuality"}},
             Case{"builtInSkills",
                  &Feedback::Suggestions::builtInSkills,
                  {"feedback.suggestion.builtin.hardToUse", "feedback.suggestion.builtin.inaccurate",
                   "feedback.suggestion.builtin.not_expected"}},
             Case{"textReplyCard",
                  &Feedback::Suggestions::textReplyCard,
                  {"feedback.suggestion.textReplyCard.tooLong", "feedback.suggestion.textReplyCard.notFactuallyCorrect",
                   "feedback.suggestion.textReplyCard.notHelpful", "feedback.suggestion.textReplyCard.harmful"}},
         }) {
        std::vector<std::string> expected;
        for (const auto& key : c.keys) {
            const std::string text = english(key);
            EXPECT_NE(text, key) << c.name << ": the English table has " << key;
            expected.push_back(text);
        }
        auto first = c.list();
        EXPECT_EQ(first, expected) << c.name;
        first.clear();
        EXPECT_EQ(c.list(), expected) << c.name << ": a fresh array on every read";
    }
    EXPECT_EQ(Feedback::Suggestions::builtInSkills()[2], "Not what I expected");
}

TEST(FeedbackRecords, CompareByCaseAndCarryTheirValuesUnchanged) {
    using Feedback::Action;
    EXPECT_EQ(Action::like, Action::like);
    EXPECT_NE(Action::like, Action::dislike);
    EXPECT_EQ((std::unordered_set<Action>{Action::like, Action::like, Action::closeOutputCard}).size(), 2U);

    const Feedback::Suggestion suggestion{"Too long", 3, "feedback-too-long"};
    const auto kind = Feedback::Kind::suggestion(suggestion);
    ASSERT_NE(kind.suggestionValue(), nullptr);
    EXPECT_EQ(*kind.suggestionValue(), suggestion);
    EXPECT_EQ(kind.textValue(), nullptr);
    EXPECT_NE(kind, Feedback::Kind::text("Too long"));
    EXPECT_EQ(*Feedback::Kind::text("Too long").textValue(), "Too long");
    EXPECT_NE(Feedback::Kind::suggestion({"Too long", 3, std::nullopt}), kind) << "every field counts";

    using Form = Feedback::FeedbackFormAction;
    EXPECT_EQ(Form::closeFeedback(true, false), Form::closeFeedback(true, false));
    EXPECT_NE(Form::closeFeedback(true, false), Form::closeFeedback(false, true));
    EXPECT_EQ(Form::submit(kind), Form::submit(Feedback::Kind::suggestion(suggestion)));
    EXPECT_NE(Form::submit(kind), Form::openFeedback());
    EXPECT_EQ(std::hash<Form>{}(Form::submit(kind)), std::hash<Form>{}(Form::submit(kind)));
    EXPECT_EQ(std::hash<Feedback::Suggestion>{}(suggestion), std::hash<Feedback::Suggestion>{}(suggestion));
}

TEST(QuickActionKind, RawValuesAreTheCaseNamesExactly) {
    EXPECT_EQ(rawValue(QuickActionKind::closeButtonWithCancel), "closeButtonWithCancel");
    EXPECT_EQ(quickActionKind("like"), QuickActionKind::like);
    EXPECT_EQ(quickActionKind("groupedMuteButton"), QuickActionKind::groupedMuteButton);
    for (const char* text : {"Like", "", "like ", "close"}) {
        EXPECT_EQ(quickActionKind(text), std::nullopt) << text;
    }
}

TEST(QuickActionViewModel, NotifiesOnlyRealChangesOfTheSelection) {
    int runs = 0;
    QuickActionViewModel model(QuickActionKind::like, false, [&] { ++runs; });
    EXPECT_EQ(model.id(), "like");
    EXPECT_EQ(QuickActionViewModel(QuickActionKind::divider, false, {}).id(), "divider");

    struct Step {
        const char* name;
        void (QuickActionViewModel::*change)();
        int notifications;
        bool selected;
    };
    // A tracking that heard nothing stays armed for the next change: each one counts into its own slot.
    std::vector<int> notified(4, 0);
    std::size_t index = 0;
    for (const auto& step : {Step{"select an unselected model", &QuickActionViewModel::select, 1, true},
                             Step{"select again", &QuickActionViewModel::select, 0, true},
                             Step{"deselect", &QuickActionViewModel::deselect, 1, false},
                             Step{"deselect again", &QuickActionViewModel::deselect, 0, false}}) {
        Platform::Concurrency::withObservationTracking([&] { (void)model.isSelected(); },
                                                       [&notified, index] { ++notified[index]; });
        (model.*step.change)();
        EXPECT_EQ(notified[index], step.notifications) << step.name;
        EXPECT_EQ(model.isSelected(), step.selected) << step.name;
        ++index;
    }
    model.action()();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(QuickActionViewModel(QuickActionKind::dislike, true, {}).isSelected());
}

} // namespace
} // namespace RuvoDesignKit
