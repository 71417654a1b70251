#pragma once

#include "FuzzCheck.hpp"

#include <Platform/Foundation/JSONCoding.hpp>

#include <functional>
#include <optional>
#include <string>

namespace RuvoFuzz {

/// Reads `root` as a `T` with each date form the records are stored in; whatever reads must write, and what it writes
/// must read back as an equal record with an equal hash and write the same text again. Only `DecodingError` may
/// stop the first read.
template <typename T> void expectRoundTrip(const Platform::Foundation::JSONValue& root) {
    using namespace Platform::Foundation;
    for (const auto strategy : {DateCodingStrategy::secondsSinceReferenceDate, DateCodingStrategy::iso8601}) {
        const JSONDecoder decoder({.dateCodingStrategy = strategy});
        const JSONEncoder encoder({.sortedKeys = true, .dateCodingStrategy = strategy});
        std::optional<T> value;
        try {
            value.emplace(decoder.decodeFromValue<T>(root));
        } catch (const DecodingError&) {
            continue;
        }
        const std::string written = encoder.encode(*value);
        const T reread = decoder.decode<T>(written);
        RUVO_FUZZ_CHECK(reread == *value);
        if constexpr (requires { std::hash<T>{}(reread); }) {
            RUVO_FUZZ_CHECK(std::hash<T>{}(reread) == std::hash<T>{}(*value));
        }
        RUVO_FUZZ_CHECK(encoder.encode(reread) == written);
    }
}

/// Reads the input as JSON once and round-trips it as every one of `Records`.
template <typename... Records> int expectRoundTrips(std::string_view input) {
    Platform::Foundation::JSONValue root;
    try {
        root = Platform::Foundation::JSONReader::read(input);
    } catch (const Platform::Foundation::DecodingError&) {
        return 0;
    }
    (expectRoundTrip<Records>(root), ...);
    return 0;
}

} // namespace RuvoFuzz
