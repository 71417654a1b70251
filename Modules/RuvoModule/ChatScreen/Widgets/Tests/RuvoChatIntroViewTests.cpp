#include <RuvoModule/ChatScreen/IntroLayout.hpp>
#include <RuvoModule/ChatScreen/Widgets/RuvoChatIntroView.hpp>
#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAccessible>

namespace RuvoModule {
namespace {

using Platform::Views::OffscreenApplication;

TEST(RuvoChatIntroView, DropsTheAvatarThenEverythingAsTheHeightShrinks) {
    RuvoChatIntroView probe;
    probe.resize(420, 400);
    const double text = probe.textHeight();
    // The greeting's line, then the message's wrapped lines, 8 points apart.
    ASSERT_GT(text, 3 * 20 + 2 * 8);
    struct Case {
        double height;
        IntroContent content;
    };
    for (const auto& c : {Case{400, IntroContent::avatarAndText}, Case{100 + 28 + text, IntroContent::avatarAndText},
                          Case{100 + 28 + text - 1, IntroContent::textOnly}, Case{text, IntroContent::textOnly},
                          Case{text - 1, IntroContent::nothing}}) {
        RuvoChatIntroView intro;
        intro.resize(420, int(c.height));
        EXPECT_EQ(intro.content(), c.content) << c.height;
        if (c.content == IntroContent::avatarAndText) {
            EXPECT_EQ(intro.avatarRect().size(), QSizeF(100, 100));
            EXPECT_EQ(intro.textRect().top() - intro.avatarRect().bottom(), 28);
        }
        EXPECT_LE(intro.textRect().width(), 380);
    }
}

TEST(RuvoChatIntroView, IsOneElementReadAsTheGreetingTheWaveAndTheMessage) {
    const auto expected =
        RuvoModuleStrings::Home::Intro::greeting() + "\U0001F44B\n" + RuvoModuleStrings::Home::Intro::message();
    EXPECT_EQ(
        IntroLayout::welcomeText(RuvoModuleStrings::Home::Intro::greeting(), RuvoModuleStrings::Home::Intro::message()),
        expected);
    RuvoChatIntroView intro;
    intro.resize(420, 400);
    OffscreenApplication::show(intro);
    EXPECT_EQ(intro.text().toStdString(), expected);
    EXPECT_EQ(intro.textFont().pointSizeF(), 20);
    EXPECT_EQ(OffscreenApplication::findByIdentifier(intro, "Ruvo.Chat.intro"), &intro);
    auto* element = QAccessible::queryAccessibleInterface(&intro);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->childCount(), 0);
    EXPECT_EQ(element->text(QAccessible::Name).toStdString(), expected);
}

} // namespace
} // namespace RuvoModule
