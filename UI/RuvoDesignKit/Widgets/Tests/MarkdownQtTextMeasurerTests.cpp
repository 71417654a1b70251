#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/MarkdownFontSystem.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtTextMeasurer.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QTextLayout>
#include <QTextLine>

#include <array>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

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

/// A text's width on one line of a layout in the document's font with a format for each run's font.
double widthWithEveryRunsFormat(const AttributedString& text) {
    QString plain;
    QList<QTextLayout::FormatRange> formats;
    for (const auto& run : text.runs()) {
        const QString piece = QString::fromStdString(std::string(run.text));
        if (run.attributes.font) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(plain.size());
            range.length = static_cast<int>(piece.size());
            range.format.setFont(RuvoDesignKit::toQFont(*run.attributes.font));
            formats.append(range);
        }
        plain += piece;
    }
    QTextLayout layout(plain, RuvoDesignKit::textSystemFont());
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e7);
    layout.endLayout();
    return std::ceil(line.naturalTextWidth());
}

TEST(MarkdownQtTextMeasurer, MeasuresManyTextsAsTheLayoutOfEachRunsFormatDoes) {
    Attributes regular = cell().attributes(0);
    Attributes code;
    code.font = RuvoDesignKit::markdownFontSystem().font({"DejaVu Sans Mono", 13, FontWeight::regular, false});
    Attributes italic;
    italic.font = RuvoDesignKit::markdownFontSystem().font({"DejaVu Sans", 15, FontWeight::regular, true});
    std::vector<AttributedString> texts = {cell(), AttributedString("AVATAR Wolf ffi office", regular),
                                           AttributedString("du -sh ~/c/19999", code),
                                           AttributedString("slanted, kerned: To Ta", italic),
                                           AttributedString("no font at all", Attributes{})};
    AttributedString split("one font ", regular);
    split.append("in two runs", regular);
    texts.push_back(split);
    const RuvoDesignKit::MarkdownQtTextMeasurer measurer;
    const auto widths = measurer.widths(texts);
    ASSERT_EQ(widths.size(), texts.size());
    for (std::size_t index = 0; index < texts.size(); ++index) {
        EXPECT_EQ(widths[index], widthWithEveryRunsFormat(texts[index])) << texts[index].string();
        EXPECT_EQ(widths[index], measurer.width(texts[index])) << texts[index].string();
    }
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
