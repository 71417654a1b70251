/*
 * Fixes the words that the telemetry enums are written as, their order, and the way back from word
 * to case. One helper turns a case list into its texts for comparison with a literal list, and
 * another checks that list against the enum's lookup, table size and hash. A last test covers a
 * separate mapping, from the module word of a card to a clean module, which uses its own spellings
 * and falls back to other.
 */
#include <RuvoDomain/Telemetry/CardAnswer.hpp>
#include <RuvoDomain/Telemetry/CleanModule.hpp>
#include <RuvoDomain/Telemetry/CleanResult.hpp>
#include <RuvoDomain/Telemetry/CompactionMethod.hpp>
#include <RuvoDomain/Telemetry/ToolCallOutcome.hpp>
#include <RuvoDomain/Telemetry/TurnErrorClass.hpp>
#include <RuvoDomain/Telemetry/TurnOutcome.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

using namespace RuvoDomain;
using Platform::Foundation::fromRawValue;
using Platform::Foundation::rawValue;

namespace {

// Keeps the order of the array, so comparing the result with a literal list also checks the
// position of the words.
template <typename E, std::size_t N> std::vector<std::string> rawValuesOf(const std::array<E, N>& cases) {
    std::vector<std::string> texts;
    for (const auto value : cases) {
        texts.emplace_back(rawValue(value));
    }
    return texts;
}

// Every case listed once, found again by its raw value, and hashed by its raw text; the list and the raw-value
// table hold the same cases.
template <typename E, std::size_t N> void expectRoundTripsAndDistinctCases(const std::array<E, N>& cases) {
    // E{} is there to pick the rawValues overload for this enum. Equal sizes catch a case added to
    // one table and forgotten in the other; the loop alone would not notice a surplus raw value.
    EXPECT_EQ(N, rawValues(E{}).size());
    std::set<E> seen;
    for (const auto value : cases) {
        // insert reports false for a value already in the set, so a case listed twice fails here.
        EXPECT_TRUE(seen.insert(value).second);
        // The lookup returns an optional, and an empty one compares unequal to the case, so a
        // missing word fails too.
        EXPECT_EQ(fromRawValue<E>(rawValue(value)), value) << rawValue(value);
        EXPECT_EQ(std::hash<E>{}(value), std::hash<std::string_view>{}(rawValue(value)));
    }
}

TEST(TelemetryVocabulary, CasesAndRawValuesInTableOrder) {
    // Renaming, moving, adding or dropping a word breaks these comparisons. The literals must
    // therefore change together with the tables.
    EXPECT_EQ(rawValuesOf(allTurnOutcomes),
              (std::vector<std::string>{"completed", "stopped_by_user", "failed", "max_turns", "max_tokens",
                                        "time_limit", "token_budget"}));
    EXPECT_EQ(rawValuesOf(allTurnErrorClasses),
              (std::vector<std::string>{"authentication", "permission_denied", "rate_limit", "quota_exceeded",
                                        "request_failed", "invalid_response", "network", "api_error",
                                        "stream_incomplete", "other"}));
    EXPECT_EQ(rawValuesOf(allToolCallOutcomes),
              (std::vector<std::string>{"success", "failure", "cancelled", "interrupted", "held"}));
    EXPECT_EQ(rawValuesOf(allCompactionMethods), (std::vector<std::string>{"prune", "summarize", "crop"}));
    EXPECT_EQ(rawValuesOf(allCardAnswers), (std::vector<std::string>{"confirmed", "declined", "replaced", "stopped"}));
    EXPECT_EQ(rawValuesOf(allCleanResults),
              (std::vector<std::string>{"cleaned", "partly_cleaned", "not_cleaned", "failed", "stopped"}));
    EXPECT_EQ(rawValuesOf(allCleanModules), (std::vector<std::string>{"junk_cleanup", "applications", "heap_view",
                                                                      "performance", "span_view", "other"}));
    // Index 3 holds the word "max_turns", while its enumerator is stepLimit: word and enumerator
    // name can differ.
    EXPECT_EQ(allTurnOutcomes[3], TurnOutcome::stepLimit);
    EXPECT_EQ(allCleanModules.back(), CleanModule::other);

    expectRoundTripsAndDistinctCases(allTurnOutcomes);
    expectRoundTripsAndDistinctCases(allTurnErrorClasses);
    expectRoundTripsAndDistinctCases(allToolCallOutcomes);
    expectRoundTripsAndDistinctCases(allCompactionMethods);
    expectRoundTripsAndDistinctCases(allCardAnswers);
    expectRoundTripsAndDistinctCases(allCleanResults);
    expectRoundTripsAndDistinctCases(allCleanModules);
}

TEST(TelemetryVocabulary, RawValueLookupIsExact) {
    EXPECT_EQ(fromRawValue<TurnOutcome>("max_turns"), TurnOutcome::stepLimit);
    EXPECT_EQ(fromRawValue<TurnOutcome>("max_tokens"), TurnOutcome::tokenLimit);
    // Neither a snake-case form of the enumerator name nor the name itself is a raw value;
    // "max_turns" is the one that finds stepLimit.
    EXPECT_EQ(fromRawValue<TurnOutcome>("step_limit"), std::nullopt);
    EXPECT_EQ(fromRawValue<TurnOutcome>("stepLimit"), std::nullopt);
    EXPECT_EQ(fromRawValue<TurnErrorClass>("permission_denied"), TurnErrorClass::permissionDenied);
    EXPECT_EQ(fromRawValue<TurnErrorClass>("Network"), std::nullopt);
    EXPECT_EQ(fromRawValue<CleanResult>("partlyCleaned"), std::nullopt);
    // The lookup does not trim, so one leading space is enough to miss.
    EXPECT_EQ(fromRawValue<CardAnswer>(" confirmed"), std::nullopt);
    EXPECT_EQ(fromRawValue<CompactionMethod>(""), std::nullopt);
}

TEST(TelemetryVocabulary, CleanModuleFromCardModuleWord) {
    struct Case {
        std::optional<std::string_view> word;
        CleanModule expected;
    };
    // Card words are in camel case, unlike the raw values: "heapView" is found, but the raw value
    // "heap_view" gives other. An absent word, an empty one and an unknown one share that
    // fallback, so the caller gets a module in these cases too.
    const Case cases[] = {
        {"junkCleanup", CleanModule::junkCleanup},
        {"applications", CleanModule::applications},
        {"heapView", CleanModule::heapView},
        {"performance", CleanModule::performance},
        {"spanView", CleanModule::spanView},
        {std::nullopt, CleanModule::other},
        {"JunkCleanup", CleanModule::other},
        {"junk_cleanup", CleanModule::other},
        {"heap_view", CleanModule::other},
        {"", CleanModule::other},
        {"other", CleanModule::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanModule(c.word), c.expected) << c.word.value_or("(none)");
    }
}

} // namespace
