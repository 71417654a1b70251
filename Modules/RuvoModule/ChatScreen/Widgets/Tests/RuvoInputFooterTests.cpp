/*
 * Puts a footer that swaps a tips label for a disclaimer into an offscreen window and checks what
 * it draws, what stays reachable and which animations run. The tests build a Footer, flip it with
 * setShowsDisclaimer and read the values at once or after finish() has pushed the animations to
 * their ends. Motion is reduced or not for the whole life of a Footer.
 */
#include <RuvoModule/ChatScreen/Widgets/RuvoInputFooter.hpp>

#include <RuvoDesignKit/Tokens/ReduceMotion.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace RuvoModule {
namespace {

using Platform::Views::OffscreenApplication;
using Value = RuvoInputFooterState::Value;

/// A footer over a tips label and a disclaimer label in a window.
struct Footer {
    // The motion setting goes into the window's environment before the footer is built and shown,
    // so the footer starts out under it.
    explicit Footer(bool showsDisclaimer, bool reduceMotion = false) {
        auto values = Platform::Views::ownEnvironment(window);
        RuvoDesignKit::setAccessibilityReduceMotion(values, reduceMotion);
        Platform::Views::setOwnEnvironment(window, values);
        auto* column = new QVBoxLayout(&window);
        view = new RuvoInputFooter(showsDisclaimer, new QLabel("Tips"), new QLabel("Disclaimer"));
        column->addWidget(view);
        window.resize(400, 100);
        OffscreenApplication::show(window);
        OffscreenApplication::drain();
    }
    /// Ends every running change at its end value.
    void finish() {
        // A value with nothing in progress gives null and is skipped, so this also works when only
        // some of the three move. Jumping to the full duration applies the end value at once,
        // without waiting for the clock.
        for (const auto value : {Value::tipsOpacity, Value::tipsOffset, Value::disclaimerOpacity}) {
            if (auto* running = view->running(value)) {
                running->setCurrentTime(running->duration());
            }
        }
    }

    // The window owns the footer through its layout, so view needs no delete and stays valid as
    // long as the window lives.
    QWidget window;
    RuvoInputFooter* view = nullptr;
};

TEST(RuvoInputFooter, StartsSettledWithoutAnimationAndOnlyTheShownSideReachable) {
    Footer footer(true);
    EXPECT_EQ(footer.view->drawnDisclaimerOpacity(), 1);
    EXPECT_EQ(footer.view->drawnTipsOpacity(), 0);
    // Tips hidden from the start wait at 8, while tips that have been faded out end at -4, as the
    // next test checks.
    EXPECT_EQ(footer.view->drawnTipsOffset(), 8);
    for (const auto value : {Value::tipsOpacity, Value::tipsOffset, Value::disclaimerOpacity}) {
        EXPECT_EQ(footer.view->running(value), nullptr);
    }
    EXPECT_FALSE(footer.view->tips()->isEnabled());
    EXPECT_FALSE(footer.view->tips()->isVisible());
    EXPECT_TRUE(footer.view->disclaimer()->isVisible());
    EXPECT_TRUE(footer.view->tips()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(RuvoInputFooter, SwitchingFadesTheSidesAndTheTipsSlideBackFromBelow) {
    Footer footer(false);
    footer.view->setShowsDisclaimer(true);
    ASSERT_NE(footer.view->running(Value::tipsOpacity), nullptr);
    EXPECT_EQ(footer.view->running(Value::tipsOpacity)->duration(), 120);
    footer.finish();
    EXPECT_EQ(footer.view->drawnTipsOpacity(), 0);
    EXPECT_EQ(footer.view->drawnTipsOffset(), -4);
    EXPECT_EQ(footer.view->state().disclaimerOpacity(), 1);
    EXPECT_TRUE(footer.view->disclaimer()->isVisible());

    footer.view->setShowsDisclaimer(false);
    // There is no finish() before these checks: the returning tips must be usable as soon as the
    // switch begins, not when the fade ends.
    EXPECT_TRUE(footer.view->tips()->isEnabled());
    EXPECT_TRUE(footer.view->tips()->isVisible());
    // The slide outlasts the fade, 200 against 140, and fading in takes longer than the 120 of
    // fading out.
    EXPECT_EQ(footer.view->running(Value::tipsOffset)->duration(), 200);
    EXPECT_EQ(footer.view->running(Value::tipsOpacity)->duration(), 140);
}

TEST(RuvoInputFooter, WithReduceMotionEverythingIsImmediateAndTheTipsNeverMove) {
    Footer footer(false, true);
    footer.view->setShowsDisclaimer(true);
    EXPECT_EQ(footer.view->running(Value::tipsOpacity), nullptr);
    EXPECT_EQ(footer.view->drawnTipsOpacity(), 0);
    EXPECT_EQ(footer.view->drawnDisclaimerOpacity(), 1);
    EXPECT_EQ(footer.view->tips()->y(), 0);
    EXPECT_FALSE(footer.view->tips()->isVisible());
    footer.view->setShowsDisclaimer(false);
    EXPECT_EQ(footer.view->drawnTipsOpacity(), 1);
    EXPECT_FALSE(footer.view->disclaimer()->isVisible());
    EXPECT_EQ(footer.view->tips()->y(), 0);
}

} // namespace
} // namespace RuvoModule
