#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <cstddef>
#include <string>

namespace RuvoHarness {

/// The model identifier a provider wire sends, exactly as configured; written as a bare JSON string.
struct WireModelID {
    std::string rawValue;

    WireModelID(std::string rawValue) : rawValue(std::move(rawValue)) {}
    WireModelID(const char* rawValue) : rawValue(rawValue) {}

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static WireModelID decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const WireModelID&, const WireModelID&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::WireModelID> {
    std::size_t operator()(const RuvoHarness::WireModelID& id) const noexcept {
        return std::hash<std::string>{}(id.rawValue);
    }
};
