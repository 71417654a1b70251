#pragma once

#include <RuvoHarness/Model/APIClientError.hpp>
#include <RuvoHarness/Model/APIHTTPFailure.hpp>
#include <RuvoHarness/Model/TurnSealBlock.hpp>

#include <string>
#include <variant>

namespace RuvoHarness {

/// A failed provider call. The seven message cases carry the provider's or the client's message, which is also
/// their seal detail; `unhandledResponse` carries the whole HTTP answer and seals as `apiError`.
class APIError final : public APIClientError {
public:
    /// The cases in declaration order.
    enum class Case {
        authentication,
        permissionDenied,
        rateLimit,
        quotaExceeded,
        requestFailed,
        invalidResponse,
        network,
        unhandledResponse,
    };

    [[nodiscard]] static APIError authentication(std::string message);
    [[nodiscard]] static APIError permissionDenied(std::string message);
    [[nodiscard]] static APIError rateLimit(std::string message);
    [[nodiscard]] static APIError quotaExceeded(std::string message);
    [[nodiscard]] static APIError requestFailed(std::string message);
    [[nodiscard]] static APIError invalidResponse(std::string message);
    [[nodiscard]] static APIError network(std::string message);
    [[nodiscard]] static APIError unhandledResponse(APIHTTPFailure failure);

    [[nodiscard]] Case kind() const { return case_; }
    /// The message of a message case; null for `unhandledResponse`.
    [[nodiscard]] const std::string* message() const { return std::get_if<std::string>(&payload_); }
    /// The HTTP answer of `unhandledResponse`; null otherwise.
    [[nodiscard]] const APIHTTPFailure* failure() const { return std::get_if<APIHTTPFailure>(&payload_); }

    /// A fixed prefix and the message ("Rate limited: …"), or "Unhandled response: HTTP <status>: <body>".
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] TurnSealBlock::FailureKind sealKind() const override;
    /// The bare message, without the prefix; the description for `unhandledResponse`.
    [[nodiscard]] std::string sealDetail() const override;

    friend bool operator==(const APIError& a, const APIError& b) {
        return a.case_ == b.case_ && a.payload_ == b.payload_;
    }

private:
    APIError(Case kind, std::variant<std::string, APIHTTPFailure> payload)
        : case_(kind), payload_(std::move(payload)) {}

    Case case_;
    std::variant<std::string, APIHTTPFailure> payload_;
};

} // namespace RuvoHarness
