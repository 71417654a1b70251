#include <RuvoDesignKit/Windows/DynamicWindowContentCalculator.hpp>
#include <RuvoDesignKit/Windows/WindowForm.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Foundation::DecodingError;
using Platform::Foundation::JSONDecoder;
using Platform::Foundation::JSONEncoder;

std::optional<DecodingError> decodingError(const std::string& text) {
    try {
        (void)JSONDecoder().decode<WindowForm>(text);
    } catch (const DecodingError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(WindowForm, DecodesOnlyByTheTwoKnownKeys) {
    const std::string invalidKeys = "Invalid number of keys found, expected one.";
    for (const char* text : {R"({})", R"({"companion": {}, "classic": {"isFull": true}})"}) {
        const auto error = decodingError(text);
        ASSERT_TRUE(error) << text;
        EXPECT_EQ(error->kind(), DecodingError::Kind::typeMismatch) << text;
        EXPECT_EQ(error->debugDescription(), invalidKeys) << text;
        EXPECT_EQ(error->typeName(), "WindowForm");
        EXPECT_FALSE(error->underlyingError());
    }
    for (const char* text : {R"({"companion": {"isFull": true}})", R"({"companion": {}, "Classic": 1})",
                             R"({"companion": {}, "other": {"isFull": true}})"}) {
        EXPECT_EQ(JSONDecoder().decode<WindowForm>(text), WindowForm::companion()) << text;
    }
    for (const char* text :
         {R"({"classic": {}})", R"({"classic": {"isFull": 1}})", R"({"companion": true})", R"([])", R"("companion")"}) {
        const auto error = decodingError(text);
        ASSERT_TRUE(error) << text;
        EXPECT_NE(error->debugDescription(), invalidKeys) << text;
    }
}

TEST(WindowForm, RoundTripsThroughItsNamedKeys) {
    const std::pair<WindowForm, const char*> cases[] = {
        {WindowForm::companion(), R"({"companion":{}})"},
        {WindowForm::classic(false), R"({"classic":{"isFull":false}})"},
        {WindowForm::classic(true), R"({"classic":{"isFull":true}})"},
    };
    for (const auto& [form, text] : cases) {
        EXPECT_EQ(JSONEncoder().encode(form), text);
        EXPECT_EQ(JSONDecoder().decode<WindowForm>(text), form);
    }
}

TEST(WindowForm, DerivesItsPropertiesAndReadsCompanionFromAnEmptyEnvironment) {
    EXPECT_NE(WindowForm::classic(false), WindowForm::classic(true));
    for (const auto form : {WindowForm::classic(false), WindowForm::classic(true)}) {
        EXPECT_TRUE(form.isClassic());
        EXPECT_FALSE(form.isCompanion());
        EXPECT_EQ(form.inputWidth(), 900);
    }
    EXPECT_TRUE(WindowForm::classic(true).isFull());
    EXPECT_FALSE(WindowForm::classic(false).isFull());

    Platform::Views::EnvironmentValues environment;
    EXPECT_EQ(windowForm(environment), WindowForm::companion());
    EXPECT_EQ(windowForm(environment).inputWidth(), 380);
    EXPECT_FALSE(windowForm(environment).isFull());

    EXPECT_FALSE(setWindowForm(environment, WindowForm::companion()));
    EXPECT_TRUE(setWindowForm(environment, WindowForm::classic(true)));
    EXPECT_FALSE(setWindowForm(environment, WindowForm::classic(true)));
    EXPECT_TRUE(setWindowForm(environment, WindowForm::classic(false)));
    EXPECT_EQ(windowForm(environment), WindowForm::classic(false));
}

int trackedChanges(DynamicWindowContentCalculator& calculator, auto write) {
    // A tracking that saw no change stays registered, so each one counts into its own cell.
    auto changes = std::make_shared<int>(0);
    Platform::Concurrency::withObservationTracking(
        [&] {
            (void)calculator.maxCollapsedMessageHeight();
            (void)calculator.contentLayout();
        },
        [changes] { ++*changes; });
    write();
    return *changes;
}

TEST(DynamicWindowContentCalculator, StoresEqualValuesSilentlyAndDerivesTheCollapseLimit) {
    DynamicWindowContentCalculator calculator({100, 300, 500}, 800);
    EXPECT_EQ(calculator.maxCollapsedMessageHeight(), 400);
    EXPECT_EQ(calculator.contentLayout().width, 300);
    EXPECT_EQ(calculator.contentLayout().height, 500);
    EXPECT_EQ(calculator.contentLayout().minVisibleHeight, 100);

    EXPECT_EQ(trackedChanges(calculator, [&] { calculator.setWindowMaxHeight(800); }), 0);
    EXPECT_EQ(trackedChanges(calculator, [&] { calculator.setContentLayout({100, 300, 500}); }), 0);
    EXPECT_EQ(trackedChanges(calculator, [&] { calculator.setContentLayout({100, 500, 300}); }), 1);
    EXPECT_EQ(trackedChanges(calculator, [&] { calculator.setWindowMaxHeight(600); }), 1);
    EXPECT_EQ(calculator.maxCollapsedMessageHeight(), 300);
    EXPECT_EQ(trackedChanges(calculator, [&] { calculator.setWindowMaxHeight(NAN); }), 1);
    EXPECT_EQ(trackedChanges(calculator, [&] { calculator.setWindowMaxHeight(NAN); }), 1);
}

TEST(DynamicWindowContentCalculator, IsAnOptionalEnvironmentValue) {
    Platform::Views::EnvironmentValues environment;
    EXPECT_EQ(dynamicWindowContentCalculator(environment), nullptr);
    EXPECT_EQ(maxCollapsedMessageHeight(environment), 500);
    auto calculator =
        std::make_shared<DynamicWindowContentCalculator>(DynamicWindowContentCalculator::ContentLayout{}, 700);
    environment.set(DynamicWindowContentCalculatorKey::key, calculator);
    EXPECT_EQ(dynamicWindowContentCalculator(environment), calculator);
    EXPECT_EQ(maxCollapsedMessageHeight(environment), 350);
}

TEST(ScrollWrapState, OverflowsStrictlyPastTheMarginAndWritesOnlyFlips) {
    const ScrollWrapState state(200);
    EXPECT_FALSE(state.overflows(190));
    EXPECT_TRUE(state.overflows(191));
    EXPECT_TRUE(state.overflows(400));
    EXPECT_EQ(state.contentMeasured(190, false), std::nullopt);
    EXPECT_EQ(state.contentMeasured(191, false), true);
    EXPECT_EQ(state.contentMeasured(191, true), std::nullopt);
    EXPECT_EQ(state.contentMeasured(150, true), false);
}

TEST(ScrollWrapState, PadsForTheAccessoryAndIgnoresSmallMoves) {
    ScrollWrapState state(200);
    EXPECT_EQ(state.bottomPadding(), 0);
    EXPECT_FALSE(state.bottomContentMeasured(0.5));
    EXPECT_TRUE(state.bottomContentMeasured(40));
    EXPECT_EQ(state.bottomPadding(), 56);
    EXPECT_FALSE(state.bottomContentMeasured(40.5));
    EXPECT_FALSE(state.bottomContentMeasured(41));
    EXPECT_EQ(state.bottomContentHeight(), 40);
    EXPECT_TRUE(state.bottomContentMeasured(41.5));
    EXPECT_TRUE(state.bottomContentMeasured(0));
    EXPECT_EQ(state.bottomPadding(), 0);
}

TEST(ScrollWrapState, ContentThatDoesNotOverflowGetsTheAccessorysPaddingOnTopOfTheLimit) {
    ScrollWrapState state(200);
    EXPECT_EQ(state.heightLimit(false), 200);
    ASSERT_TRUE(state.bottomContentMeasured(40));
    // 190 points of content do not overflow: with their padding they take 246, all shown above the accessory.
    EXPECT_FALSE(state.overflows(190));
    EXPECT_EQ(state.heightLimit(false), 256);
    EXPECT_EQ(state.heightLimit(true), 200);
}

/// A scroll bar over the state, as the toolkit drives it: a new range is offered to the state first, and an offset
/// past a shrunk range is then cut to it, which counts as a move.
struct ScrolledContent {
    explicit ScrolledContent(bool follows) { state.setFollowsEnd(follows); }
    void range(double newEnd) {
        end = newEnd;
        if (const auto target = state.rangeChanged(offset, end)) {
            offset = *target;
        }
        if (offset > end) {
            offset = end;
            state.readerMoved(offset, end);
        }
    }
    void scroll(double to) {
        offset = to;
        state.readerMoved(offset, end);
    }

    ScrollWrapState state{200};
    double offset = 0;
    double end = 0;
};

TEST(ScrollWrapState, FollowsAStreamingEndAndKeepsARestoredPlaceUntilTheReaderScrolls) {
    // Negative steps scroll to their magnitude; the others are new range ends.
    struct Case {
        const char* name;
        bool follows;
        std::optional<ScrollPlace> restored;
        std::vector<double> steps;
        double offset;
        ScrollPlace place;
    };
    const Case cases[] = {
        {"streaming from its start", true, std::nullopt, {0, 300, 600}, 600, {600, true}},
        {"scrolled away while streaming", true, std::nullopt, {300, -100, 600}, 100, {100, false}},
        {"back at the end while streaming", true, std::nullopt, {300, -100, 600, -600, 900}, 900, {900, true}},
        {"finished, opening at its top", false, std::nullopt, {300, 600}, 0, {0, false}},
        {"finished content that fits", false, std::nullopt, {0}, 0, {0, false}},
        {"restored while the content is short", false, ScrollPlace{400, false}, {100, 300}, 300, {400, false}},
        {"restored and reached", false, ScrollPlace{400, false}, {100, 600, 900}, 400, {400, false}},
        {"restored, then scrolled", false, ScrollPlace{400, false}, {100, -50, 600}, 50, {50, false}},
        {"restored, then cut by a shrinking range", false, ScrollPlace{400, false}, {600, 200, 900}, 200, {200, false}},
        {"restored away from a streaming end", true, ScrollPlace{400, false}, {0, 600, 900}, 400, {400, false}},
        {"restored at the top of a streaming reply", true, ScrollPlace{0, false}, {0, 600}, 0, {0, false}},
        {"restored at the end of a finished reply", false, ScrollPlace{250, true}, {0, 300, 600}, 600, {600, true}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ScrolledContent content(test.follows);
        if (test.restored) {
            content.state.restore(*test.restored);
        }
        for (const double step : test.steps) {
            if (step < 0) {
                content.scroll(-step);
            } else {
                content.range(step);
            }
        }
        EXPECT_EQ(content.offset, test.offset);
        EXPECT_EQ(content.state.place(content.offset, content.end), test.place);
    }
}

} // namespace
} // namespace RuvoDesignKit
