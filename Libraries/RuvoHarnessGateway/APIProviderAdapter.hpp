#pragma once

#include <RuvoHarnessGateway/APICredentials.hpp>
#include <RuvoHarnessGateway/Streaming/SSEStream.hpp>

#include <RuvoHarness/Model/APIHTTPFailure.hpp>
#include <RuvoHarness/Model/APIMessageRequest.hpp>
#include <RuvoHarness/Model/APIStreamEvent.hpp>
#include <RuvoHarness/Model/Model.hpp>

#include <Platform/Concurrency/AsyncThrowingStream.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/HTTP/URLRequest.hpp>

#include <string>

namespace RuvoHarnessGateway {

/// The wire format of one provider. Shared by concurrent requests.
class APIProviderAdapter {
public:
    virtual ~APIProviderAdapter() = default;

    /// The "gen_ai.system" of this wire.
    [[nodiscard]] virtual std::string telemetrySystemName() const = 0;
    /// Recorded as "api.endpoint_path" when not empty.
    [[nodiscard]] virtual std::string telemetryEndpointPath() const { return {}; }
    /// The complete HTTP request, credentials applied. May throw.
    [[nodiscard]] virtual Platform::HTTP::URLRequest buildRequest(const RuvoHarness::APIMessageRequest& request,
                                                                  const Platform::Foundation::URL& baseURL,
                                                                  const APICredentials& credentials) const = 0;
    /// The harness events of a wire stream; may end with the adapter's error. Ending early without an error makes
    /// the attempt a success.
    [[nodiscard]] virtual Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent>
    decode(SSEStream stream, const RuvoHarness::Model& model) const = 0;
    /// True when the provider refused replayed reasoning, so one more attempt without it is worth making.
    [[nodiscard]] virtual bool isReasoningReplayRejection(const RuvoHarness::APIHTTPFailure&) const { return false; }
};

} // namespace RuvoHarnessGateway
