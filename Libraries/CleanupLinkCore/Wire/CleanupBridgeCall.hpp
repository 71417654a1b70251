#pragma once

#include <RSkillContractCore/JSONValue.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace CleanupLinkCore {

/// What a `request` asks the worker to do. JSON: one object whose `type` names the case, beside its members.
class CleanupBridgeCall {
public:
    /// Run `capability` (its snake_case identifier) with `arguments`, passed through untouched.
    struct Invoke {
        std::string capability;
        RSkillContractCore::JSONValue arguments;
        friend bool operator==(const Invoke&, const Invoke&) = default;
    };
    /// Stop the request `id`.
    struct Cancel {
        Platform::Foundation::UUID id;
        friend bool operator==(const Cancel&, const Cancel&) = default;
    };

    enum class Kind { invoke, cancel };
    using Value = std::variant<Invoke, Cancel>;

    CleanupBridgeCall(Invoke value) : value_(std::move(value)) {} // NOLINT(google-explicit-constructor)
    CleanupBridgeCall(Cancel value) : value_(value) {}            // NOLINT(google-explicit-constructor)
    [[nodiscard]] static CleanupBridgeCall invoke(std::string capability, RSkillContractCore::JSONValue arguments) {
        return Invoke{std::move(capability), std::move(arguments)};
    }
    [[nodiscard]] static CleanupBridgeCall cancel(Platform::Foundation::UUID id) { return Cancel{id}; }

    [[nodiscard]] const Value& value() const noexcept { return value_; }
    [[nodiscard]] Kind kind() const noexcept { return static_cast<Kind>(value_.index()); }
    /// "invoke" or "cancel", the word log lines use for the call.
    [[nodiscard]] std::string_view kindWord() const noexcept;

    friend bool operator==(const CleanupBridgeCall&, const CleanupBridgeCall&) = default;
    [[nodiscard]] std::size_t hash() const;

    void encode(Platform::Foundation::Encoder& encoder) const;
    /// Fails on a `type` outside its set with "Unknown call type `…`".
    static CleanupBridgeCall decode(const Platform::Foundation::Decoder& decoder);

private:
    Value value_;
};

constexpr auto rawValues(CleanupBridgeCall::Kind) {
    return std::to_array<std::pair<CleanupBridgeCall::Kind, std::string_view>>({
        {CleanupBridgeCall::Kind::invoke, "invoke"},
        {CleanupBridgeCall::Kind::cancel, "cancel"},
    });
}

} // namespace CleanupLinkCore

template <> struct std::hash<CleanupLinkCore::CleanupBridgeCall> {
    std::size_t operator()(const CleanupLinkCore::CleanupBridgeCall& value) const { return value.hash(); }
};
