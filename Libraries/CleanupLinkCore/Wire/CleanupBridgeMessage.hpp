#pragma once

#include <CleanupLinkCore/Wire/BridgeInvocationResult.hpp>
#include <CleanupLinkCore/Wire/BridgeQuestion.hpp>
#include <CleanupLinkCore/Wire/CleanupBridgeCall.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace CleanupLinkCore {

/// One message of the skill bridge, in either direction. JSON: one compact object, keys sorted, whose `type` names
/// the case beside the case's own members; members a case does not read are ignored.
class CleanupBridgeMessage {
public:
    /// The bridge contract this build speaks.
    static constexpr std::int64_t contract = 4;

    struct Hello {
        std::int64_t contract = CleanupBridgeMessage::contract;
        friend bool operator==(const Hello&, const Hello&) = default;
    };
    struct Request {
        Platform::Foundation::UUID id;
        CleanupBridgeCall call;
        friend bool operator==(const Request&, const Request&) = default;
    };
    /// `fraction` from 0 to 1; `stage` absent when the capability names none.
    struct Progress {
        Platform::Foundation::UUID id;
        double fraction = 0;
        std::optional<std::string> stage;
        friend bool operator==(const Progress&, const Progress&) = default;
    };
    struct InvocationResult {
        Platform::Foundation::UUID id;
        BridgeInvocationResult result;
        friend bool operator==(const InvocationResult&, const InvocationResult&) = default;
    };
    struct Question {
        Platform::Foundation::UUID id;
        BridgeQuestion question;
        friend bool operator==(const Question&, const Question&) = default;
    };
    struct Answer {
        Platform::Foundation::UUID id;
        bool accepted = false;
        friend bool operator==(const Answer&, const Answer&) = default;
    };

    /// The `type` values, in the order the discriminator set lists them (not the order of the cases).
    enum class Kind { hello, request, progress, question, answer, invocationResult };
    using Value = std::variant<Hello, Request, Progress, InvocationResult, Question, Answer>;

    // NOLINTBEGIN(google-explicit-constructor)
    CleanupBridgeMessage(Hello value) : value_(value) {}
    CleanupBridgeMessage(Request value) : value_(std::move(value)) {}
    CleanupBridgeMessage(Progress value) : value_(std::move(value)) {}
    CleanupBridgeMessage(InvocationResult value) : value_(std::move(value)) {}
    CleanupBridgeMessage(Question value) : value_(std::move(value)) {}
    CleanupBridgeMessage(Answer value) : value_(value) {}
    // NOLINTEND(google-explicit-constructor)

    [[nodiscard]] const Value& value() const noexcept { return value_; }
    [[nodiscard]] Kind kind() const noexcept;
    /// The case's payload, or nullptr for another case.
    template <typename Case> [[nodiscard]] const Case* as() const noexcept { return std::get_if<Case>(&value_); }
    template <typename Case> [[nodiscard]] Case* as() noexcept { return std::get_if<Case>(&value_); }

    /// The payload bytes. Throws `EncodingError` for a number that is not finite (in `structured`, `arguments` or
    /// `fraction`) and for text that is not UTF-8.
    [[nodiscard]] std::string encode() const&;
    /// As the other, the message's document moved into the encoding instead of copied; the message keeps a null in
    /// its place.
    [[nodiscard]] std::string encode() &&;
    /// Reads one payload. Throws `DecodingError`: not JSON (an empty payload too), not an object, an unknown
    /// `type` ("Unknown message type `…`" at the `type` key), a missing member, a wrong kind, an `id` that is not a
    /// UUID.
    [[nodiscard]] static CleanupBridgeMessage decode(std::string_view payload);

    friend bool operator==(const CleanupBridgeMessage&, const CleanupBridgeMessage&) = default;
    [[nodiscard]] std::size_t hash() const;

    void encode(Platform::Foundation::Encoder& encoder) const;
    static CleanupBridgeMessage decode(const Platform::Foundation::Decoder& decoder);

private:
    Value value_;
};

constexpr auto rawValues(CleanupBridgeMessage::Kind) {
    using Kind = CleanupBridgeMessage::Kind;
    return std::to_array<std::pair<Kind, std::string_view>>({
        {Kind::hello, "hello"},
        {Kind::request, "request"},
        {Kind::progress, "progress"},
        {Kind::question, "question"},
        {Kind::answer, "answer"},
        {Kind::invocationResult, "invocation_result"},
    });
}

} // namespace CleanupLinkCore

template <> struct std::hash<CleanupLinkCore::CleanupBridgeMessage> {
    std::size_t operator()(const CleanupLinkCore::CleanupBridgeMessage& value) const { return value.hash(); }
};
