#pragma once

#include "ResultDocumentFixtures.hpp"

#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Golden files paired with the values they hold: what a value writes, and how a text reads back.
namespace GoldenCases {

namespace R = AgentAbilitiesCore::ResultSchemaV2;

template <typename T> std::string encoded(const T& value) {
    return R::encoder().encode(value);
}

template <typename T> T decoded(std::string_view text) {
    return R::decoder().decode<T>(std::string(text));
}

/// Reads `text` as T (through the typed decode for a document) and compares it with `expected`.
template <typename T> bool readsAs(std::string_view text, const T& expected) {
    if constexpr (R::Root<T>) {
        return R::decode<T>(text) == expected;
    } else {
        return decoded<T>(text) == expected;
    }
}

struct GoldenCase {
    std::string file;
    std::function<std::string()> encode;
    /// Reads a text and compares it with the value; throws what the read throws.
    std::function<bool(std::string_view)> readsBack;
    std::function<std::size_t(std::string_view)> hashOfRead;
    std::size_t hash;
};

template <typename T> GoldenCase goldenCase(std::string file, T value) {
    return {std::move(file), [value] { return encoded(value); },
            [value](std::string_view t) { return readsAs(t, value); },
            [](std::string_view t) { return std::hash<T>{}(decoded<T>(t)); }, std::hash<T>{}(value)};
}

inline const GoldenCase& find(const std::vector<GoldenCase>& cases, std::string_view file) {
    const auto found = std::find_if(cases.begin(), cases.end(), [&](const auto& c) { return c.file == file; });
    if (found == cases.end()) {
        throw std::invalid_argument("no golden case " + std::string(file));
    }
    return *found;
}

} // namespace GoldenCases
