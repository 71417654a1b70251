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

    friend bool operator==(const SessionMetadata& a, const SessionMetadata& b);

    void encode(Platform::Foundation::Encoder& encoder) const;
    static SessionMetadata decode(const Platform::Foundation::Decoder& decoder);
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::SessionMetadata> {
    std::size_t operator()(const RuvoDomain::SessionMetadata& metadata) const {
        return Platform::Foundation::hashValues(metadata.systemPrompt, metadata.usage, metadata.model, metadata.cwd,
                                                metadata.updatedAt);
    }
};
