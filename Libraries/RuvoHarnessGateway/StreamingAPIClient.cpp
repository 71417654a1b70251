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

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>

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
    /// Why the base URL may carry no credentials; none when it may.
    std::optional<std::string> clearTextRefusal;
};

namespace {

std::optional<std::string> clearTextRefusal(const Platform::Foundation::URL& baseURL) {
    std::string scheme = baseURL.scheme();
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string host = baseURL.host().value_or("");
    if (scheme == "https" || (scheme == "http" && baseURL.hasLoopbackHost())) {
        return std::nullopt;
    }
    return "credentials are sent only over https or to a loopback host, not over " + scheme + " to " +
           (host.empty() ? "a URL without a host" : host);
}

void replaceAll(std::string& text, const std::string& secret) {
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 10)) {
        text.replace(at, secret.size(), "[redacted]");
    }
}

/// `failure` with every occurrence of the secrets in its texts replaced; other errors unchanged.
std::exception_ptr redacted(const std::exception_ptr& failure, const std::vector<std::string>& secrets) {
    const auto redact = [&](std::string text) {
        for (const auto& secret : secrets) {
            replaceAll(text, secret);
        }
        return text;
    };
    try {
        std::rethrow_exception(failure);
    } catch (const HTTPResponseFailure& http) {
        RuvoHarness::APIHTTPFailure answer = http.failure();
        answer.body = redact(std::move(answer.body));
        return answer.body == http.failure().body ? failure : std::make_exception_ptr(HTTPResponseFailure(answer));
    } catch (const APIError& error) {
        if (const auto* answer = error.failure()) {
            RuvoHarness::APIHTTPFailure copy = *answer;
            copy.body = redact(std::move(copy.body));
            return copy.body == answer->body ? failure : std::make_exception_ptr(APIError::unhandledResponse(copy));
        }
        const std::string message = redact(*error.message());
        if (message == *error.message()) {
            return failure;
        }
        switch (error.kind()) {
        case APIError::Case::authentication:
            return std::make_exception_ptr(APIError::authentication(message));
        case APIError::Case::permissionDenied:
            return std::make_exception_ptr(APIError::permissionDenied(message));
        case APIError::Case::rateLimit:
            return std::make_exception_ptr(APIError::rateLimit(message));
        case APIError::Case::quotaExceeded:
            return std::make_exception_ptr(APIError::quotaExceeded(message));
        case APIError::Case::requestFailed:
            return std::make_exception_ptr(APIError::requestFailed(message));
        case APIError::Case::invalidResponse:
            return std::make_exception_ptr(APIError::invalidResponse(message));
        case APIError::Case::network:
            return std::make_exception_ptr(APIError::network(message));
        case APIError::Case::unhandledResponse:
            break;
        }
        return failure;
    } catch (...) {
        return failure;
    }
}

using Collaborators = StreamingAPIClient::Collaborators;
using Decoded = Platform::Concurrency::AsyncThrowingStream<APIStreamEvent>::Iterator;

/// One call's attempts as a sequence of events, made one at a time by whichever thread owns it: the call's task
/// until the caller starts reading, then the caller itself, so that the events of a long reply never cross between
/// threads. Ends its spans as the call ends; abandoned unfinished, it ends them as a cancelled call.
class CallRun {
public:
    CallRun(std::shared_ptr<const Collaborators> parts, APIMessageRequest request,
            std::shared_ptr<const SpanHandle> span)
        : parts_(std::move(parts)), request_(std::move(request)), span_(std::move(span)),
          maxAttempts_(parts_->configuration.retry.maxRetries + 1) {}
    CallRun(const CallRun&) = delete;
    CallRun& operator=(const CallRun&) = delete;
    ~CallRun() {
        if (!ended_) {
            endCancelled(std::make_exception_ptr(Platform::Concurrency::CancellationError()));
        }
    }

    /// The next event; none once the call has ended, normally or by cancellation. Throws the error that ended it.
    std::optional<APIStreamEvent> next() {
        if (ended_) {
            return std::nullopt;
        }
        try {
            return step();
        } catch (const Platform::Concurrency::CancellationError&) {
            endCancelled(std::current_exception());
            return std::nullopt;
        } catch (...) {
            ended_ = true;
            span_->endError(std::current_exception());
            throw;
        }
    }

    /// Whether an attempt is open and being read.
    [[nodiscard]] bool isReading() const { return decoded_.has_value(); }

private:
    std::optional<APIStreamEvent> step() {
        // Every path returns this one value, so that an event is handed back where it was made.
        std::optional<APIStreamEvent> event;
        for (;;) {
            if (!decoded_) {
                // Opening and recovering run under the call's span, as the request's encoding may read it.
                RHTracer::currentSpan.withValue(span_, [&] { startAttempt(event); });
                if (event) {
                    return event;
                }
                if (!decoded_) {
                    continue;
                }
            }
            std::exception_ptr failure;
            readInto(*decoded_, event, failure);
            if (!event && !failure) {
                // A stream cut short by a cancellation ends quietly, but the call did not finish. (A cancellation
                // while an event was made is met by the next read, which checks first.)
                try {
                    Platform::Concurrency::checkCancellation();
                } catch (...) {
                    failure = std::current_exception();
                }
            }
            if (failure) {
                decoded_.reset();
                event = RHTracer::currentSpan.withValue(span_, [&] { return recover(failure); });
                if (event) {
                    return event;
                }
                continue;
            }
            if (!event) {
                decoded_.reset();
                std::exchange(attempt_, nullptr)->endOk();
                ended_ = true;
                span_->endOk();
                return event;
            }
            if (const auto* complete = event->ifMessageComplete()) {
                span_->setGenAiUsage(complete->usage);
                if (complete->stopReason) {
                    span_->set(SpanAttributes::genAiResponseFinishReasons, *complete->stopReason);
                }
                span_->recordInferenceOperationDetails(request_.messages, &complete->message, request_.systemPrompt,
                                                       request_.tools);
                attempt_->setGenAiUsage(complete->usage);
            }
            return event;
        }
    }

    /// The next event of `decoded` made straight in `event`, which is empty: moving an event costs about as much as
    /// the work of a layer. An error goes to `failure`, `event` then empty.
    static void readInto(Decoded& decoded, std::optional<APIStreamEvent>& event, std::exception_ptr& failure) {
        std::destroy_at(&event);
        ::new (static_cast<void*>(&event)) std::optional<APIStreamEvent>(nextOf(decoded, failure));
    }
    static std::optional<APIStreamEvent> nextOf(Decoded& decoded, std::exception_ptr& failure) noexcept {
        try {
            return decoded.next();
        } catch (...) {
            failure = std::current_exception();
            return std::nullopt;
        }
    }

    /// Starts the next attempt, after the back-off when one is due: opened, or failed with `retry` set when
    /// the next one waits.
    void startAttempt(std::optional<APIStreamEvent>& retry) {
        if (wait_) {
            parts_->clock->sleepFor(Platform::Concurrency::Duration::seconds(*std::exchange(wait_, {})));
        }
        if (parts_->clearTextRefusal) {
            throw APIError::requestFailed(*parts_->clearTextRefusal);
        }
        if (!credentials_) {
            credentials_ = parts_->authentication->currentCredentials();
            noteSent(*credentials_);
        }
        attempt_ = RHTracer::startSpan(RuvoHarness::SpanNames::apiStreamAttempt, nullptr, std::nullopt);
        attempt_->set(SpanAttributes::apiAttempt, attemptNumber_);
        attempt_->set(SpanAttributes::apiMaxAttempts, maxAttempts_);
        if (credentialsRenewed_) {
            attempt_->set(SpanAttributes::apiAuthRefreshed, true);
        }
        try {
            decoded_ = open();
        } catch (...) {
            retry = recover(std::current_exception());
        }
    }

    /// Builds and opens one attempt.
    Decoded open() {
        Platform::HTTP::URLRequest urlRequest =
            parts_->adapter->buildRequest(request_, parts_->configuration.baseURL, *credentials_);
        for (const auto& [name, value] : parts_->configuration.headers) {
            urlRequest.setValue(value, name);
        }
        SSEStream opened = parts_->transport->openStream(urlRequest);
        return parts_->adapter->decode(std::move(opened), request_.model).makeIterator();
    }

    /// After the attempt failed with `failure`: nothing for an immediate repeat, the `retry` event for one after
    /// the back-off (slept before the next attempt), or the error that ends the call, thrown.
    std::optional<APIStreamEvent> recover(std::exception_ptr failure) {
        failure = redacted(failure, sentSecrets_);
        const auto attempt = std::exchange(attempt_, nullptr);
        std::optional<double> serverWait;
        std::exception_ptr ifExhausted;
        try {
            std::rethrow_exception(failure);
        } catch (const HTTPResponseFailure& http) {
            const RuvoHarness::APIHTTPFailure& refused = http.failure();
            attempt->set(SpanAttributes::httpStatus, refused.status);
            if (!credentialsRenewed_) {
                if (auto renewed = parts_->authentication->refresh(refused, *credentials_)) {
                    attempt->endError(failure);
                    credentials_ = std::move(*renewed);
                    noteSent(*credentials_);
                    credentialsRenewed_ = true;
                    return std::nullopt;
                }
            }
            if (!reasoningStripped_ && parts_->adapter->isReasoningReplayRejection(refused)) {
                request_ = request_.strippingReasoning();
                attempt->set(SpanAttributes::apiReasoningStrippedRetry, true);
                attempt->endError(failure);
                reasoningStripped_ = true;
                return std::nullopt;
            }
            const RuvoHarness::APIErrorClassification verdict = parts_->errorMapping->classify(refused);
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
        // The policy counts the failed attempt from 0.
        const double wait = parts_->configuration.retry.delay(attemptNumber_ - 1, serverWait);
        if (attemptNumber_ >= maxAttempts_) {
            std::rethrow_exception(ifExhausted);
        }
        wait_ = wait;
        return APIStreamEvent::retry(Platform::Core::describe(ifExhausted), attemptNumber_++, maxAttempts_, wait);
    }

    void noteSent(const APICredentials& credentials) {
        if (!credentials.apiKey.empty()) {
            sentSecrets_.push_back(credentials.apiKey);
        }
    }

    /// A cancelled call: an open attempt ends with the cancellation, the call's span with its status untouched.
    void endCancelled(const std::exception_ptr& cancellation) {
        ended_ = true;
        decoded_.reset();
        if (const auto attempt = std::exchange(attempt_, nullptr)) {
            attempt->endError(cancellation);
        }
        span_->end();
    }

    const std::shared_ptr<const Collaborators> parts_;
    APIMessageRequest request_;
    const std::shared_ptr<const SpanHandle> span_;
    const std::int64_t maxAttempts_;
    std::optional<APICredentials> credentials_;
    std::vector<std::string> sentSecrets_; // every key the call has sent, redacted from what the provider answers
    bool credentialsRenewed_ = false;
    bool reasoningStripped_ = false;
    std::int64_t attemptNumber_ = 1;
    std::optional<double> wait_; // the back-off to sleep before the next attempt
    std::shared_ptr<const SpanHandle> attempt_;
    std::optional<Decoded> decoded_;
    bool ended_ = false;
};

/// What the call's task and its reader share. The task opens the attempts, sleeps their back-offs and makes the
/// events while nobody reads. Once the reader has asked for an event and an attempt is open, the task gives the run
/// over at the end of an event: it sets `handedOver` and ends its buffer, which the reader empties before it makes
/// the events itself. When the attempt the reader reads fails and a later one is due, a new task takes the run back.
struct Call {
    explicit Call(std::unique_ptr<CallRun> run) : run(std::move(run)) {}
    std::unique_ptr<CallRun> run;
    std::atomic<bool> readerStarted = false;
    std::atomic<bool> handedOver = false;
};

/// Starts a task that runs `call` until it ends or the reader takes it over; returns the task's buffer.
Stream::Iterator runInTask(const std::shared_ptr<Call>& call) {
    auto [buffered, continuation] = Stream::makeStream();
    Platform::Concurrency::Task<void> work([call, continuation]() {
        std::exception_ptr failure;
        try {
            while (!call->readerStarted.load(std::memory_order_acquire) || !call->run->isReading()) {
                auto event = call->run->next();
                if (!event) {
                    continuation.finish();
                    return;
                }
                (void)continuation.yield(std::move(*event));
            }
            call->handedOver.store(true, std::memory_order_release);
            continuation.finish();
            return;
        } catch (...) {
            failure = std::current_exception();
        }
        // Handed over outside the handler, so that the consumer holds the last reference to the error.
        continuation.finish(std::move(failure));
    });
    continuation.onTermination([work](Platform::Concurrency::StreamTermination) { work.cancel(); });
    return buffered.makeIterator();
}

/// The reader's side: the task's buffer, then, once handed over, the events it makes itself.
class Reader {
public:
    explicit Reader(std::shared_ptr<Call> call) : call_(std::move(call)), buffered_(runInTask(call_)) {}

    std::optional<APIStreamEvent> operator()() {
        if (buffered_) {
            call_->readerStarted.store(true, std::memory_order_release);
            if (auto event = buffered_->next()) {
                return event;
            }
            buffered_.reset();
            if (!call_->handedOver.exchange(false, std::memory_order_acq_rel) || Platform::Concurrency::isCancelled()) {
                return std::nullopt;
            }
        }
        return readOwn();
    }

private:
    /// An event the reader makes itself, returned where it is made.
    std::optional<APIStreamEvent> readOwn() {
        std::optional<APIStreamEvent> event = call_->run->next();
        if (event && event->ifRetry()) {
            // A retry: its back-off and the next attempt run in a task again, as the caller may wait before asking.
            buffered_ = runInTask(call_);
        }
        return event;
    }

    std::shared_ptr<Call> call_;
    std::optional<Stream::Iterator> buffered_;
};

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
    auto refusal = clearTextRefusal(configuration.baseURL);
    collaborators_ = std::make_shared<const Collaborators>(
        Collaborators{std::move(configuration), std::move(adapter), std::move(authentication), std::move(transport),
                      std::move(errorMapping), std::move(clock), std::move(refusal)});
}

Stream StreamingAPIClient::streamMessage(APIMessageRequest request) {
    const auto& parts = *collaborators_;
    auto span = RHTracer::startSpan(RuvoHarness::SpanNames::apiStreamMessage, nullptr, std::nullopt);
    span->setGenAiRequest(parts.adapter->telemetrySystemName(), request.model.wireModelID().rawValue,
                          request.maxTokens);
    if (const std::string path = parts.adapter->telemetryEndpointPath(); !path.empty()) {
        span->set(SpanAttributes::apiEndpointPath, path);
    }

    return Stream::unfolding(
        Reader(std::make_shared<Call>(std::make_unique<CallRun>(collaborators_, std::move(request), span))));
}

} // namespace RuvoHarnessGateway
