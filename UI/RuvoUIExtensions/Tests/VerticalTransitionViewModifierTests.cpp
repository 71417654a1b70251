#include <RuvoUIExtensions/Layout/AnyTransition.hpp>
#include <RuvoUIExtensions/Layout/VerticalTransitionViewModifier.hpp>

#include <gtest/gtest.h>

#include <string>

namespace RuvoUIExtensions {
namespace {

using Platform::Views::Size;

TEST(VerticalTransitionViewModifier, OffsetIsProgressTimesTheOffsetOfTheMeasuredState) {
    struct Case {
        std::string name;
        double progress;
        Size viewSize;
        double offset;
    };
    const Case cases[] = {
        {"insertion starts at the insertion offset", 1, {}, -12},
        {"insertion ends at 0", 0, {}, 0},
        {"half way in", 0.5, {}, -6},
        {"removal starts at 0", 0, {200, 40}, 0},
        {"removal ends at the removal offset", 1, {200, 40}, 60},
        {"a 0-high view leaves by the insertion offset", 1, {200, 0}, -12},
        {"only the height counts", 1, {0, 40}, 60},
    };
    for (const auto& c : cases) {
        const VerticalTransitionViewModifier modifier{-12, 60, c.progress, c.viewSize};
        EXPECT_DOUBLE_EQ(modifier.offset(), c.offset) << c.name;
    }
}

TEST(VerticalTransitionViewModifier, BothTransitionsAreTheSameSlideWithTheOffsetsUnchanged) {
    const auto top = AnyTransition::animateToTop(-12, 60);
    EXPECT_EQ(top, AnyTransition::animateToBottom(-12, 60));
    EXPECT_EQ(top.active, (VerticalTransitionViewModifier{-12, 60, 1, {}}));
    EXPECT_EQ(top.identity, (VerticalTransitionViewModifier{-12, 60, 0, {}}));
    EXPECT_EQ(AnyTransition::animateToBottom(12, -60).active.removalOffset, -60) << "never negated";

    EXPECT_DOUBLE_EQ(top.insertionStartOffset(), -12);
    EXPECT_DOUBLE_EQ(top.identity.offset(), 0);
    EXPECT_DOUBLE_EQ(top.removalEndOffset({200, 40}), 60);
    EXPECT_DOUBLE_EQ(top.removalEndOffset({200, 0}), -12);
}

} // namespace
} // namespace RuvoUIExtensions
