#pragma once

#include <RuvoHarnessGateway/AnthropicAPIErrorMapper.hpp>

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/HTTP/URLError.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoModule {

/// The gateway's reading of a refused request's body.
struct GatewayErrorDetails {
    /// The top-level "code" when it is text.
    std::optional<std::string> code;
    /// The text "constraints" of every member of the top-level "errors", in order; a member whose constraints are
    /// not all text adds none.
    std::vector<std::string> constraints;
    /// "error"."type" when it is text.
    std::optional<std::string> anthropicType;
    /// The body's length in UTF-8 bytes.
    std::int64_t bytes = 0;

    /// Never fails: a body that is not a JSON object leaves everything but `bytes` empty.
    [[nodiscard]] static GatewayErrorDetails read(std::string_view body);
    /// Whether the refusal is the gateway's lack of AI credits (exact, case-sensitive).
    [[nodiscard]] bool namesInsufficientCredits() const;

    friend bool operator==(const GatewayErrorDetails&, const GatewayErrorDetails&) = default;
};

/// Maps the gateway's refusals: a 402 for lack of credits is a terminal quota failure carrying the body; everything
/// else is the Anthropic mapping's. Every refusal is logged as one warning line of its status and details, never
/// the body itself. Immutable; callable from any thread.
class GatewayErrorMapper final : public RuvoHarness::APIErrorMapping {
public:
    /// On the root logger's "Gateway" sub-logger, which has no destinations of its own.
    GatewayErrorMapper();
    explicit GatewayErrorMapper(RuvoLoggingCore::Logger logger) : logger_(std::move(logger)) {}

    [[nodiscard]] RuvoHarness::APIErrorClassification
    classify(const RuvoHarness::APIHTTPFailure& failure) const override;

    /// "gateway refused the request: HTTP <status> code=<code|-> constraints=[a,b] anthropic=<type|-> bytes=<n>".
    /// The texts come from the server, so backslashes and control characters in them are escaped ("\\", "\n",
    /// "\r", "\t", else "\u" and four hexadecimal digits) and the line stays one line.
    [[nodiscard]] static std::string logLine(int status, const GatewayErrorDetails& details);

    /// Logs a proxy's refusal to carry a gateway request as one warning line; no other loading failure is logged.
    void noteLoadingFailure(const Platform::HTTP::URLError& error) const;
    /// "gateway not reached: proxy <scheme://host[:port]> refused the request: HTTP <status>"; the proxy is named
    /// without its credentials.
    [[nodiscard]] static std::string proxyLogLine(const Platform::HTTP::URLError::ProxyRefusal& refusal);

    [[nodiscard]] const RuvoLoggingCore::Logger& logger() const { return logger_; }

private:
    const RuvoHarnessGateway::AnthropicAPIErrorMapper anthropic_;
    const RuvoLoggingCore::Logger logger_;
};

} // namespace RuvoModule
