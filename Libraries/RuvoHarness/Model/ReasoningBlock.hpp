#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <RuvoHarness/Model/JSONValue.hpp>

#include <cstddef>
#include <optional>
#include <string>

namespace RuvoHarness {

/// The model's reasoning as a provider returned it, kept so it can be sent back to the same provider.
struct ReasoningBlock {
    std::string text;
    /// The provider wire format that produced it: "anthropic.messages", "openai.completions" or "openai.responses".
    std::string wireFormat;
    /// The provider's own JSON for this reasoning item, exactly as received; absent when there is nothing to send back.
    std::optional<JSONValue> raw;

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static ReasoningBlock decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const ReasoningBlock&, const ReasoningBlock&) = default;
};

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::ReasoningBlock> {
    std::size_t operator()(const RuvoHarness::ReasoningBlock& block) const noexcept;
};
