#pragma once

#include <RuvoHarnessGateway/APIAuthenticator.hpp>
#include <RuvoHarnessGateway/APIProviderAdapter.hpp>
#include <RuvoHarnessGateway/HTTPClientConfiguration.hpp>
#include <RuvoHarnessGateway/SSETransport.hpp>

#include <RuvoHarness/Model/APIClient.hpp>
#include <RuvoHarness/Model/APIErrorMapping.hpp>

#include <Platform/Concurrency/Clock.hpp>

#include <memory>

namespace RuvoHarnessGateway {

/// The provider client: runs one request as a series of attempts (build, open, decode, forward), renewing
/// credentials once and stripping replayed reasoning once as immediate repeats, and retrying classified failures
/// after the policy's back-off, announced as `retry` events. The call is traced as "api.stream_message" under the
/// caller's current span, each attempt as "api.stream_attempt" under it. Serves concurrent calls; keeps nothing
/// between them.
///
/// Credentials travel only over https, or over http to a loopback host (tests, local proxies): a call to any other
/// base URL fails before its first attempt. The credential a call sent is replaced by "[redacted]" wherever a
/// provider's answer echoes it, before the text reaches an error, an event or a span.
class StreamingAPIClient final : public RuvoHarness::APIClient {
public:
    /// Without a transport, one over a session of the standard settings (60 s idle, 600 s in all). The clock
    /// times the back-off (the continuous clock by default).
    StreamingAPIClient(HTTPClientConfiguration configuration, std::shared_ptr<const APIProviderAdapter> adapter,
                       std::shared_ptr<APIAuthenticator> authentication, std::shared_ptr<SSETransport> transport,
                       std::shared_ptr<const RuvoHarness::APIErrorMapping> errorMapping,
                       std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);

    /// Returns at once; the work runs in a task of its own feeding an unbounded buffer, cancelled when the stream
    /// ends for any reason. Once the caller reads and an attempt is open, the task hands the reading over: the
    /// caller takes what the buffer holds, then each further event is decoded on its own thread as it asks, so the
    /// events of a long reply never pass between threads (a later attempt and its back-off run in a task again).
    /// A cancelled call ends the stream without an error.
    [[nodiscard]] Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent>
    streamMessage(RuvoHarness::APIMessageRequest request) override;

    struct Collaborators;

private:
    std::shared_ptr<const Collaborators> collaborators_;
};

} // namespace RuvoHarnessGateway
