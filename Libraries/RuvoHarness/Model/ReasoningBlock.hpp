#pragma once

#include <Platform/Foundation/FieldTable.hpp>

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

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("text", &ReasoningBlock::text),
                                               field("wireFormat", &ReasoningBlock::wireFormat),
                                               field("raw", &ReasoningBlock::raw).omittedWhenAbsent());
    }();
    template <std::same_as<ReasoningBlock> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoHarness

template <>
struct std::hash<RuvoHarness::ReasoningBlock> : Platform::Foundation::FieldTableHash<RuvoHarness::ReasoningBlock> {};
