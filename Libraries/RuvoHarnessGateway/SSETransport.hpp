#pragma once

#include <RuvoHarnessGateway/Streaming/SSEStream.hpp>

#include <Platform/HTTP/URLRequest.hpp>

namespace RuvoHarnessGateway {

/// Opens server-sent-event streams. An HTTP error status is thrown as `HTTPResponseFailure`, a failure of URL
/// loading as `Platform::HTTP::URLError` (before or while the events are read); other errors pass unchanged.
class SSETransport {
public:
    virtual ~SSETransport() = default;

    [[nodiscard]] virtual SSEStream openStream(const Platform::HTTP::URLRequest& request) = 0;
};

} // namespace RuvoHarnessGateway
