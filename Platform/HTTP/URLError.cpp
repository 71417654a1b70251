#include <Platform/HTTP/URLError.hpp>

namespace Platform::HTTP {

URLError URLError::proxyRefused(ProxyRefusal refusal) {
    URLError error(Code::cannotConnectToHost,
                   "proxy " + refusal.proxy + " refused the request: HTTP " + std::to_string(refusal.status));
    error.proxyRefusal_ = std::move(refusal);
    return error;
}

std::string URLError::description() const {
    std::string text = [this] {
        switch (code_) {
        case Code::cancelled:
            return "The request was cancelled.";
        case Code::badURL:
            return "The URL is not valid.";
        case Code::unsupportedURL:
            return "The URL's scheme is not supported.";
        case Code::timedOut:
            return "The request timed out.";
        case Code::cannotFindHost:
            return "A server with the specified hostname could not be found.";
        case Code::cannotConnectToHost:
            return "Could not connect to the server.";
        case Code::networkConnectionLost:
            return "The network connection was lost.";
        case Code::dnsLookupFailed:
            return "The host name lookup failed.";
        case Code::notConnectedToInternet:
            return "The network appears to be offline.";
        case Code::resourceUnavailable:
            return "The resource is unavailable.";
        case Code::secureConnectionFailed:
            return "A secure connection to the server could not be made.";
        case Code::badServerResponse:
            return "The server's response could not be read.";
        case Code::cannotWriteToFile:
            return "The response could not be stored.";
        case Code::cannotDecodeContentData:
            return "The response's content could not be decoded.";
        case Code::unknown:
            break;
        }
        return "The request failed.";
    }();
    if (!detail_.empty()) {
        text += " (" + detail_ + ")";
    }
    return text;
}

} // namespace Platform::HTTP
