#pragma once

#include <Platform/Core/Error.hpp>

#include <exception>
#include <optional>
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
        /// The response body could not be stored; the underlying error says why.
        cannotWriteToFile,
        /// A body arrived but could not be decoded into what the caller asked for.
        cannotDecodeContentData,
    };

    /// A proxy that would not carry the request: its address without credentials, and the status it answered.
    struct ProxyRefusal {
        std::string proxy;
        int status = 0;
        friend bool operator==(const ProxyRefusal&, const ProxyRefusal&) = default;
    };

    explicit URLError(Code code, std::string detail = {}, std::exception_ptr underlying = nullptr)
        : code_(code), detail_(std::move(detail)), underlying_(std::move(underlying)) {}

    /// The proxy's refusal is a failure to reach the host (`cannotConnectToHost`) whose detail names the proxy and
    /// the status.
    [[nodiscard]] static URLError proxyRefused(ProxyRefusal refusal);

    [[nodiscard]] Code code() const { return code_; }
    /// The transfer library's message, when it gave one.
    [[nodiscard]] const std::string& detail() const { return detail_; }
    /// The error that caused this one, when there is one (the failed write of `cannotWriteToFile`).
    [[nodiscard]] const std::exception_ptr& underlying() const { return underlying_; }
    /// Set when a proxy refused to carry the request.
    [[nodiscard]] const std::optional<ProxyRefusal>& proxyRefusal() const { return proxyRefusal_; }
    /// A sentence naming the kind, followed by the detail in parentheses when there is one.
    [[nodiscard]] std::string description() const override;

private:
    Code code_;
    std::string detail_;
    std::exception_ptr underlying_;
    std::optional<ProxyRefusal> proxyRefusal_;
};

} // namespace Platform::HTTP
