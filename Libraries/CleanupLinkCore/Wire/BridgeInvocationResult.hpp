#pragma once

#include <RSkillContractCore/JSONValue.hpp>

#include <Platform/Foundation/FieldTable.hpp>

#include <optional>
#include <string>

namespace CleanupLinkCore {

/// What a capability call answered: the text for the agent, the structured document and whether it failed.
/// JSON: {"is_error", "structured", "text"}, all required on reading.
struct BridgeInvocationResult {
    std::string text;
    RSkillContractCore::JSONValue structured;
    bool isError = false;

    BridgeInvocationResult() = default;
    BridgeInvocationResult(std::string text, RSkillContractCore::JSONValue structured, bool isError)
        : text(std::move(text)), structured(std::move(structured)), isError(isError) {}

    /// A failed call: `text` (the message when none is given), `structured` exactly {"code", "message"}, `isError`
    /// true. Neither string is checked or shortened.
    [[nodiscard]] static BridgeInvocationResult failure(std::string code, std::string message,
                                                        std::optional<std::string> text = std::nullopt);

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("text", &BridgeInvocationResult::text),
                                               field("structured", &BridgeInvocationResult::structured),
                                               field("is_error", &BridgeInvocationResult::isError));
    }();
    friend bool operator==(const BridgeInvocationResult& a, const BridgeInvocationResult& b) {
        return fields.equal(a, b);
    }
};

} // namespace CleanupLinkCore

template <>
struct std::hash<CleanupLinkCore::BridgeInvocationResult>
    : Platform::Foundation::FieldTableHash<CleanupLinkCore::BridgeInvocationResult> {};
