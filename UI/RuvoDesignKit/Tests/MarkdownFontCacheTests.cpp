/*
 * Checks a metrics value type and two font caches against a fake font system. Fonts come back as
 * shared pointers, so two equal results are the same object, and an unequal pair means a font was
 * made anew. Where a test keeps hold of the fake, its count of fonts made tells how many creations
 * stood behind the answers. Two of the tests ask for one key from eight threads released together
 * by a latch.
 */
#include <RuvoDesignKit/Markdown/MarkdownLayoutMetrics.hpp>
#include <RuvoDesignKit/Markdown/MarkdownMonospacedFont.hpp>

#include <Platform/RichText/Testing/FakeFontSystem.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Platform::RichText::FontWeight;
using Platform::RichText::Testing::FakeFontSystem;
using RuvoDesignKit::MarkdownBoldFontCache;
using RuvoDesignKit::MarkdownLayoutMetrics;
using RuvoDesignKit::MarkdownMonospacedFont;

TEST(MarkdownLayoutMetrics, StandardValuesInFieldOrder) {
    // The values go in by position, so this list pins the field order as well as the numbers. The
    // three named checks below tie the first, eighth and last values to their fields.
    const MarkdownLayoutMetrics built{40, 15, 20, 3, 10, 15, 10, 1, 10, 5, 17};
    EXPECT_EQ(MarkdownLayoutMetrics::standard, built);
    EXPECT_EQ(std::hash<MarkdownLayoutMetrics>{}(MarkdownLayoutMetrics::standard),
              std::hash<MarkdownLayoutMetrics>{}(built));
    EXPECT_EQ(MarkdownLayoutMetrics::standard.codeBlockHeaderHeight, 40);
    EXPECT_EQ(MarkdownLayoutMetrics::standard.tableCardRing, 1);
    EXPECT_EQ(MarkdownLayoutMetrics::standard.cardCornerRadius, 17);
    auto swapped = built;
    // The swapped value holds the same numbers in other places, so a hash that ignores position
    // would fail here. The check needs the two fields to differ in value.
    std::swap(swapped.quoteBarWidth, swapped.quoteBarGap);
    EXPECT_NE(swapped, built);
    EXPECT_NE(std::hash<MarkdownLayoutMetrics>{}(swapped), std::hash<MarkdownLayoutMetrics>{}(built));
}

TEST(MarkdownMonospacedFont, OneFontPerSizeAndWeight) {
    const auto system = std::make_shared<FakeFontSystem>();
    MarkdownMonospacedFont cache(system);
    const auto regular = cache.font(13, FontWeight::regular);
    EXPECT_EQ(cache.font(13, FontWeight::regular), regular);
    EXPECT_EQ(regular->familyName(), "Fake Mono");
    EXPECT_EQ(regular->pointSize(), 13);
    EXPECT_EQ(system->fontsMade(), 1U);

    const auto semibold = cache.font(13, FontWeight::semibold);
    EXPECT_NE(semibold, regular);
    EXPECT_EQ(semibold->weight(), FontWeight::semibold);
    EXPECT_EQ(cache.font(13, FontWeight::semibold), semibold);
    EXPECT_EQ(system->fontsMade(), 2U);

    // Zero and negative zero compare equal but differ in their bits, so a key hashed from raw bits
    // would create two fonts. The count goes from 2 to 3 for the pair.
    EXPECT_EQ(cache.font(0.0, FontWeight::regular), cache.font(-0.0, FontWeight::regular));
    EXPECT_EQ(system->fontsMade(), 3U);
}

TEST(MarkdownMonospacedFont, TheFallbackIsNotKept) {
    MarkdownMonospacedFont cache(
        std::make_shared<FakeFontSystem>(FakeFontSystem::Options{.hasMonospacedDesign = false}));
    const auto first = cache.font(13, FontWeight::medium);
    EXPECT_EQ(first->familyName(), "Fake Fixed");
    EXPECT_EQ(first->pointSize(), 13);
    // An equal request gives a different object, so a fallback is made again rather than stored
    // under the key.
    EXPECT_NE(cache.font(13, FontWeight::medium), first);

    // With the fixed pitch font gone too, the last resort is the proportional system font, which
    // still takes the asked weight.
    MarkdownMonospacedFont plainOnly(std::make_shared<FakeFontSystem>(
        FakeFontSystem::Options{.hasMonospacedDesign = false, .hasFixedPitchFont = false}));
    const auto plain = plainOnly.font(13, FontWeight::medium);
    EXPECT_EQ(plain->familyName(), "Fake Sans");
    EXPECT_EQ(plain->weight(), FontWeight::medium);
    EXPECT_NE(plainOnly.font(13, FontWeight::medium), plain);
}

TEST(MarkdownMonospacedFont, MakeAsksTheSystemEveryTime) {
    const MarkdownMonospacedFont cache(std::make_shared<FakeFontSystem>());
    EXPECT_NE(cache.make(13, FontWeight::regular), cache.make(13, FontWeight::regular));
    const MarkdownMonospacedFont without(
        std::make_shared<FakeFontSystem>(FakeFontSystem::Options{.hasMonospacedDesign = false}));
    // Unlike font(), make() has no fallback: without a monospaced design the result is null.
    EXPECT_FALSE(without.make(13, FontWeight::regular));
}

TEST(MarkdownMonospacedFont, EightThreadsAskingOneKeyCreateItOnce) {
    const auto system = std::make_shared<FakeFontSystem>();
    MarkdownMonospacedFont cache(system);
    constexpr std::size_t threadCount = 8;
    std::array<std::shared_ptr<const Platform::RichText::Font>, threadCount> fonts;
    std::latch start(threadCount);
    std::vector<std::jthread> threads;
    for (std::size_t index = 0; index < threadCount; ++index) {
        // The index is captured by value, and each thread writes its own array element, so the
        // array needs no lock.
        threads.emplace_back([&, index] {
            start.arrive_and_wait();
            fonts[index] = cache.font(13, FontWeight::regular);
        });
    }
    // Destroying a jthread joins it, so the fonts and the count are read after the last write.
    threads.clear();
    EXPECT_EQ(system->fontsMade(), 1U);
    for (const auto& font : fonts) {
        EXPECT_EQ(font, fonts[0]);
    }
}

/// A system that makes bold fonts at whole points only, over the fake.
class WholePointBoldFonts final : public Platform::RichText::FontSystem {
public:
    using Font = Platform::RichText::Font;

    [[nodiscard]] std::shared_ptr<const Font> systemFont(double size, FontWeight weight) const override {
        return fake.systemFont(size, weight);
    }
    [[nodiscard]] std::shared_ptr<const Font> boldSystemFont(double size) const override {
        // Halves round away from zero, so 15.5 gives a 16 point font, whose size is not the one
        // asked for.
        return fake.boldSystemFont(std::round(size));
    }
    [[nodiscard]] std::shared_ptr<const Font> monospacedSystemFont(double size, FontWeight weight) const override {
        return fake.monospacedSystemFont(size, weight);
    }
    [[nodiscard]] std::shared_ptr<const Font> userFixedPitchFont(double size) const override {
        return fake.userFixedPitchFont(size);
    }
    [[nodiscard]] std::shared_ptr<const Font> font(const Platform::RichText::FontDescriptor& d) const override {
        return fake.font(d);
    }

    // Public so that a test can read how many fonts were made beneath the wrapper.
    FakeFontSystem fake;
};

TEST(MarkdownBoldFontCache, KeepsOnlyBoldFontsOfExactlyTheAskedSize) {
    MarkdownBoldFontCache cache(std::make_shared<FakeFontSystem>());
    const auto bold = cache.font(22);
    EXPECT_EQ(bold->weight(), FontWeight::bold);
    EXPECT_EQ(bold->pointSize(), 22);
    EXPECT_EQ(cache.font(22), bold);

    MarkdownBoldFontCache withoutTrait(
        std::make_shared<FakeFontSystem>(FakeFontSystem::Options{.boldFontHasBoldTrait = false}));
    const auto plain = withoutTrait.font(22);
    EXPECT_FALSE(plain->traits().bold);
    EXPECT_NE(withoutTrait.font(22), plain);

    const auto rounding = std::make_shared<WholePointBoldFonts>();
    MarkdownBoldFontCache wholePoints(rounding);
    const auto rounded = wholePoints.font(15.5);
    EXPECT_EQ(rounded->pointSize(), 16);
    EXPECT_NE(wholePoints.font(15.5), rounded);
    EXPECT_EQ(wholePoints.font(16), wholePoints.font(16));
    // The two requests for 15.5 each made a 16 point font that was not kept, and the two for 16
    // shared one: 2 + 1 = 3.
    EXPECT_EQ(rounding->fake.fontsMade(), 3U);
}

TEST(MarkdownBoldFontCache, ZeroAndNegativeZeroShareAnEntryAndThreadsCreateOnce) {
    const auto system = std::make_shared<FakeFontSystem>();
    MarkdownBoldFontCache cache(system);
    EXPECT_EQ(cache.font(0.0), cache.font(-0.0));
    EXPECT_EQ(system->fontsMade(), 1U);

    std::latch start(8);
    std::vector<std::jthread> threads;
    for (int index = 0; index < 8; ++index) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            (void)cache.font(18);
        });
    }
    threads.clear();
    // One font for the two zeros and one for size 18, however the eight threads interleave.
    EXPECT_EQ(system->fontsMade(), 2U);
}

} // namespace
