/*
 * Newly streamed text fades in through temporary colour overlays, and these tests drive that fade
 * on a manual clock against a target that paints into real overlays. A reveal paints its first
 * alpha at once and starts a task that sleeps on the clock; advancing the clock makes the later
 * steps due, and the main run loop carries them out. Tests therefore wait for the sleepers,
 * advance, and then run the loop. The loading placeholder's bar arithmetic is checked at the end
 * and needs none of this.
 */
#include <RuvoDesignKit/Markdown/MarkdownForegroundOverlays.hpp>
#include <RuvoDesignKit/Markdown/MarkdownLoadingPlaceholderModel.hpp>
#include <RuvoDesignKit/Markdown/MarkdownRevealFade.hpp>

#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace RuvoDesignKit {
namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::ManualClock;
using Platform::RichText::Color;

/// A text of `length` units in one colour, painted through real overlays.
class RecordingTarget final : public MarkdownFadeTarget {
public:
    RecordingTarget(std::size_t length, std::optional<Color> color) : length_(length), color_(std::move(color)) {}

    std::size_t textLength() const override { return length_; }
    std::vector<ColorRun> foregroundRuns(MarkdownTextRange range) const override {
        // The run is cut at the end of the text: a range of 8 units from 10 in a text of 12 gives
        // 2. The range must start within the text, as the subtraction is unsigned.
        return {{{range.location, std::min(range.end(), length_) - range.location}, color_}};
    }
    void setTemporaryForeground(MarkdownTextRange range, const Color& color) override { overlays.set(range, color); }
    void removeTemporaryForeground(MarkdownTextRange range) override { overlays.remove(range); }

    /// The alpha painted at `unit`, none when unpainted.
    std::optional<double> alphaAt(std::size_t unit) const {
        // The first overlay that covers the unit gives the answer; a range includes its location
        // but not its end.
        for (const auto& overlay : overlays.overlays()) {
            if (unit >= overlay.range.location && unit < overlay.range.end()) {
                return overlay.color.alpha();
            }
        }
        return std::nullopt;
    }

    MarkdownForegroundOverlays overlays;

private:
    std::size_t length_;
    std::optional<Color> color_;
};

// Full alpha, so that the alpha painted over black text is the alpha of the step itself.
const Color black = Color::sRGB(0, 0, 0, 1);

TEST(MarkdownRevealFade, AppendedRangeCoversTheNewTextFromTheOldTextsLastCharacter) {
    struct Case {
        const char* name;
        std::string oldText;
        std::string newText;
        std::optional<MarkdownTextRange> expected;
    };
    // Ranges are a location and a length in UTF-16 units. `Hello ` has its last character at 5,
    // and ` world` is 6 long, which gives {5, 6}. An emoji takes two units, so the blank after it
    // lies at 2, and the blank, `a` and a second emoji make 4. Where the new text does not
    // continue the old one, or adds no character, there is no range.
    const Case cases[] = {
        {"continuation over the old trailing blank", "Hello ", "Hello world", MarkdownTextRange{5, 6}},
        {"last letter changed", "Hello", "Helpo world", std::nullopt},
        {"empty old text", "", "Hello", std::nullopt},
        {"equal texts", "Hello", "Hello", std::nullopt},
        {"more bytes but not more characters", "e", "e\u0301", std::nullopt},
        {"old text of white space only", "  \n", "  \nmore", std::nullopt},
        {"beyond the basic plane counts two units", "\U0001F600 ", "\U0001F600 a\U0001F600", MarkdownTextRange{2, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MarkdownRevealFade::appendedRange(c.oldText, c.newText), c.expected) << c.name;
    }
}

class MarkdownRevealFadeSteps : public testing::Test {
protected:
    void TearDown() override {
        // The order matters: without the reset, live step tasks would go on sleeping and the wait
        // for zero sleepers would not end. The loop is then drained while the clock and the fade
        // still exist.
        fade.reset();
        clock->waitForSleeperCount(0);
        main.runUntilIdle();
    }

    /// Moves the clock on once the step tasks sleep, and runs the steps that fall due.
    void step(Duration by, std::size_t sleepers) {
        // Advancing before the tasks have gone to sleep would let them start their wait from the
        // later time, and the step expected now would not fall due.
        clock->waitForSleepers(sleepers);
        clock->advance(by);
    }

    // Declared ahead of `fade`, whose initializer uses it; members are initialized in the order of
    // declaration.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    MarkdownRevealFade fade{clock};
    MainRunLoop& main = MainRunLoop::main();
};

TEST_F(MarkdownRevealFadeSteps, TwoRevealsStepOnTheirOwnClocksToFullColour) {
    const auto target = std::make_shared<RecordingTarget>(20, black);
    fade.reveal({0, 5}, target, black, Platform::Views::ColorScheme::light);
    // Painted by reveal() itself, before the clock has moved or the loop has run.
    EXPECT_EQ(target->alphaAt(0), 0.25);
    step(Duration::milliseconds(20), 1);
    fade.reveal({10, 5}, target, black, Platform::Views::ColorScheme::light);
    // Starting a second piece neither restarts nor advances the first one, which is 20 ms old and
    // not yet due.
    EXPECT_EQ(target->alphaAt(0), 0.25);
    EXPECT_EQ(target->alphaAt(10), 0.25);

    struct Expected {
        /// Step tasks asleep before the clock moves on.
        std::size_t sleepers;
        // None means that the overlay is gone and the text shows its own colour. A piece goes from
        // 0.25 to 0.55 to 0.8 and then to none.
        std::optional<double> first;
        std::optional<double> second;
    };
    // Every 20 ms from 40 ms on: the first piece steps at 40, 80 and 120 ms, the second 20 ms later.
    const Expected timeline[] = {{2, 0.55, 0.25}, {2, 0.55, 0.55},        {2, 0.8, 0.55},
                                 {2, 0.8, 0.8},   {2, std::nullopt, 0.8}, {1, std::nullopt, std::nullopt}};
    for (const auto& expected : timeline) {
        step(Duration::milliseconds(20), expected.sleepers);
        // Advancing only makes steps due; they run on the main loop, so it is run until both
        // pieces show the expected alpha.
        main.runUntil([&] { return target->alphaAt(0) == expected.first && target->alphaAt(10) == expected.second; });
    }
    EXPECT_TRUE(fade.pieces().empty());
    clock->waitForSleeperCount(0);
    main.runUntil([&] { return fade.taskCount() == 0; });
    // The two pieces took the ids 0 and 1.
    EXPECT_EQ(fade.nextPieceID(), 2);
}

TEST_F(MarkdownRevealFadeSteps, AColoursAlphaIsMultipliedByTheStepAlpha) {
    const auto target = std::make_shared<RecordingTarget>(10, Color::sRGB(1, 0, 0, 0.5));
    fade.reveal({2, 3}, target, black, Platform::Views::ColorScheme::light);
    // The text's alpha of 0.5 times the first step's 0.25.
    EXPECT_EQ(target->alphaAt(2), 0.125);
    EXPECT_EQ(target->alphaAt(1), std::nullopt);
    EXPECT_EQ(target->overlays.overlays().front().color, Color::sRGB(1, 0, 0, 0.125));

    // Text without a colour of its own takes the default colour, resolved to its value.
    const auto plain = std::make_shared<RecordingTarget>(10, std::nullopt);
    fade.reveal({0, 4}, plain, Color::sRGB(0, 0, 1, 1), Platform::Views::ColorScheme::dark);
    EXPECT_EQ(plain->overlays.overlays().front().color, Color::sRGB(0, 0, 1, 0.25));
    // The live piece moved to the new target, which holds both pieces now.
    EXPECT_TRUE(target->overlays.overlays().empty());
    // Unit 2 lies in both pieces, yet shows 0.25 and not a product of two steps. The moved piece
    // now takes its colour from the new text, so the old alpha of 0.5 plays no part.
    EXPECT_EQ(plain->alphaAt(2), 0.25);
    EXPECT_EQ(fade.pieces().size(), 2u);
}

TEST_F(MarkdownRevealFadeSteps, ARevealBeyondTheTextResetsAndShorterTextsDropTheirPieces) {
    const auto target = std::make_shared<RecordingTarget>(20, black);
    fade.reveal({10, 8}, target, black, Platform::Views::ColorScheme::light);
    const auto shorter = std::make_shared<RecordingTarget>(12, black);
    // The first piece covers units 10 to 17 and does not fit into 12 units, so it is dropped with
    // its task; the new piece with id 1 remains.
    fade.reveal({0, 4}, shorter, black, Platform::Views::ColorScheme::light);
    ASSERT_EQ(fade.pieces().size(), 1u);
    EXPECT_EQ(fade.pieces()[0].id, 1);
    EXPECT_EQ(fade.taskCount(), 1u);

    // This range would end at 15 in a text of 12. The whole fade is reset, including the piece
    // that still fitted, and no id is used up.
    fade.reveal({10, 5}, shorter, black, Platform::Views::ColorScheme::light);
    EXPECT_TRUE(fade.pieces().empty());
    EXPECT_EQ(fade.taskCount(), 0u);
    EXPECT_TRUE(shorter->overlays.overlays().empty());
    EXPECT_EQ(fade.nextPieceID(), 2);
}

TEST_F(MarkdownRevealFadeSteps, AResetMidFadeShowsFullColourAndNoStepRunsAfterwards) {
    const auto target = std::make_shared<RecordingTarget>(20, black);
    fade.reveal({0, 5}, target, black, Platform::Views::ColorScheme::light);
    fade.reveal({5, 5}, target, black, Platform::Views::ColorScheme::light);
    step(Duration::milliseconds(40), 2);
    // Both tasks have made one step and sleep again, so the reset meets them in the middle of the
    // fade.
    clock->waitForSleepers(2);
    fade.reset();
    EXPECT_TRUE(target->overlays.overlays().empty());
    EXPECT_TRUE(fade.pieces().empty());
    EXPECT_EQ(fade.taskCount(), 0u);
    // A reset does not take the id counter back, so later pieces cannot share an id with dropped
    // ones.
    EXPECT_EQ(fade.nextPieceID(), 2);
    clock->waitForSleeperCount(0);
    // Longer than the 80 ms these pieces had left, so a step that survived the reset would show up
    // now.
    clock->advance(Duration::milliseconds(200));
    main.runUntilIdle();
    EXPECT_TRUE(target->overlays.overlays().empty());
    EXPECT_TRUE(fade.pieces().empty());
}

TEST(MarkdownLoadingPlaceholderModel, FitsWholeLinesAndAlwaysShowsTwo) {
    const MarkdownLoadingPlaceholderModel model(MarkdownStyle::defaultStyle());
    const double s = MarkdownStyle::defaultStyle().baseFont()->pointSize();
    EXPECT_DOUBLE_EQ(model.barHeight(), s * 1.15);
    // Pitch is the distance from one bar to the next; it exceeds the bar height by 1.3 font sizes.
    EXPECT_DOUBLE_EQ(model.pitch(), s * 2.45);
    const double p = model.pitch();
    // A height of 4.9 pitches holds four whole lines; the third is shortened to 0.62 of the width.
    EXPECT_EQ(model.barWidths({300, 4.9 * p}), (std::vector<double>{300, 300, 0.62 * 300, 300}));
    // A height of 5.5 pitches gives five bars, the fifth 0.74 of the width.
    EXPECT_EQ(model.barWidths({100, 5.5 * p}).back(), 74);

    // A font of size 0 makes the pitch 0, so that dividing the height by it gives no usable count.
    const auto zero = MarkdownStyle::defaultStyle().with([](auto& configuration) {
        configuration.fonts.baseFont = std::make_shared<const Platform::RichText::Font>(
            "Zero", "Zero", 0, Platform::RichText::FontWeight::regular, Platform::RichText::FontTraits{});
    });
    struct Case {
        const char* name;
        const MarkdownLoadingPlaceholderModel model;
        double height;
        std::size_t bars;
    };
    // Heights that give fewer than two lines, or no finite number, fall back to two bars. A huge
    // but finite height is cut to the maximum, which keeps the list of widths bounded.
    const Case cases[] = {
        {"under two pitches", model, 1.5 * p, 2},
        {"no height", model, 0, 2},
        {"negative height", model, -10, 2},
        {"pitch 0", MarkdownLoadingPlaceholderModel(zero), 100, 2},
        {"infinite height", model, std::numeric_limits<double>::infinity(), 2},
        {"not a number", model, std::nan(""), 2},
        {"bounded", model, 1e12 * p, MarkdownLoadingPlaceholderModel::maximumBarCount},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.model.barCount(c.height), c.bars) << c.name;
    }
}

} // namespace
} // namespace RuvoDesignKit
