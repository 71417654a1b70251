#include <Platform/NetLink/NetLinkService.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/HTTP/URLError.hpp>

namespace Platform::NetLink {

void URLSessionNetLinkService::defaultValidator(const NetLinkResponse& response) {
    const std::int64_t status = response.statusCode.value_or(0);
    if (status < 200 || status > 299) {
        throw NetLinkServiceError(status, response.body.empty() ? std::nullopt : std::optional(response.body));
    }
}

URLSessionNetLinkService::URLSessionNetLinkService(Platform::HTTP::URLSessionConfiguration configuration,
                                                   Validator validate)
    : session_(std::move(configuration)), validate_(std::move(validate)) {}

NetLinkResponse URLSessionNetLinkService::data(const NetLinkRequest& request, const RequestConfigurator& config) {
    Platform::HTTP::URLRequest outgoing;
    outgoing.url = request.url;
    outgoing.method = request.method == NetLinkRequest::Method::post ? "POST" : "GET";
    outgoing.setValue("application/json", "Accept");
    if (request.body) {
        outgoing.body = *request.body;
        outgoing.setValue("application/json", "Content-Type");
    } else if (request.method == NetLinkRequest::Method::post) {
        outgoing.body = std::string(); // an empty POST still states its length
    }
    if (config) {
        config(outgoing);
    }
    NetLinkResponse response;
    try {
        auto answer = session_.bytes(outgoing);
        response.statusCode = answer.response.statusCode;
        while (auto chunk = answer.body.next()) {
            response.body += *chunk;
        }
    } catch (const Platform::Concurrency::CancellationError&) {
        throw Platform::HTTP::URLError(Platform::HTTP::URLError::Code::cancelled);
    }
    validate_(response);
    return response;
}

} // namespace Platform::NetLink
