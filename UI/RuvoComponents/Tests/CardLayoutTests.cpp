#include <RuvoComponents/Cards/CardLayout.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <gtest/gtest.h>

#include <set>

namespace RuvoComponents {
namespace {

using RuvoDesignKit::WindowForm;
using Action = RuvoDomain::ConfirmationCard::Row::Action;

TEST(CardLayout, TheWidthFollowsTheWindowFormAndTheQuestionItsText) {
    EXPECT_EQ(confirmationCardWidth(WindowForm::companion()), 380);
    EXPECT_EQ(confirmationCardWidth(WindowForm::classic(false)), 480);
    EXPECT_EQ(confirmationCardWidth(WindowForm::classic(true)), 480);
    EXPECT_FALSE(optionsCardShowsTitle(""));
    EXPECT_TRUE(optionsCardShowsTitle(" "));
}

TEST(CardLayout, EachActionHasItsOwnVerbAndNoActionChooses) {
    namespace Verbs = RuvoComponentsStrings::Chat::OptionsCard;
    EXPECT_EQ(optionsCardVerb(std::nullopt), Verbs::choose());
    EXPECT_EQ(optionsCardVerb(Action::continue_), Verbs::continue_());
    EXPECT_EQ(optionsCardVerb(Action::cleanUp), Verbs::cleanUp());
    std::set<std::string> verbs{optionsCardVerb(std::nullopt)};
    for (const auto action : {Action::start, Action::cleanUp, Action::remove, Action::uninstall, Action::run,
                              Action::scan, Action::continue_, Action::end}) {
        verbs.insert(optionsCardVerb(action));
    }
    EXPECT_EQ(verbs.size(), 9U) << "nine distinct verbs";
}

} // namespace
} // namespace RuvoComponents
