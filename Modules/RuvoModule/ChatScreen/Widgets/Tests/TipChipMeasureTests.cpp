/*
 * Checks the two halves of chip sizing: the arithmetic of `tipWidth` on plain numbers, and
 * `measuredTipWidth` against a width worked out here from the same font.
 */
#include <RuvoModule/ChatScreen/TipChipMetrics.hpp>
#include <RuvoModule/ChatScreen/Widgets/TipChipMeasure.hpp>

#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <cmath>

namespace RuvoModule {
namespace {

TEST(TipChipMeasure, TheTextWidthIsRaisedToAWholePointPlusTheInsets) {
    struct Case {
        double textWidth;
        double chip;
    };
    // 100.2 is raised to 101 and gains 32, giving 133; 99.999 is raised to 100 and gives 132. A
    // width already whole stays as it is, and an empty label keeps the 32 of insets.
    for (const auto& c : {Case{100.2, 133}, Case{100, 132}, Case{0, 32}, Case{99.999, 132}}) {
        EXPECT_EQ(tipWidth(c.textWidth), c.chip) << c.textWidth;
    }
}

TEST(TipChipMeasure, MeasuresTheLabelInTheFourteenPointSystemFace) {
    const auto font = RuvoDesignKit::markdownFontSystem().systemFont(14, Platform::RichText::FontWeight::regular);
    const QFontMetricsF metrics(RuvoDesignKit::toQFont(*font));
    const QString label = "Clean up system junk";
    // The expected width comes from the font at run time, so the test does not depend on which
    // face the machine supplies.
    EXPECT_EQ(measuredTipWidth(label.toStdString()), std::ceil(metrics.horizontalAdvance(label)) + 32);
    // Longer labels give wider chips.
    EXPECT_GT(measuredTipWidth("Clean up system junk and caches"), measuredTipWidth("Clean up system junk"));
}

} // namespace
} // namespace RuvoModule
