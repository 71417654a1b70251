/*
 * Shows a row of tip chips with a refresh control in an offscreen window, and checks its layout,
 * its accessibility tree, its callbacks and the way it moves to a new page. Most tests use Row,
 * which collects submitted requests, refreshes and reported widths; the lifetime test wires its
 * own handlers so that they can change or delete the row in the middle of a call. Pages arrive
 * through update(), whose number decides the manner: a row built at 0 treats 1 as a refresh and
 * animates it, while another 0 lands at once. Animations are stepped by hand with setCurrentTime.
 */
#include <RuvoModule/ChatScreen/Widgets/RuvoSuggestionChips.hpp>
#include <RuvoModule/ChatScreen/Widgets/TipChipMeasure.hpp>
#include <RuvoModule/Widgets/Tests/AccessibilityReading.hpp>

#include <RuvoDesignKit/Tokens/ReduceMotion.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/Tests/StillAnimations.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include <QAccessible>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace RuvoModule {
namespace {

using AgentAbilitiesCore::CleanupCase::ID;
using Platform::Views::OffscreenApplication;
using Tip = CleanupCaseTips::Tip;

// The order matters: tests click or measure the first chip expecting the system junk tip, and the
// shorter page in the lifetime test takes the second.
const std::vector<Tip> twoTips{{ID::systemJunk, "Clean up system junk"}, {ID::trashBins, "Empty the trash"}};

/// A chips row in a window, recording what it reports.
struct Row {
    // The handlers capture this and write into the members below, so a Row has to stay where it
    // was built.
    Row(std::vector<Tip> page, bool canRefresh, bool reduceMotion = false) {
        auto values = Platform::Views::ownEnvironment(window);
        RuvoDesignKit::setAccessibilityReduceMotion(values, reduceMotion);
        Platform::Views::setOwnEnvironment(window, values);
        auto* column = new QVBoxLayout(&window);
        // Without margins the row is as wide as the window, which is why the width test can expect
        // exactly 700 and then 500.
        column->setContentsMargins(0, 0, 0, 0);
        view = new RuvoSuggestionChips(std::move(page), 0, canRefresh,
                                       {[this](const std::string& request) { submitted.push_back(request); },
                                        [this] { ++refreshes; }, [this](double width) { widths.push_back(width); }});
        column->addWidget(view);
        // The stretch takes the spare height of the 200 high window, so the row keeps its own
        // height of 40.
        column->addStretch();
        window.resize(700, 200);
        OffscreenApplication::show(window);
        OffscreenApplication::drain();
    }

    QWidget window;
    RuvoSuggestionChips* view = nullptr;
    std::vector<std::string> submitted;
    int refreshes = 0;
    std::vector<double> widths;
};

TEST(RuvoSuggestionChips, WithoutRefreshTheControlIsGoneButKeepsItsRoom) {
    for (const bool canRefresh : {false, true}) {
        Row row(twoTips, canRefresh);
        ASSERT_EQ(row.view->chips().size(), 2u);
        EXPECT_EQ(row.view->height(), 40);
        // The chips start at 48 whether or not the control shows, so its room is kept and nothing
        // shifts when it goes.
        EXPECT_EQ(row.view->chips()[0]->x(), 48) << canRefresh;
        EXPECT_EQ(row.view->chips()[1]->x(), 48 + row.view->chips()[0]->width() + 8);
        EXPECT_EQ(row.view->chips()[0]->width(), int(measuredTipWidth("Clean up system junk")));
        EXPECT_EQ(row.view->refreshButton()->isVisible(), canRefresh);
        EXPECT_EQ(row.view->refreshButton()->isEnabled(), canRefresh);
        // Hidden, it reads as invisible to assistive tools, which skip it.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(row.view->refreshButton())->state().invisible, !canRefresh);
    }
}

TEST(RuvoSuggestionChips, WhatAssistiveToolsReadWithAndWithoutRefreshMatchesItsGolden) {
    std::string read;
    // Both readings are joined into one text, so this order and the heading lines have to match
    // the golden file.
    for (const bool canRefresh : {true, false}) {
        Row row(twoTips, canRefresh);
        read += std::string("# ") + (canRefresh ? "refreshable" : "fixed") + "\n" + Testing::readTree(*row.view);
    }
    EXPECT_EQ(read, Testing::readGolden("TipsAccessibility.txt"));
}

TEST(RuvoSuggestionChips, AChipSubmitsItsRequestAndTheControlRefreshes) {
    Row row(twoTips, true);
    // Finding the chip by identifier also checks that the identifier is set, while the submitted
    // request must be the tip's text.
    auto* chip = OffscreenApplication::findByIdentifier(row.window, "Ruvo.Tips.system_junk");
    ASSERT_NE(chip, nullptr);
    OffscreenApplication::click(*chip);
    OffscreenApplication::click(*row.view->refreshButton());
    EXPECT_EQ(row.submitted, std::vector<std::string>{"Clean up system junk"});
    EXPECT_EQ(row.refreshes, 1);
}

TEST(RuvoSuggestionChips, TheRowOutlivesWhatItsOwnHandlersDoToIt) {
    // The same tips in swapped order: after the update the clicked position shows another text,
    // yet the handler must still read the request that was clicked.
    const std::vector<Tip> nextPage{{ID::trashBins, "Empty the trash"}, {ID::systemJunk, "Clean up system junk"}};
    struct Case {
        const char* name;
        bool refresh; // the refresh control's click, else the first chip's
        // It takes the QPointer itself, so deleting the row inside the reaction turns the test's
        // own pointer null.
        std::function<void(QPointer<RuvoSuggestionChips>&)> reaction;
        std::vector<std::string> chips; // afterwards, none when the row went
    };
    const Case cases[] = {
        {"a chip hands the row its next page",
         false,
         [&](auto& view) { view->update(nextPage, 0, true); },
         {"Empty the trash", "Clean up system junk"}},
        {"a chip hands the row a refreshed page",
         false,
         [&](auto& view) { view->update(nextPage, 1, true); },
         {"Empty the trash", "Clean up system junk"}},
        {"a chip hands the row a shorter page",
         false,
         [](auto& view) { view->update({twoTips[1]}, 0, true); },
         {"Empty the trash"}},
        {"a chip deletes the row", false, [](auto& view) { delete view.data(); }, {}},
        {"the control refreshes the page",
         true,
         [&](auto& view) { view->update(nextPage, 1, true); },
         {"Empty the trash", "Clean up system junk"}},
        {"the control deletes the row", true, [](auto& view) { delete view.data(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        QPointer<RuvoSuggestionChips> view;
        std::vector<std::string> heard;
        // The handlers read their own captures after the reaction: they must still be there.
        auto log = std::make_shared<std::vector<std::string>>();
        // log is captured by value, so its pointer is stored inside the closure that the row was
        // given. Using it after the reaction needs that closure to outlive an update or a delete
        // made from within the call.
        view = new RuvoSuggestionChips(twoTips, 0, true,
                                       {[&, log](const std::string& request) {
                                            c.reaction(view);
                                            log->push_back(request);
                                            heard.push_back(request);
                                        },
                                        [&, log] {
                                            c.reaction(view);
                                            log->push_back("refresh");
                                            heard.push_back("refresh");
                                        },
                                        {}});
        column->addWidget(view);
        window.resize(700, 100);
        OffscreenApplication::show(window);
        OffscreenApplication::click(c.refresh ? *view->refreshButton() : *view->chips()[0]);
        // Exactly one entry is expected, with the text as it was before the reaction. A request
        // that referred to the chip's changed or freed text would fail here.
        EXPECT_EQ(heard, std::vector<std::string>{c.refresh ? "refresh" : "Clean up system junk"});
        OffscreenApplication::drain();
        std::vector<std::string> chips;
        // A deleted row leaves the list empty, which matches the empty expectation of the two
        // deleting cases.
        if (view) {
            // Only the cases that pass 1 start an easing; it is moved to its end so that the chips
            // are read in their settled state.
            if (auto* easing = view->stackAnimation()) {
                easing->setCurrentTime(easing->duration());
            }
            for (auto* chip : view->chips()) {
                chips.push_back(chip->text().toStdString());
            }
        }
        EXPECT_EQ(chips, c.chips);
    }
}

TEST(RuvoSuggestionChips, TheWidthIsReportedOnlyWhenItChanges) {
    Row row(twoTips, true);
    ASSERT_EQ(row.widths, std::vector<double>{700});
    // Only the height changes here, so no second 700 may be recorded.
    row.window.resize(700, 300);
    OffscreenApplication::drain();
    row.window.resize(500, 300);
    OffscreenApplication::drain();
    EXPECT_EQ(row.widths, (std::vector<double>{700, 500}));
}

TEST(RuvoSuggestionChips, ARefreshBlinksTheLabelsUnlessMotionIsReduced) {
    const Platform::Views::Testing::StillAnimations still; // the drain must not end the blink before it is read
    for (const bool reduceMotion : {false, true}) {
        Row row(twoTips, true, reduceMotion);
        auto* first = row.view->chips()[0];
        // Going from 0 to 1 makes this a refresh, and one tip instead of two leaves just the first
        // position filled.
        row.view->update({{ID::trashBins, "Empty the trash"}}, 1, false);
        OffscreenApplication::drain();
        ASSERT_EQ(row.view->chips().size(), 1u);
        EXPECT_EQ(row.view->chips()[0], first); // the same position keeps its chip
        auto* label = first->findChild<TipPillLabel*>();
        ASSERT_NE(label, nullptr);
        if (reduceMotion) {
            EXPECT_EQ(label->textOpacity(), 1);
            EXPECT_EQ(label->animations().running("blink"), nullptr);
            continue;
        }
        EXPECT_EQ(label->textOpacity(), 0);
        auto* blink = label->animations().running("blink");
        ASSERT_NE(blink, nullptr);
        EXPECT_EQ(blink->duration(), 130);
        // The text stays hidden for at least the first 50 of the 130 milliseconds and is fully
        // back at the end, so the blink is not an even fade from the start.
        blink->setCurrentTime(50);
        EXPECT_EQ(label->textOpacity(), 0);
        blink->setCurrentTime(130);
        EXPECT_EQ(label->textOpacity(), 1);
    }
}

TEST(RuvoSuggestionChips, TheRowEasesOutToARefreshedPageIn100MillisecondsUnlessMotionIsReduced) {
    const std::vector<Tip> refreshed{{ID::largeOldFiles, "Large files"}};
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion);
        Row row(twoTips, true, reduceMotion);
        auto* first = row.view->chips()[0];
        auto* second = row.view->chips()[1];
        // The second chip leaves the row's list at once but may live on while it fades. The
        // QPointer shows when it is really destroyed, where the plain pointer would dangle.
        const QPointer<QAbstractButton> leaving = second;
        const QRect was = first->geometry();
        // The remaining chip keeps its left edge at 48 and its height of 40; only its width
        // follows the new text.
        const QRect goes(48, 0, int(measuredTipWidth("Large files")), 40);
        row.view->update(refreshed, 1, false);
        ASSERT_EQ(row.view->chips(), std::vector<QAbstractButton*>{first});
        if (reduceMotion) {
            EXPECT_EQ(row.view->stackAnimation(), nullptr);
            EXPECT_EQ(first->geometry(), goes);
            // No drain comes before this check, so with reduced motion the chip must already be
            // gone when update() returns.
            EXPECT_TRUE(leaving.isNull());
            EXPECT_FALSE(row.view->refreshButton()->isVisible());
            continue;
        }
        // Events are not processed again until the drain below, so the animation moves only when
        // setCurrentTime moves it.
        auto* stack = row.view->stackAnimation();
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->duration(), 100);
        EXPECT_EQ(first->geometry(), was);
        // Halfway through the time an ease-out is more than halfway there.
        stack->setCurrentTime(50);
        // Compares the width still to go with half of the whole change. Going from 200 to 120, for
        // instance, the change is 80, so less than 40 may remain and the chip must be narrower
        // than 160. The two texts need different widths, or this would compare 0 with 0 and fail.
        EXPECT_LT(std::abs(first->width() - goes.width()), std::abs(was.width() - goes.width()) / 2);
        ASSERT_FALSE(leaving.isNull());
        const double fading = leaving->findChild<TipPillLabel*>()->presence();
        // The leaving chip and the refresh control fade on the same curve: past the middle they
        // are below half but not yet gone.
        EXPECT_GT(fading, 0);
        EXPECT_LT(fading, 0.5);
        EXPECT_GT(row.view->refreshOpacity(), 0);
        EXPECT_LT(row.view->refreshOpacity(), 0.5);
        EXPECT_TRUE(row.view->refreshButton()->isVisible()) << "it fades before it goes";
        // The control stops taking clicks as soon as the refreshed page forbids refreshing, even
        // while it is still visible.
        EXPECT_FALSE(row.view->refreshButton()->isEnabled());
        stack->setCurrentTime(100);
        EXPECT_EQ(first->geometry(), goes);
        // The label inside the chip must end at the chip's size too, not stay at the one it had
        // before the move.
        EXPECT_EQ(first->findChild<TipPillLabel*>()->size(), goes.size());
        EXPECT_EQ(row.view->refreshOpacity(), 0);
        EXPECT_FALSE(row.view->refreshButton()->isVisible());
        // The old chip and the finished animation need to be gone only after pending events have
        // run, unlike with reduced motion.
        OffscreenApplication::drain();
        EXPECT_TRUE(leaving.isNull());
        EXPECT_EQ(row.view->stackAnimation(), nullptr);
    }
}

TEST(RuvoSuggestionChips, ANewPageWithoutARefreshLandsAtOnce) {
    Row row(twoTips, true);
    // The number stays at 0, so although both texts change, the final geometry is expected
    // straight after the call, with motion allowed and no drain.
    row.view->update({{ID::largeOldFiles, "Large files"}, {ID::trashBins, "Empty the trash"}}, 0, true);
    EXPECT_EQ(row.view->stackAnimation(), nullptr);
    EXPECT_EQ(row.view->chips()[0]->geometry(), QRect(48, 0, int(measuredTipWidth("Large files")), 40));
    EXPECT_EQ(row.view->chips()[1]->x(), 48 + row.view->chips()[0]->width() + 8);
}

} // namespace
} // namespace RuvoModule
