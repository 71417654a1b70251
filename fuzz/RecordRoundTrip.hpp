#pragma once

#include "FuzzCheck.hpp"

#include <Platform/Foundation/JSONCoding.hpp>

#include <functional>
#include <optional>
#include <string>

namespace RuvoFuzz {

/// A decoding error as the comparison of two readings sees it.
inline std::string described(const Platform::Foundation::DecodingError& error) {
    return std::to_string(static_cast<int>(error.kind())) + " " + error.codingPathText() + " " + error.typeName() +
           ": " + error.debugDescription();
}

/// Reads `root`, the tree of `input`, as a `T` with each date form the records are stored in; reading `input` in
/// place must give the same record or the same error. Whatever reads must write, and what it writes must read back
/// as an equal record with an equal hash and write the same text again. Only `DecodingError` may stop the first
/// read.
template <typename T> void expectRoundTrip(const Platform::Foundation::JSONValue& root, std::string_view input) {
    using namespace Platform::Foundation;
    for (const auto strategy : {DateCodingStrategy::secondsSinceReferenceDate, DateCodingStrategy::iso8601}) {
        const JSONDecoder decoder({.dateCodingStrategy = strategy});
        const JSONEncoder encoder({.sortedKeys = true, .dateCodingStrategy = strategy});
        std::optional<T> value;
        std::string failure;
        try {
            value.emplace(decoder.decodeFromValue<T>(root));
        } catch (const DecodingError& error) {
            failure = described(error);
        }
        std::optional<T> inPlace;
        std::string inPlaceFailure;
        try {
            inPlace.emplace(decoder.decode<T>(input));
        } catch (const DecodingError& error) {
            inPlaceFailure = described(error);
        }
        RUVO_FUZZ_CHECK(value.has_value() == inPlace.has_value());
        if (!value) {
            RUVO_FUZZ_CHECK(inPlaceFailure == failure);
            continue;
        }
        RUVO_FUZZ_CHECK(*inPlace == *value);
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
    (expectRoundTrip<Records>(root, input), ...);
    return 0;
}

} // namespace RuvoFuzz
