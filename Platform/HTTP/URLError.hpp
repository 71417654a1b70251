#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

namespace Platform::HTTP {

/// A failure of URL loading, by kind; the transfer library's own message is kept as detail.
class URLError final : public Core::Error {
public:
    enum class Code {
        unknown,
        cancelled,
        badURL,
        unsupportedURL,
        timedOut,
        cannotFindHost,
        cannotConnectToHost,
        networkConnectionLost,
        dnsLookupFailed,
        notConnectedToInternet,
        resourceUnavailable,
        secureConnectionFailed,
        badServerResponse,
    };

    explicit URLError(Code code, std::string detail = {}) : code_(code), detail_(std::move(detail)) {}

    [[nodiscard]] Code code() const { return code_; }
    /// The transfer library's message, when it gave one.
    [[nodiscard]] const std::string& detail() const { return detail_; }
    /// A sentence naming the kind, followed by the detail in parentheses when there is one.
    [[nodiscard]] std::string description() const override;

private:
    Code code_;
    std::string detail_;
};

} // namespace Platform::HTTP
