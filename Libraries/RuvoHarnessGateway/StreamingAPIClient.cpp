#include <RuvoHarnessGateway/StreamingAPIClient.hpp>

#include <RuvoHarnessGateway/HTTPResponseFailure.hpp>
#include <RuvoHarnessGateway/Streaming/URLSessionSSETransport.hpp>

#include <RuvoHarness/Model/APIError.hpp>
#include <RuvoHarness/Tracing/RHTracer.hpp>
#include <RuvoHarness/Tracing/SpanAttributes.hpp>
#include <RuvoHarness/Tracing/SpanNames.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/HTTP/URLError.hpp>

namespace RuvoHarnessGateway {

using RuvoHarness::APIError;
using RuvoHarness::APIMessageRequest;
using RuvoHarness::APIStreamEvent;
using RuvoHarness::RHTracer;
using RuvoHarness::SpanAttributes;
using RuvoHarness::SpanHandle;
using Stream = Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>;

struct StreamingAPIClient::Collaborators {
    HTTPClientConfiguration configuration;
    std::shared_ptr<const APIProviderAdapter> adapter;
    std::shared_ptr<APIAuthenticator> authentication;
    std::shared_ptr<SSETransport> transport;
    std::shared_ptr<const RuvoHarness::APIErrorMapping> errorMapping;
    std::shared_ptr<const Platform::Concurrency::Clock> clock;
};

namespace {

using Collaborators = StreamingAPIClient::Collaborators;

/// Builds, opens and decodes one attempt, forwarding its events; returns when the decoded stream ends.
void runAttempt(const Collaborators& parts, const APIMessageRequest& request, const APICredentials& credentials,
                const SpanHandle& attemptSpan, const Stream::Continuation& output) {
    Platform::HTTP::URLRequest urlRequest =
        parts.adapter->buildRequest(request, parts.configuration.baseURL, credentials);
    for (const auto& [name, value] : parts.configuration.headers) {
        urlRequest.setValue(value, name);
    }
    SSEStream opened = parts.transport->openStream(urlRequest);
    auto decoded = parts.adapter->decode(std::move(opened), request.model).makeIterator();
    while (auto event = decoded.next()) {
        Platform::Concurrency::checkCancellation();
        if (const auto* complete = event->ifMessageComplete()) {
            if (const auto messageSpan = RHTracer::currentSpan.get()) {
                messageSpan->setGenAiUsage(complete->usage);
                if (complete->stopReason) {
                    messageSpan->set(SpanAttributes::genAiResponseFinishReasons, *complete->stopReason);
                }
                messageSpan->recordInferenceOperationDetails(request.messages, &complete->message, request.systemPrompt,
                                                             request.tools);
            }
            attemptSpan.setGenAiUsage(complete->usage);
        }
        (void)output.yield(std::move(*event));
    }
}

void runAttempts(const Collaborators& parts, APIMessageRequest request, const Stream::Continuation& output) {
    const std::int64_t maxAttempts = parts.configuration.retry.maxRetries + 1;
    APICredentials credentials = parts.authentication->currentCredentials();
    bool credentialsRenewed = false;
    bool reasoningStripped = false;
    std::int64_t attemptIndex = 0;
    std::int64_t attemptNumber = 1;

    for (;;) {
        const auto attempt = RHTracer::startSpan(RuvoHarness::SpanNames::apiStreamAttempt, nullptr, std::nullopt);
        attempt->set(SpanAttributes::apiAttempt, attemptNumber);
        attempt->set(SpanAttributes::apiMaxAttempts, maxAttempts);
        if (credentialsRenewed) {
            attempt->set(SpanAttributes::apiAuthRefreshed, true);
        }
        std::exception_ptr failure;
        try {
            runAttempt(parts, request, credentials, *attempt, output);
            attempt->endOk();
            return;
        } catch (...) {
            failure = std::current_exception();
        }

        std::optional<double> serverWait;
        std::exception_ptr ifExhausted;
        try {
            std::rethrow_exception(failure);
        } catch (const HTTPResponseFailure& http) {
            const RuvoHarness::APIHTTPFailure& refused = http.failure();
            attempt->set(SpanAttributes::httpStatus, refused.status);
            if (!credentialsRenewed) {
                if (auto renewed = parts.authentication->refresh(refused, credentials)) {
                    attempt->endError(failure);
                    credentials = std::move(*renewed);
                    credentialsRenewed = true;
                    continue;
                }
            }
            if (!reasoningStripped && parts.adapter->isReasoningReplayRejection(refused)) {
                request = request.strippingReasoning();
                attempt->set(SpanAttributes::apiReasoningStrippedRetry, true);
                attempt->endError(failure);
                reasoningStripped = true;
                continue;
            }
            const RuvoHarness::APIErrorClassification verdict = parts.errorMapping->classify(refused);
            if (const auto* terminal = verdict.ifTerminal()) {
                attempt->endError(terminal->error);
                std::rethrow_exception(terminal->error);
            }
            serverWait = verdict.ifRetry()->after;
            ifExhausted = verdict.ifRetry()->ifExhausted;
        } catch (const Platform::HTTP::URLError& loading) {
            if (loading.code() == Platform::HTTP::URLError::Code::cancelled) {
                attempt->endError(failure);
                throw;
            }
            auto network = std::make_exception_ptr(APIError::network(loading.description()));
            if (!isTransientNetworkFailure(loading)) {
                attempt->endError(network);
                std::rethrow_exception(network);
            }
            ifExhausted = std::move(network);
        } catch (...) {
            attempt->endError(failure);
            throw;
        }

        attempt->endError(ifExhausted);
        const double wait = parts.configuration.retry.delay(attemptIndex, serverWait);
        if (attemptNumber >= maxAttempts) {
            std::rethrow_exception(ifExhausted);
        }
        (void)output.yield(
            APIStreamEvent::retry(Platform::Core::describe(ifExhausted), attemptNumber, maxAttempts, wait));
        parts.clock->sleepFor(Platform::Concurrency::Duration::seconds(wait));
        attemptIndex = attemptNumber;
        ++attemptNumber;
    }
}

} // namespace

StreamingAPIClient::StreamingAPIClient(HTTPClientConfiguration configuration,
                                       std::shared_ptr<const APIProviderAdapter> adapter,
                                       std::shared_ptr<APIAuthenticator> authentication,
                                       std::shared_ptr<SSETransport> transport,
                                       std::shared_ptr<const RuvoHarness::APIErrorMapping> errorMapping,
                                       std::shared_ptr<const Platform::Concurrency::Clock> clock) {
    if (!transport) {
        transport = std::make_shared<URLSessionSSETransport>(URLSessionSSETransport::ruvoDefaultSession(60));
    }
    if (!clock) {
        clock = Platform::Concurrency::ContinuousClock::shared();
    }
    collaborators_ = std::make_shared<const Collaborators>(
        Collaborators{std::move(configuration), std::move(adapter), std::move(authentication), std::move(transport),
                      std::move(errorMapping), std::move(clock)});
}

Stream StreamingAPIClient::streamMessage(APIMessageRequest request) {
    const auto& parts = *collaborators_;
    auto span = RHTracer::startSpan(RuvoHarness::SpanNames::apiStreamMessage, nullptr, std::nullopt);
    span->setGenAiRequest(parts.adapter->telemetrySystemName(), request.model.wireModelID().rawValue,
                          request.maxTokens);
    if (const std::string path = parts.adapter->telemetryEndpointPath(); !path.empty()) {
        span->set(SpanAttributes::apiEndpointPath, path);
    }

    auto [stream, continuation] = Stream::makeStream();
    Platform::Concurrency::Task<void> work(
        [collaborators = collaborators_, span, continuation, request = std::move(request)]() mutable {
            RHTracer::currentSpan.withValue(span, [&] {
                std::exception_ptr failure;
                try {
                    runAttempts(*collaborators, std::move(request), continuation);
                    span->endOk();
                    continuation.finish();
                    return;
                } catch (const Platform::Concurrency::CancellationError&) {
                    span->end();
                    continuation.finish();
                    return;
                } catch (...) {
                    failure = std::current_exception();
                }
                // Handed over outside the handler, so that the consumer holds the last reference to the error.
                span->endError(failure);
                continuation.finish(std::move(failure));
            });
        });
    continuation.onTermination([work](Platform::Concurrency::StreamTermination) { work.cancel(); });
    return stream;
}

} // namespace RuvoHarnessGateway
