#pragma once

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace RuvoDomain {

/// Facts about a chat's harness session as a whole.
///
/// JSON: "systemPrompt" and "cwd" are left out when absent (missing or null read as absent); "usage", "model" and
/// "updatedAt" are required.
struct SessionMetadata {
    std::optional<std::string> systemPrompt;
    std::string usage;
    std::string model;
    std::optional<std::string> cwd;
    Platform::Foundation::Date updatedAt;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(
            field("systemPrompt", &SessionMetadata::systemPrompt).omittedWhenAbsent(),
            field("usage", &SessionMetadata::usage), field("model", &SessionMetadata::model),
            field("cwd", &SessionMetadata::cwd).omittedWhenAbsent(), field("updatedAt", &SessionMetadata::updatedAt));
    }();
    template <std::same_as<SessionMetadata> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoDomain

template <>
struct std::hash<RuvoDomain::SessionMetadata> : Platform::Foundation::FieldTableHash<RuvoDomain::SessionMetadata> {};
