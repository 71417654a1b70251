#include <Platform/Foundation/LocalizedStandardComparison.hpp>

#include <gtest/gtest.h>

namespace {

using Platform::Foundation::Locale;
using Platform::Foundation::LocalizedStandardComparison;

TEST(LocalizedStandardComparisonTests, OrdersNamesAsFileBrowsersDo) {
    const LocalizedStandardComparison compare(Locale("en_US.UTF-8"));
    struct Case {
        const char* a;
        const char* b;
        std::weak_ordering expected;
    };
    for (const auto& testCase : {
             Case{"App 2", "App 10", std::weak_ordering::less},
             Case{"app 10", "App 9", std::weak_ordering::greater},
             Case{"Notes", "notes", std::weak_ordering::equivalent},
             Case{"alpha", "Beta", std::weak_ordering::less},
             Case{"Zebra", "apple", std::weak_ordering::greater},
             Case{"resume", "r\u00E9sum\u00E9", std::weak_ordering::less},
             Case{"", "a", std::weak_ordering::less},
         }) {
        EXPECT_EQ(compare(testCase.a, testCase.b), testCase.expected) << testCase.a << " / " << testCase.b;
        EXPECT_EQ(compare.sortKey(testCase.a) <=> compare.sortKey(testCase.b), testCase.expected) << testCase.a;
    }
}

TEST(LocalizedStandardComparisonTests, FollowsTheLocale) {
    // Swedish sorts "ö" after "z"; German sorts it with "o".
    EXPECT_EQ(LocalizedStandardComparison(Locale("sv_SE"))("\u00F6l", "zebra"), std::weak_ordering::greater);
    EXPECT_EQ(LocalizedStandardComparison(Locale("de_DE"))("\u00F6l", "zebra"), std::weak_ordering::less);
    EXPECT_EQ(LocalizedStandardComparison(Locale("C"))("File 2", "file 10"), std::weak_ordering::less);
    // Keys longer than the first guess are still whole.
    const LocalizedStandardComparison compare(Locale("en"));
    const std::string umlauts = [] {
        std::string text;
        for (int index = 0; index < 200; ++index) {
            text += "\u00E4\u0301";
        }
        return text;
    }();
    EXPECT_EQ(compare.sortKey(umlauts + "b") <=> compare.sortKey(umlauts + "a"), std::strong_ordering::greater);
}

} // namespace
