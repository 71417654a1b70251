#pragma once

#include <RuvoHarnessGateway/SSETransport.hpp>

#include <Platform/HTTP/URLError.hpp>
#include <Platform/HTTP/URLSession.hpp>

#include <functional>
#include <memory>
#include <string_view>

namespace RuvoHarnessGateway {

/// The event-stream transport over a URL session. Opening returns once the response head has arrived; a success
/// status gives a stream whose events are framed on the reader's thread as it asks, one at a time, from the chunks
/// the transfer's own thread reads ahead; any other status an `HTTPResponseFailure` with at most 4097 bytes of the
/// error body. Ending the stream for any reason aborts the transfer.
///
/// Debug traces go to standard error when the environment holds "RUVO_DEBUG_REQUEST" (each request, never its
/// headers) or "RUVO_DEBUG_SSE" (each line and event), read once at construction.
class URLSessionSSETransport final : public SSETransport {
public:
    /// Receives each trace text whole; the default writes it to standard error in one write.
    using StandardError = std::function<void(std::string_view)>;

    explicit URLSessionSSETransport(std::shared_ptr<const Platform::HTTP::URLSession> session,
                                    StandardError standardError = {});

    [[nodiscard]] SSEStream openStream(const Platform::HTTP::URLRequest& request) override;

    /// Whether a final status opens the stream: 200 to 299 only. (The HTTP layer never hands over a 1xx head,
    /// which is always interim, so 199 is decided here and nowhere else.)
    [[nodiscard]] static bool opensStream(int status) { return status >= 200 && status <= 299; }

    /// Request (idle) time-out as given, 600 s for the whole transfer, waiting for connectivity on.
    [[nodiscard]] static Platform::HTTP::URLSessionConfiguration ruvoDefaultConfiguration(double requestTimeout);
    [[nodiscard]] static std::shared_ptr<Platform::HTTP::URLSession> ruvoDefaultSession(double requestTimeout);

private:
    std::shared_ptr<const Platform::HTTP::URLSession> session_;
    std::function<void(std::string_view)> sseLogger_;
    std::function<void(const Platform::HTTP::URLRequest&)> requestLogger_;
};

/// The URL-loading failures worth retrying: time-outs, lost or missing connections, failed name lookups, hosts
/// not found or not reachable, unavailable resources and failed secure connections; never a cancellation.
[[nodiscard]] bool isTransientNetworkFailure(const Platform::HTTP::URLError& error);

} // namespace RuvoHarnessGateway
