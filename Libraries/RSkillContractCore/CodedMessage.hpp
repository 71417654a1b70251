#pragma once

#include <RSkillContractCore/ContractCode.hpp>
#include <RSkillContractCore/MessageRule.hpp>
#include <RSkillContractCore/RSkillErrorCode.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <concepts>
#include <cstddef>
#include <functional>
#include <string>

namespace RSkillContractCore {

/// A code with the text that explains it, as it crosses the bridge and reaches the agent host.
///
/// JSON: {"code": <raw value>, "message": <text>}. Decoding applies the code's rule, then the message rule; encoding
/// validates nothing. Codes compare exactly, messages as Unicode text.
template <ContractCode Code> class CodedMessage {
public:
    static constexpr std::size_t maxMessageLength = 500;

    /// Throws `RSkillContractError` when `message` is empty, longer than `maxMessageLength` characters or holds a
    /// file path.
    CodedMessage(Code code, std::string message) : code_(std::move(code)), message_(std::move(message)) {
        validateMessage(message_, "message", maxMessageLength);
    }

    /// The code with its default message, or `internal_error`'s when it has none; not checked by the message rule.
    [[nodiscard]] static CodedMessage
    standard(const RSkillErrorCode& code) requires std::same_as<Code, RSkillErrorCode> {
        auto message = code.defaultMessage();
        if (!message) {
            message = RSkillErrorCode::internalError.defaultMessage();
        }
        return CodedMessage(Unchecked{}, code, std::string(message.value_or("")));
    }

    [[nodiscard]] const Code& code() const noexcept { return code_; }
    [[nodiscard]] const std::string& message() const noexcept { return message_; }

    friend bool operator==(const CodedMessage& a, const CodedMessage& b) {
        return a.code_ == b.code_ && Platform::Foundation::Unicode::equivalent(a.message_, b.message_);
    }

    void encode(Platform::Foundation::Encoder& encoder) const {
        auto container = encoder.container();
        container.encode("code", code_);
        container.encode("message", message_);
    }

    static CodedMessage decode(const Platform::Foundation::Decoder& decoder) {
        const auto container = decoder.container();
        auto code = container.decode<Code>("code");
        auto message = container.decode<std::string>("message");
        return CodedMessage(std::move(code), std::move(message));
    }

private:
    struct Unchecked {};
    CodedMessage(Unchecked, Code code, std::string message) : code_(std::move(code)), message_(std::move(message)) {}

    Code code_;
    std::string message_;
};

} // namespace RSkillContractCore

template <RSkillContractCore::ContractCode Code> struct std::hash<RSkillContractCore::CodedMessage<Code>> {
    std::size_t operator()(const RSkillContractCore::CodedMessage<Code>& value) const {
        return Platform::Foundation::hashValues(std::hash<Code>{}(value.code()), value.message());
    }
};
