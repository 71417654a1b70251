#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace RuvoHarnessGateway {

/// An Anthropic error body: {"error": {"type"?: text, "message": text}}.
struct AnthropicErrorEnvelope {
    struct Detail {
        std::optional<std::string> type;
        std::string message;
    };
    Detail error;

    /// None when the body is not JSON of this shape (a required key missing, or a value of another type).
    [[nodiscard]] static std::optional<AnthropicErrorEnvelope> read(std::string_view body);
};

/// An OpenAI error body: {"error": {"message": text, "type"?, "code"?, "param"?: text}}.
struct OpenAIErrorEnvelope {
    struct Detail {
        std::string message;
        std::optional<std::string> type;
        std::optional<std::string> code;
        std::optional<std::string> param;
    };
    Detail error;

    [[nodiscard]] static std::optional<OpenAIErrorEnvelope> read(std::string_view body);
};

} // namespace RuvoHarnessGateway
