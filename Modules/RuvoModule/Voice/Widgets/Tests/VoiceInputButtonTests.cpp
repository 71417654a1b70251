/*
 * Drives the dictation button on an offscreen application with synthetic hovers and clicks, and
 * checks which form it shows, how far its symbols are faded and how often the microphone bounces.
 * The harness owns the recognising flag and the levels that the button reads through bindings, so
 * a test changes a value first and then calls `bindingsChanged`. Fades are checked at their end
 * value, by moving a running animation to its last moment instead of waiting.
 */
#include <RuvoModule/Voice/Widgets/VoiceInputButton.hpp>

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/InputVisuals/Widgets/EqualizerView.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <cmath>

namespace RuvoModule {
namespace {

using Platform::Views::Binding;
using Platform::Views::OffscreenApplication;
using RuvoDesignKit::SFSymbol;

/// The button over two values the test changes, as its owner would.
struct Harness {
    bool recognising = false;
    std::vector<float> levels = std::vector<float>(6, 0.0F);
    int actions = 0;
    // Declared after the values its bindings read: the button's constructor already reads them,
    // and members are initialised in order of declaration. Both setters do nothing, as the test
    // alone changes the values.
    VoiceInputButton button{Binding<bool>([this] { return recognising; }, [](bool) {}),
                            Binding<std::vector<float>>([this] { return levels; }, [](std::vector<float>) {}), 20,
                            [this] { ++actions; }};

    Harness() {
        // The pointer is elsewhere: a form shown under it would receive an enter event.
        QCursor::setPos(-1000, -1000);
        button.resize(32, 32);
        OffscreenApplication::show(button);
    }
    void setRecognising(bool value) {
        // The value has to change before the call, as `bindingsChanged` is what makes the button
        // read it again.
        recognising = value;
        button.bindingsChanged();
        OffscreenApplication::drain();
    }
    /// The opacity an effect eases to, or has.
    static double settledOpacity(VoiceInputButton& button, QWidget& faded) {
        auto* effect = static_cast<QGraphicsOpacityEffect*>(faded.graphicsEffect());
        // Without a running animation the effect already holds its final value; with one, the jump
        // to its full duration writes that value before it is read.
        if (auto* running = button.animationDriver().running(*effect, "opacity")) {
            running->setCurrentTime(running->duration());
        }
        return effect->opacity();
    }
};

TEST(VoiceInputButtonWidget, IdleShowsTheMicrophoneThatBouncesOnEveryHoverChange) {
    Harness h;
    EXPECT_FALSE(h.button.isShowingListeningForm());
    EXPECT_TRUE(h.button.microphoneButton()->isVisible());
    EXPECT_FALSE(h.button.listeningButton()->isVisible());
    auto* microphone = h.button.microphone();
    EXPECT_EQ(microphone->symbol(), SFSymbol::micFill);
    EXPECT_EQ(microphone->size(), 18);
    // 90 / 11 = 8.1818..., hence the tolerance.
    EXPECT_NEAR(microphone->inset(), 8.181818, 1e-6);
    EXPECT_EQ(microphone->weight(), Platform::RichText::FontWeight::medium);

    OffscreenApplication::hoverEnter(*h.button.microphoneButton());
    EXPECT_TRUE(h.button.isMicHovered());
    OffscreenApplication::hoverLeave(*h.button.microphoneButton());
    EXPECT_FALSE(h.button.isMicHovered());
    // One bounce for the enter and one for the leave.
    EXPECT_EQ(h.button.bounceCount(), 2);

    OffscreenApplication::click(*h.button.microphoneButton());
    EXPECT_EQ(h.actions, 1);
}

TEST(VoiceInputButtonWidget, ListeningShowsTheEqualizerThatGivesWayToTheStopSymbolUnderThePointer) {
    Harness h;
    h.setRecognising(true);
    EXPECT_TRUE(h.button.isShowingListeningForm());
    EXPECT_TRUE(h.button.listeningButton()->isVisible());
    auto* stop = h.button.stopSymbol();
    EXPECT_EQ(stop->symbol(), SFSymbol::stopFill);
    EXPECT_EQ(stop->size(), 18);
    EXPECT_EQ(stop->inset(), 6);
    EXPECT_EQ(h.button.equalizer()->height(), 20);
    EXPECT_EQ(Harness::settledOpacity(h.button, *stop), 0);
    EXPECT_EQ(Harness::settledOpacity(h.button, *h.button.equalizer()), 1);

    // The equaliser follows the levels.
    h.levels = {0, 0.5F, 1, 0.5F, 0, 0.25F};
    h.button.bindingsChanged();
    // A bar is its level times the height of 20: level 1 gives 20, level 0.5 gives 10.
    EXPECT_EQ(h.button.equalizer()->bars()[2].height, 20);
    EXPECT_EQ(h.button.equalizer()->bars()[1].height, 10);

    OffscreenApplication::hoverEnter(*h.button.listeningButton());
    EXPECT_TRUE(h.button.isHovering());
    ASSERT_NE(h.button.animationDriver().running(*stop->graphicsEffect(), "opacity"), nullptr) << "the fade animates";
    // The default 0.35 s at speed 1.5.
    EXPECT_NEAR(h.button.animationDriver().running(*stop->graphicsEffect(), "opacity")->duration(), 233, 1);
    EXPECT_EQ(Harness::settledOpacity(h.button, *stop), 1);
    EXPECT_EQ(Harness::settledOpacity(h.button, *h.button.equalizer()), 0);

    OffscreenApplication::click(*h.button.listeningButton());
    EXPECT_EQ(h.actions, 1);

    OffscreenApplication::hoverLeave(*h.button.listeningButton());
    // Leaving fades the stop symbol out again, since neither hover flag is set any more.
    EXPECT_EQ(Harness::settledOpacity(h.button, *stop), 0);
    EXPECT_EQ(h.button.bounceCount(), 0) << "only the microphone bounces";
}

TEST(VoiceInputButtonWidget, StartingWithThePointerOnTheMicrophoneShowsTheStopSymbolAtOnce) {
    Harness h;
    OffscreenApplication::hoverEnter(*h.button.microphoneButton());
    // The microphone form is hidden without a counted leave, so its hover flag stays true and
    // keeps the stop symbol at opacity 1.
    h.setRecognising(true);
    EXPECT_TRUE(h.button.isMicHovered());
    // No hover on the listening form was needed: the enter on the microphone had already set both
    // opacities.
    EXPECT_EQ(Harness::settledOpacity(h.button, *h.button.stopSymbol()), 1);
    EXPECT_EQ(Harness::settledOpacity(h.button, *h.button.equalizer()), 0);

    h.setRecognising(false);
    EXPECT_FALSE(h.button.isShowingListeningForm());
    EXPECT_TRUE(h.button.isMicHovered()) << "switching forms keeps the hover states";
}

} // namespace
} // namespace RuvoModule
