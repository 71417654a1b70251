#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace AgentAbilitiesCore::Testing {

/// Texts in the order a vocabulary gives them.
using Strings = std::vector<std::string>;

/// The raw values of `cases` (a list of cases, or a raw-value table of case and text pairs), in order.
template <typename Range> std::vector<std::string> rawValuesOf(const Range& cases) {
    std::vector<std::string> texts;
    for (const auto& entry : cases) {
        if constexpr (requires { entry.second; }) {
            texts.emplace_back(entry.second);
        } else {
            texts.emplace_back(Platform::Foundation::rawValue(entry));
        }
    }
    return texts;
}

/// Every case listed once, found again by its raw value and hashed by its raw text; the list holds every case of
/// the raw-value table.
template <typename Range> void expectRoundTripsAndDistinctCases(const Range& cases) {
    using E = std::decay_t<decltype(*std::begin(cases))>;
    EXPECT_EQ(std::size(cases), rawValues(E{}).size());
    std::set<E> seen;
    for (const auto value : cases) {
        const auto text = Platform::Foundation::rawValue(value);
        EXPECT_TRUE(seen.insert(value).second) << text;
        EXPECT_EQ(Platform::Foundation::fromRawValue<E>(text), value) << text;
        EXPECT_EQ(std::hash<E>{}(value), std::hash<std::string_view>{}(text)) << text;
    }
}

} // namespace AgentAbilitiesCore::Testing
