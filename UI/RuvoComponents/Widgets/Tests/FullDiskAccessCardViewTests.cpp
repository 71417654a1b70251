/*
 * Checks the full disk access card and PermissionCardFooter as real widgets on an offscreen
 * application. One test shows the card in two window forms and compares width, button order,
 * emphasis and accessibility tree with a golden file. Another clicks the footer's buttons and
 * watches the model's callbacks, and the last builds the footer alone for a table of card states.
 * Each test goes from a CardSpec to a model to a widget, and clicks are drained before their
 * results are read.
 */
#include <RuvoComponents/Cards/Widgets/ActionCardButton.hpp>
#include <RuvoComponents/Cards/Widgets/PermissionCardViews.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include "CardFixtures.hpp"

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>

#include <gtest/gtest.h>

#include <QLabel>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using RuvoDesignKit::WindowForm;
using Testing::Card;
using Testing::CardSpec;
namespace Strings = RuvoComponentsStrings::Chat;

CardSpec access(Card::State state = Card::State::pending()) {
    return {.kind = Card::Kind::fullDiskAccess, .state = state};
}

// A null widget gives an empty string too, because qobject_cast returns null for null. A footer
// without an outcome line therefore matches an expected text of "" in the table below.
QString textOf(const QWidget* widget) {
    const auto* label = qobject_cast<const QLabel*>(widget);
    return label ? label->text() : QString();
}

TEST(FullDiskAccessCardView, EachFormHasItsWidthButtonsAndAccessibilityTree) {
    struct Case {
        const char* name;
        WindowForm form;
        int width;
        bool classicButtons;
        const char* golden;
    };
    for (const auto& c : {Case{"classic", WindowForm::classic(false), 480, true, "FullDiskAccessClassic.txt"},
                          Case{"companion", WindowForm::companion(), 380, false, "FullDiskAccessCompanion.txt"}}) {
        Testing::CardWindow window(c.form);
        auto* card = window.show(new FullDiskAccessCardView(access().model()));
        EXPECT_EQ(card->width(), c.width) << c.name;
        EXPECT_EQ(card->isClassic(), c.classicButtons) << c.name;
        auto* decline = card->footer()->declineButton();
        auto* allow = card->footer()->allowButton();
        ASSERT_NE(decline, nullptr) << c.name;
        ASSERT_NE(allow, nullptr) << c.name;
        EXPECT_LT(decline->x(), allow->x()) << c.name << ": decline first";
        // The two forms use different button classes, so emphasis is read through different casts:
        // a primary flag on ActionCardButton, a role on CTAButton.
        if (c.classicButtons) {
            EXPECT_FALSE(dynamic_cast<ActionCardButton*>(decline)->buttonStyle().isPrimary()) << c.name;
            EXPECT_TRUE(dynamic_cast<ActionCardButton*>(allow)->buttonStyle().isPrimary()) << c.name;
        } else {
            EXPECT_EQ(dynamic_cast<RuvoDesignKit::CTAButton*>(decline)->style().role, RuvoDesignKit::UIRole::tertiary);
            EXPECT_EQ(dynamic_cast<RuvoDesignKit::CTAButton*>(allow)->style().role, RuvoDesignKit::UIRole::primary);
        }
        EXPECT_EQ(OffscreenApplication::accessibleTree(*card), Testing::cardGolden(c.golden)) << c.name;
    }
}

TEST(FullDiskAccessCardView, AllowDoesNotLatchAndOneDeclineIsSent) {
    const auto model = access().model();
    int allows = 0;
    std::vector<bool> answers;
    // The counters are declared ahead of `window`, so they are destroyed after it and stay valid
    // for these by-reference captures.
    model->onAllowAccess = [&] { ++allows; };
    model->onAnswer = [&](const auto&, bool confirmed) { answers.push_back(confirmed); };
    Testing::CardWindow window(WindowForm::classic(false));
    auto* card = window.show(new FullDiskAccessCardView(model));
    OffscreenApplication::click(*card->footer()->allowButton());
    // Allow gives no answer, so the card stays pending and the second click counts as well.
    OffscreenApplication::click(*card->footer()->allowButton());
    OffscreenApplication::drain();
    EXPECT_EQ(allows, 2);
    EXPECT_TRUE(card->footer()->allowButton()->isEnabled()) << "still pending";
    OffscreenApplication::click(*card->footer()->declineButton());
    // This click comes before the drain and must not add a second entry to `answers`.
    OffscreenApplication::click(*card->footer()->declineButton());
    OffscreenApplication::drain();
    EXPECT_EQ(answers, std::vector<bool>{false});

    // Answered: the buttons footer is no longer enabled, so both buttons are disabled.
    ASSERT_NE(card->footer()->declineButton(), nullptr);
    EXPECT_FALSE(card->footer()->declineButton()->isEnabled());
    EXPECT_FALSE(card->footer()->allowButton()->isEnabled());
}

TEST(PermissionCardFooter, OutcomeLinesByFooter) {
    struct Case {
        const char* name;
        CardSpec spec;
        bool checkmark;
        std::string text;
    };
    // The last three rows expect neither checkmark nor text: two leave the kind at CardSpec's
    // default, the third is a full disk access card in the unreported state.
    const std::vector<Case> table = {
        {"granted", access(Card::State::confirmed()), true, Strings::Permission::FullDiskAccess::granted()},
        {"skipped", access(Card::State::cancelled()), false, Strings::Permission::skipped()},
        {"failed", access(Card::State::failed()), false, Strings::CleanupConfirmationCard::failed()},
        {"cleaning", {.state = Card::State::confirmed()}, false, ""},
        {"pick", {.rows = {Testing::cardRow("a", "A")}, .canConfirm = false}, false, ""},
        {"none", access(Card::State::unreported()), false, ""},
    };
    for (const auto& c : table) {
        for (const bool isClassic : {true, false}) {
            QWidget window;
            // The window owns the footer as its child and deletes it at the end of each pass.
            auto* footer = new PermissionCardFooter(c.spec.model(), isClassic, &window);
            OffscreenApplication::show(window);
            // Holds for the whole table, since no row is a pending full disk access card.
            EXPECT_EQ(footer->declineButton(), nullptr) << c.name;
            EXPECT_EQ(footer->checkmark() != nullptr, c.checkmark) << c.name;
            EXPECT_EQ(textOf(footer->outcomeText()).toStdString(), c.text) << c.name;
            if (c.checkmark) {
                EXPECT_LT(footer->checkmark()->x(), footer->outcomeText()->x()) << c.name;
            }
            if (c.text.empty()) {
                // findChildren searches recursively, so not even an empty label or a nested
                // container may remain.
                EXPECT_TRUE(footer->findChildren<QWidget*>().isEmpty()) << c.name << ": draws nothing";
            }
        }
    }
}

} // namespace
} // namespace RuvoComponents
