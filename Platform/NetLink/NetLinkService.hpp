#pragma once

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/HTTP/URLRequest.hpp>
#include <Platform/HTTP/URLSession.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::NetLink {

/// One request of the request service: URL, method and an already encoded JSON body.
struct NetLinkRequest {
    enum class Method { get, post };
    std::string url;
    Method method = Method::get;
    std::optional<std::string> body;
};

/// An answer the validator let through.
struct NetLinkResponse {
    std::optional<std::int64_t> statusCode;
    std::string body;
};

/// A status the validator refused, with the answer's body.
class NetLinkServiceError final : public Platform::Core::Error {
public:
    NetLinkServiceError(std::int64_t statusCode, std::optional<std::string> body)
        : statusCode_(statusCode), body_(std::move(body)) {}
    [[nodiscard]] std::int64_t statusCode() const { return statusCode_; }
    [[nodiscard]] const std::optional<std::string>& body() const { return body_; }
    [[nodiscard]] std::string description() const override {
        return "NetLinkServiceError(statusCode: " + std::to_string(statusCode_) + ")";
    }

private:
    std::int64_t statusCode_;
    std::optional<std::string> body_;
};

/// Sets header fields on the outgoing request.
using RequestConfigurator = std::function<void(Platform::HTTP::URLRequest&)>;

/// Gets each chunk of a response body as it arrives, in order.
using DataReceiver = std::function<void(std::string_view chunk)>;

/// The request service: sends a request and answers the validated response. Throws `URLError` for a transport
/// failure (code `cancelled` when the calling task is cancelled) and `NetLinkServiceError` for a refused status.
class NetLinkServiceType {
public:
    virtual ~NetLinkServiceType() = default;
    /// `config`, when set, is applied to the outgoing request; `onDidReceiveData`, when set, is called with each body
    /// chunk before the whole response is answered.
    [[nodiscard]] virtual NetLinkResponse data(const NetLinkRequest& request, const RequestConfigurator& config,
                                               const DataReceiver& onDidReceiveData) = 0;
    [[nodiscard]] NetLinkResponse data(const NetLinkRequest& request, const RequestConfigurator& config) {
        return data(request, config, {});
    }
    /// Streams the body into a new file and answers its file URL; the caller owns the file. On any failure,
    /// cancellation included, no file is left behind.
    [[nodiscard]] virtual Platform::Foundation::URL download(const NetLinkRequest& request,
                                                             const RequestConfigurator& config) = 0;
};

/// The request service over `Platform::HTTP`.
class URLSessionNetLinkService final : public NetLinkServiceType {
public:
    using Validator = std::function<void(const NetLinkResponse&)>;

    /// Lets statuses 200 to 299 through and throws `NetLinkServiceError` for the rest.
    static void defaultValidator(const NetLinkResponse& response);

    /// Downloads go into `downloadFolder`, by default the user's XDG cache folder; it is created when missing.
    explicit URLSessionNetLinkService(Platform::HTTP::URLSessionConfiguration configuration,
                                      Validator validate = defaultValidator,
                                      std::optional<std::filesystem::path> downloadFolder = std::nullopt);

    using NetLinkServiceType::data;
    [[nodiscard]] NetLinkResponse data(const NetLinkRequest& request, const RequestConfigurator& config,
                                       const DataReceiver& onDidReceiveData) override;
    /// A refused status's body is read in full for the validator and never reaches the disk; for any other status
    /// the validator sees the status alone, before the body streams.
    [[nodiscard]] Platform::Foundation::URL download(const NetLinkRequest& request,
                                                     const RequestConfigurator& config) override;

private:
    [[nodiscard]] Platform::HTTP::URLRequest outgoingRequest(const NetLinkRequest& request,
                                                             const RequestConfigurator& config) const;

    Platform::HTTP::URLSession session_;
    Validator validate_;
    std::filesystem::path downloadFolder_;
};

} // namespace Platform::NetLink
