#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtTextMeasurer.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <thread>

namespace {

using Platform::RichText::AttributedString;
using Platform::RichText::Attributes;
using Platform::RichText::FontWeight;

AttributedString cell() {
    Attributes regular;
    regular.font = RuvoDesignKit::markdownFontSystem().font({"DejaVu Sans", 14, FontWeight::regular, false});
    Attributes bold = regular;
    bold.font = RuvoDesignKit::markdownFontSystem().font({"DejaVu Sans", 14, FontWeight::bold, false});
    AttributedString text("Measured cell ", regular);
    text.append("text", bold);
    return text;
}

TEST(MarkdownQtTextMeasurer, MeasuresTheSameOnWorkerThreadsAsOnTheMainThread) {
    const RuvoDesignKit::MarkdownQtTextMeasurer measurer;
    const auto text = cell();
    ASSERT_TRUE(text.attributes(0).font);
    const double onMain = measurer.width(text);
    EXPECT_GT(onMain, 0);
    EXPECT_EQ(onMain, std::ceil(onMain));
    std::array<double, 4> widths{};
    std::array<std::thread, 4> threads;
    for (std::size_t index = 0; index < threads.size(); ++index) {
        threads[index] = std::thread([&widths, &measurer, &text, index] { widths[index] = measurer.width(text); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const double width : widths) {
        EXPECT_EQ(width, onMain);
    }
    // The bold word is wider than the same word regular.
    Attributes regular = text.attributes(0);
    EXPECT_GT(measurer.width(text.substring({14, 4})), measurer.width(AttributedString("text", regular)));
}

TEST(MarkdownQtTextMeasurer, InstallingMakesItTheSharedMeasurer) {
    RuvoDesignKit::installQtTextMeasurer();
    EXPECT_TRUE(dynamic_cast<const RuvoDesignKit::MarkdownQtTextMeasurer*>(
        RuvoDesignKit::MarkdownTextMeasuring::shared().get()));
    RuvoDesignKit::MarkdownTextMeasuring::install(nullptr);
    EXPECT_TRUE(dynamic_cast<const RuvoDesignKit::MarkdownFixedAdvanceMeasurer*>(
        RuvoDesignKit::MarkdownTextMeasuring::shared().get()));
}

} // namespace
