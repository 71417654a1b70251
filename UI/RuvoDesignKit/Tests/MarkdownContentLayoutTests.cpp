#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/MarkdownForegroundOverlays.hpp>
#include <RuvoDesignKit/Markdown/MarkdownUTF16Index.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace RuvoDesignKit {
namespace {

using Platform::RichText::AttributedString;
using Platform::RichText::Color;
using Platform::Views::ColorScheme;
using Platform::Views::Rect;
using Platform::Views::Size;

/// Lays every character out on one line of fixed height.
class FixedTextSystem final : public MarkdownTextSystem {
public:
    explicit FixedTextSystem(std::string text)
        : text_(std::make_shared<const AttributedString>(std::move(text))), offsets_(text_->string()) {}

    std::shared_ptr<const AttributedString> text() const override { return text_; }
    const std::string& string() const override { return text_->string(); }
    const MarkdownUTF16Index& offsets() const override { return offsets_; }
    double width() const override { return 100; }
    ColorScheme colorScheme() const override { return ColorScheme::light; }
    std::optional<Rect> rect(MarkdownTextRange range) const override {
        return Rect(0, 0, static_cast<double>(range.length), 10);
    }
    std::optional<Rect> usedRect() const override { return Rect(0, 0, 40.5, 10.25); }
    std::optional<double> extraLineTop() const override { return std::nullopt; }

private:
    std::shared_ptr<const AttributedString> text_;
    MarkdownUTF16Index offsets_;
};

std::shared_ptr<MarkdownContentLayout> fixedLayout(const std::string& content) {
    return std::make_shared<MarkdownContentLayout>(content, std::make_shared<FixedTextSystem>(content), false, 100,
                                                   MarkdownStyle::defaultStyle());
}

TEST(MarkdownContentLayoutKey, IsStableWithinARunAndChangesWithIdentityWidthAndScheme) {
    const auto& style = MarkdownStyle::defaultStyle();
    const auto other = style.with([](auto& configuration) { configuration.hugsWrappedLines = true; });
    const auto key = MarkdownContentLayout::cacheKey("Hello", 600, style);
    EXPECT_EQ(key, MarkdownContentLayout::cacheKey("Hello", 600, style));
    EXPECT_EQ(key, std::to_string(std::hash<std::string_view>{}("Hello")) + "|600.0|" +
                       std::to_string(std::hash<std::size_t>{}(style.layoutIdentity())));
    EXPECT_NE(key, MarkdownContentLayout::cacheKey("Hello", 600, other));
    EXPECT_NE(key, MarkdownContentLayout::cacheKey("Hello", 600.5, style));
    EXPECT_NE(key, MarkdownContentLayout::cacheKey("Hello!", 600, style));
    EXPECT_EQ(MarkdownContentLayout::cacheKey("Hello", 600, style, ColorScheme::dark), key + "|dark");
    EXPECT_NE(MarkdownContentLayout::cacheKey("Hello", 600.5, style).find("|600.5|"), std::string::npos);
}

TEST(MarkdownContentLayoutEstimate, CountsGraphemesPerLineAndStaysFinite) {
    const auto& style = MarkdownStyle::defaultStyle();
    const double p = style.baseFont()->pointSize();
    const auto zeroSize = style.with([](auto& configuration) {
        configuration.fonts.baseFont = std::make_shared<const Platform::RichText::Font>(
            "Zero", "Zero", 0, Platform::RichText::FontWeight::regular, Platform::RichText::FontTraits{});
    });
    const double perLine200 = std::floor(200 / (0.6 * p));
    struct Case {
        const char* name;
        std::string content;
        double width;
        const MarkdownStyle* style;
        Size expected;
    };
    const Case cases[] = {
        {"empty text is one line", "", 200, &style, {200, p * 1.3}},
        {"zero width: one character per line", "abc", 0, &style, {0, p * 1.3 * 3}},
        {"graphemes, not bytes", "\u00E9\U0001F469\u200D\U0001F4BB", 0, &style, {0, p * 1.3 * 2}},
        {"wraps", std::string(static_cast<std::size_t>(perLine200) + 1, 'x'), 200, &style, {200, p * 1.3 * 2}},
        {"base size 0", "abcd", 200, &zeroSize, {200, 0}},
        {"unbounded width",
         "abcd",
         std::numeric_limits<double>::infinity(),
         &style,
         {std::numeric_limits<double>::infinity(), p * 1.3 * 4}},
    };
    for (const auto& c : cases) {
        const Size size = MarkdownContentLayout::estimatedSize(c.content, c.width, *c.style);
        EXPECT_EQ(size, c.expected) << c.name;
    }
    MarkdownContentLayout::sizeCache().insert(MarkdownContentLayout::cacheKey("measured", 300, style), {120, 48});
    EXPECT_EQ(MarkdownContentLayout::estimatedSize("measured", 300, style), Size(120, 48));
    EXPECT_EQ(MarkdownContentLayout::estimatedSize("measured", 300, style, ColorScheme::dark).height, p * 1.3);
}

TEST(MarkdownContentLayoutCache, DropsTheLeastRecentlyUsedPastItsCountOrCost) {
    auto& cache = MarkdownContentLayout::layoutCache();
    cache.removeAll();
    const auto kept = fixedLayout("kept");
    cache.insert("kept", kept, 1);
    for (int index = 0; index < 127; ++index) {
        cache.insert("filler" + std::to_string(index), fixedLayout("f"), 1);
    }
    EXPECT_EQ(cache.value("kept"), kept);
    cache.insert("one more", fixedLayout("m"), 1);
    EXPECT_EQ(cache.count(), 128u);
    EXPECT_EQ(cache.value("filler0"), std::nullopt);
    EXPECT_EQ(cache.value("kept"), kept);

    cache.removeAll();
    cache.insert("first", fixedLayout("a"), 300000);
    cache.insert("second", fixedLayout("b"), 200000);
    EXPECT_EQ(cache.count(), 2u);
    cache.insert("third", fixedLayout("c"), 1);
    EXPECT_EQ(cache.value("first"), std::nullopt);
    EXPECT_NE(cache.value("second"), std::nullopt);
    cache.removeAll();
}

TEST(MarkdownContentLayout, WithoutTablesOrCodeItHugsOnlyWhenAsked) {
    const auto made = fixedLayout("plain");
    EXPECT_EQ(made->usedWidth(), 100);
    EXPECT_EQ(made->height(), 11);
    EXPECT_EQ(made->adopter(), nullptr);
    auto host = std::make_shared<int>(1);
    made->setAdopter(host);
    EXPECT_EQ(made->adopter(), host);
    host.reset();
    EXPECT_EQ(made->adopter(), nullptr);
    const auto probe = std::make_shared<MarkdownContentLayout>("plain", std::make_shared<FixedTextSystem>("plain"),
                                                               true, 100, MarkdownStyle::defaultStyle());
    EXPECT_EQ(probe->usedWidth(), 41);
}

TEST(MarkdownUTF16Index, CountsScalarsBeyondTheBasicPlaneTwice) {
    const MarkdownUTF16Index index("a\u00E9\U0001F600b");
    EXPECT_EQ(index.utf16Length(), 5u);
    struct Case {
        std::size_t utf16;
        std::size_t byte;
    };
    for (const auto& c : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{3, 3}, Case{4, 7}, Case{5, 8}}) {
        EXPECT_EQ(index.byteOffset(c.utf16), c.byte) << c.utf16;
    }
    for (const auto& c : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{4, 7}, Case{5, 8}}) {
        EXPECT_EQ(index.utf16Offset(c.byte), c.utf16) << c.byte;
    }
}

TEST(MarkdownForegroundOverlays, KeepsDisjointPaintWhereTheLastSetWins) {
    MarkdownForegroundOverlays overlays;
    int changes = 0;
    overlays.setOnChange([&changes] { ++changes; });
    const auto red = Color::sRGB(1, 0, 0, 0.25);
    const auto blue = Color::sRGB(0, 0, 1, 0.55);
    overlays.set({0, 10}, red);
    overlays.set({4, 2}, blue);
    using Overlay = MarkdownForegroundOverlays::Overlay;
    EXPECT_EQ(overlays.overlays(), (std::vector<Overlay>{{{0, 4}, red}, {{4, 2}, blue}, {{6, 4}, red}}));
    overlays.remove({3, 4});
    EXPECT_EQ(overlays.overlays(), (std::vector<Overlay>{{{0, 3}, red}, {{7, 3}, red}}));
    overlays.set({0, 0}, blue);
    overlays.removeAll();
    EXPECT_TRUE(overlays.overlays().empty());
    EXPECT_EQ(changes, 4);
}

} // namespace
} // namespace RuvoDesignKit
