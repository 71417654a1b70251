#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <RuvoHarness/Model/JSONValue.hpp>

#include <cstddef>
#include <string>

namespace RuvoHarness {

/// One tool call the model asked for.
struct ToolUseBlock {
    /// The call's identifier as the model's provider gave it.
    std::string id;
    /// The argument object of the call.
    JSONValue::Object input;
    std::string name;

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static ToolUseBlock decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const ToolUseBlock&, const ToolUseBlock&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::ToolUseBlock> {
    std::size_t operator()(const RuvoHarness::ToolUseBlock& block) const noexcept;
};
