#include "FakeFontSystem.hpp"

#include <RuvoDesignKit/Markdown/MarkdownLayoutMetrics.hpp>
#include <RuvoDesignKit/Markdown/MarkdownMonospacedFont.hpp>

#include <gtest/gtest.h>

#include <array>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Platform::RichText::FontWeight;
using RuvoDesignKit::MarkdownBoldFontCache;
using RuvoDesignKit::MarkdownLayoutMetrics;
using RuvoDesignKit::MarkdownMonospacedFont;
using RuvoDesignKitTests::FakeFontSystem;

TEST(MarkdownLayoutMetrics, StandardValuesInFieldOrder) {
    const MarkdownLayoutMetrics built{40, 15, 20, 3, 10, 15, 10, 1, 10, 5, 17};
    EXPECT_EQ(MarkdownLayoutMetrics::standard, built);
    EXPECT_EQ(std::hash<MarkdownLayoutMetrics>{}(MarkdownLayoutMetrics::standard),
              std::hash<MarkdownLayoutMetrics>{}(built));
    EXPECT_EQ(MarkdownLayoutMetrics::standard.codeBlockHeaderHeight, 40);
    EXPECT_EQ(MarkdownLayoutMetrics::standard.tableCardRing, 1);
    EXPECT_EQ(MarkdownLayoutMetrics::standard.cardCornerRadius, 17);
    auto swapped = built;
    std::swap(swapped.quoteBarWidth, swapped.quoteBarGap);
    EXPECT_NE(swapped, built);
    EXPECT_NE(std::hash<MarkdownLayoutMetrics>{}(swapped), std::hash<MarkdownLayoutMetrics>{}(built));
}

TEST(MarkdownMonospacedFont, OneFontPerSizeAndWeight) {
    const auto system = std::make_shared<FakeFontSystem>();
    MarkdownMonospacedFont cache(system);
    const auto regular = cache.font(13, FontWeight::regular);
    EXPECT_EQ(cache.font(13, FontWeight::regular), regular);
    EXPECT_EQ(regular->familyName(), "FakeMono");
    EXPECT_EQ(regular->pointSize(), 13);
    EXPECT_EQ(system->monospacedCalls, 1);

    const auto semibold = cache.font(13, FontWeight::semibold);
    EXPECT_NE(semibold, regular);
    EXPECT_EQ(semibold->weight(), FontWeight::semibold);
    EXPECT_EQ(cache.font(13, FontWeight::semibold), semibold);
    EXPECT_EQ(system->monospacedCalls, 2);

    EXPECT_EQ(cache.font(0.0, FontWeight::regular), cache.font(-0.0, FontWeight::regular));
    EXPECT_EQ(system->monospacedCalls, 3);
}

TEST(MarkdownMonospacedFont, TheFallbackIsNotKept) {
    const auto system = std::make_shared<FakeFontSystem>();
    system->hasMonospacedDesign = false;
    MarkdownMonospacedFont cache(system);
    const auto first = cache.font(13, FontWeight::medium);
    EXPECT_EQ(first->familyName(), "FakeFixed");
    EXPECT_EQ(first->pointSize(), 13);
    EXPECT_NE(cache.font(13, FontWeight::medium), first);
    EXPECT_EQ(system->monospacedCalls, 2);

    system->hasFixedPitchFont = false;
    const auto plain = cache.font(13, FontWeight::medium);
    EXPECT_EQ(plain->familyName(), "FakeSans");
    EXPECT_EQ(plain->weight(), FontWeight::medium);

    // Once the design can be made it is made and kept.
    system->hasMonospacedDesign = true;
    const auto made = cache.font(13, FontWeight::medium);
    EXPECT_EQ(made->familyName(), "FakeMono");
    EXPECT_EQ(cache.font(13, FontWeight::medium), made);
}

TEST(MarkdownMonospacedFont, MakeAsksTheSystemEveryTime) {
    const auto system = std::make_shared<FakeFontSystem>();
    const MarkdownMonospacedFont cache(system);
    EXPECT_NE(cache.make(13, FontWeight::regular), cache.make(13, FontWeight::regular));
    system->hasMonospacedDesign = false;
    EXPECT_FALSE(cache.make(13, FontWeight::regular));
}

TEST(MarkdownMonospacedFont, EightThreadsAskingOneKeyCreateItOnce) {
    const auto system = std::make_shared<FakeFontSystem>();
    MarkdownMonospacedFont cache(system);
    constexpr std::size_t threadCount = 8;
    std::array<std::shared_ptr<const Platform::RichText::Font>, threadCount> fonts;
    std::latch start(threadCount);
    std::vector<std::jthread> threads;
    for (std::size_t index = 0; index < threadCount; ++index) {
        threads.emplace_back([&, index] {
            start.arrive_and_wait();
            fonts[index] = cache.font(13, FontWeight::regular);
        });
    }
    threads.clear();
    EXPECT_EQ(system->monospacedCalls, 1);
    for (const auto& font : fonts) {
        EXPECT_EQ(font, fonts[0]);
    }
}

TEST(MarkdownBoldFontCache, KeepsOnlyBoldFontsOfExactlyTheAskedSize) {
    struct Case {
        const char* name;
        bool hasTrait;
        double sizeError;
        bool kept;
    };
    const Case cases[] = {
        {"bold at the size", true, 0, true},
        {"without the bold trait", false, 0, false},
        {"at another size", true, 0.5, false},
    };
    for (const auto& c : cases) {
        const auto system = std::make_shared<FakeFontSystem>();
        system->boldHasTrait = c.hasTrait;
        system->boldSizeError = c.sizeError;
        MarkdownBoldFontCache cache(system);
        const auto first = cache.font(22);
        EXPECT_EQ(first->weight(), FontWeight::bold) << c.name;
        EXPECT_EQ(cache.font(22) == first, c.kept) << c.name;
        EXPECT_EQ(system->boldCalls, c.kept ? 1 : 2) << c.name;
    }
}

TEST(MarkdownBoldFontCache, ZeroAndNegativeZeroShareAnEntryAndThreadsCreateOnce) {
    const auto system = std::make_shared<FakeFontSystem>();
    MarkdownBoldFontCache cache(system);
    EXPECT_EQ(cache.font(0.0), cache.font(-0.0));
    EXPECT_EQ(system->boldCalls, 1);

    std::latch start(8);
    std::vector<std::jthread> threads;
    for (int index = 0; index < 8; ++index) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            (void)cache.font(18);
        });
    }
    threads.clear();
    EXPECT_EQ(system->boldCalls, 2);
}

} // namespace
