/*
 * Carries a mail API request from quota to answer: each round of perform acquires units, fetches a
 * token, builds and sends the request and classifies the answer, then returns, throws, or pauses
 * and starts over. For the transfer, send waits on a detached task, and a task box passes
 * cancellation to it. Token refreshes that fail in transit and failed transfers share
 * handleTransportFailure and its counter. The retry counters are local to each perform call, so
 * concurrent calls do not use up each other's budgets.
 */
#include <MailboxGateway/Transport/GmailRequestExecutor.hpp>

#include <MailboxGateway/Transport/ErrorIdentity.hpp>
#include <MailboxGateway/Transport/GmailAPIClientError.hpp>
#include <MailboxGateway/Transport/GmailAPIError.hpp>
#include <MailboxGateway/Transport/GmailRequestFailure.hpp>
#include <MailboxGateway/Transport/GmailRequestTaskBox.hpp>
#include <MailboxGateway/Transport/Sleep.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/CheckedContinuation.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskContext.hpp>
#include <Platform/HTTP/URLError.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>

namespace MailboxGateway {

using Platform::Concurrency::CancellationError;
using Platform::Concurrency::checkCancellation;
using Platform::LogKit::LogLevel;

namespace {

/// Seconds with `decimals` decimals; a negative (or NaN) value prints as zero.
std::string formatted(double seconds, int decimals) {
    std::array<char, 64> buffer{};
    // A comparison with NaN is false, so NaN takes the zero branch along with the negative values.
    const double shown = seconds > 0 ? seconds : 0.0;
    std::snprintf(buffer.data(), buffer.size(), decimals == 1 ? "%.1f" : "%.2f", shown);
    return buffer.data();
}

std::string twoDecimals(double seconds) {
    return formatted(seconds, 2);
}

// Cancellation arrives in two forms, the task's CancellationError and the transport's cancelled
// URLError, which TransferTask::cancel also reports. perform turns both into CancellationError, so
// its callers have one type to catch.
bool isCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (const Platform::HTTP::URLError& urlError) {
        return urlError.code() == Platform::HTTP::URLError::Code::cancelled;
    } catch (...) {
        return false;
    }
}

/// The refresh's own error when `error` is a transient token failure, else null.
std::exception_ptr transientTokenFailure(const std::exception_ptr& error) {
    // Only the Network alternative counts as transient; other failures, and a Network without an
    // underlying error, give null, and perform then rethrows the original. The inner error is
    // taken out because handleTransportFailure wraps it in a network failure again when it gives
    // up.
    try {
        std::rethrow_exception(error);
    } catch (const GmailRequestFailure& failure) {
        if (const auto* network = std::get_if<GmailRequestFailure::Network>(&failure.value())) {
            return network->underlying;
        }
    } catch (...) {
    }
    return nullptr;
}

/// One transfer, driven by a task box: the body is read whole on a task of its own. A cancel before the start
/// reports the cancellation without ever starting the transfer.
class TransferTask final : public GmailDataTask {
public:
    using Outcome =
        std::expected<std::pair<Platform::Foundation::Data, Platform::HTTP::HTTPURLResponse>, std::exception_ptr>;
    using Completion = std::function<void(Outcome)>;

    TransferTask(std::shared_ptr<const Platform::HTTP::URLSession> session, Platform::HTTP::URLRequest request,
                 Completion completion)
        : session_(std::move(session)), request_(std::move(request)), completion_(std::move(completion)) {}

    // Starts the transfer at most once: a second call, or one after cancel, does nothing. The lock
    // is held until transfer_ is stored, so a concurrent cancel sees either no transfer or one
    // that it can cancel.
    void resume() override {
        std::lock_guard lock(mutex_);
        if (cancelled_ || transfer_) {
            return;
        }
        // The lambda holds its own copies of the session, request and completion and does not
        // capture this, so the detached task may outlive the TransferTask object.
        transfer_.emplace(Platform::Concurrency::Task<void>::detached(
            [session = session_, request = request_, completion = completion_] {
                std::exception_ptr failure;
                try {
                    auto delivered = session->bytes(request);
                    std::string body;
                    // The chunks are joined in order of arrival. An error part way drops what was
                    // read so far, and the completion gets the error alone, so a truncated body is
                    // not mistaken for an answer.
                    while (auto chunk = delivered.body.next()) {
                        body += *chunk;
                    }
                    completion(std::pair(Platform::Foundation::Data::fromString(body), std::move(delivered.response)));
                    return;
                } catch (...) {
                    failure = std::current_exception();
                }
                // Handed on outside the handler and moved, so this thread keeps no hold on the error.
                completion(std::unexpected(std::move(failure)));
            }));
    }

    // Who reports the outcome depends on whether the transfer has started. A started one ends
    // through its own task, so cancel only signals it; otherwise no task exists to report, and
    // cancel calls the completion itself. Reporting in both cases would resume the continuation in
    // send twice.
    void cancel() override {
        bool started = false;
        {
            // The lock covers only the state change. The completion below runs after it is
            // released, because it resumes foreign code that must not run under mutex_.
            std::lock_guard lock(mutex_);
            if (cancelled_) {
                return;
            }
            cancelled_ = true;
            if (transfer_) {
                started = true;
                transfer_->cancel();
            }
        }
        if (!started) {
            completion_(std::unexpected(
                std::make_exception_ptr(Platform::HTTP::URLError(Platform::HTTP::URLError::Code::cancelled))));
        }
    }

private:
    const std::shared_ptr<const Platform::HTTP::URLSession> session_;
    const Platform::HTTP::URLRequest request_;
    const Completion completion_;
    std::mutex mutex_;
    bool cancelled_ = false;                                    // guarded by mutex_
    std::optional<Platform::Concurrency::Task<void>> transfer_; // guarded by mutex_
};

} // namespace

const Platform::LogKit::LogCategory& gmailQuotaLogCategory() {
    // Built on the first call, so the default member of GmailRequestExecutorEnvironment can use it
    // even during static initialization.
    static const Platform::LogKit::LogCategory category("gmail.quota");
    return category;
}

GmailRequestExecutor::GmailRequestExecutor(
    std::string accountEmail, AccessToken accessToken, std::shared_ptr<GmailQuotaCoordinator> quotaCoordinator,
    QuotaPolicy policy, GmailRetryRules rules, std::shared_ptr<GmailConnectivityWaiting> connectivity,
    std::shared_ptr<const Platform::HTTP::URLSession> urlSession, GmailRequestLogContext logContext,
    std::shared_ptr<GmailRequestObserving> observer, std::string accountTag, Environment environment)
    : accountEmail_(std::move(accountEmail)), accessToken_(std::move(accessToken)),
      quotaCoordinator_(std::move(quotaCoordinator)), policy_(std::move(policy)), rules_(std::move(rules)),
      connectivity_(std::move(connectivity)), urlSession_(std::move(urlSession)), logContext_(std::move(logContext)),
      observer_(std::move(observer)), accountTag_(std::move(accountTag)), environment_(std::move(environment)) {
    // A default Environment has no pause clock, and pause dereferences the pointer without a
    // check, so the gap is filled here once for the life of the executor.
    if (!environment_.pauseClock) {
        environment_.pauseClock = Platform::Concurrency::ContinuousClock::shared();
    }
}

double GmailRequestExecutor::secondsSince(std::uint64_t start) const {
    // Both readings become double before the subtraction; on the unsigned values a start later
    // than now would wrap to a huge number. A start of 5000000000 and a reading of 5250000000 give
    // 0.25.
    return static_cast<double>(environment_.nowNanoseconds()) / 1e9 - static_cast<double>(start) / 1e9;
}

void GmailRequestExecutor::pause(double seconds) const {
    sleep(seconds, *environment_.pauseClock);
}

// Each retry runs the whole round again: it acquires the cost anew, asks for a token again and
// calls the builder again, so the builder must be able to run more than once. The loop ends only
// by a return or a throw, and the bounds on the retries come from rules_.
GmailRequestExecutor::Response GmailRequestExecutor::perform(std::int64_t cost, GmailQuotaPriority priority,
                                                             GmailQuotaOperation quotaOperation,
                                                             const RequestBuilder& builder) const {
    checkCancellation();
    // Holds one counter per cause. A rate-limited round followed by a server error raises two
    // different counters, so neither uses up the other's budget.
    GmailRequestAttempts attempts;
    const std::string operation(quotaOperation.rawValue());
    // Has the subject of logContext_ but the quota category, so that the rate-limit lines can be
    // filtered apart from the other request lines.
    const GmailRequestLogContext quotaLog{environment_.quotaCategory, logContext_.subject};
    for (;;) {
        const std::uint64_t quotaStart = environment_.nowNanoseconds();
        quotaCoordinator_->acquire(cost, priority);
        observer_->recordQuotaWait(operation, secondsSince(quotaStart));
        // A task cancelled while it waited for quota stops here, before it costs a token refresh.
        checkCancellation();

        const std::uint64_t tokenStart = environment_.nowNanoseconds();
        std::string token;
        // The error is kept rather than handled in the catch block, so that the refresh time is
        // recorded for failed refreshes too.
        std::exception_ptr tokenFailure;
        try {
            token = accessToken_();
        } catch (...) {
            tokenFailure = std::current_exception();
        }
        observer_->recordTokenRefresh(operation, secondsSince(tokenStart));
        if (tokenFailure) {
            const std::exception_ptr underlying = transientTokenFailure(tokenFailure);
            if (!underlying) {
                std::rethrow_exception(tokenFailure);
            }
            // Counts against the same networkAttempts as a failed transfer: one unreachable
            // refresh and one dropped transfer in the same call use two attempts. The next round
            // acquires quota again although nothing was sent in this one.
            attempts = handleTransportFailure(attempts, operation, operation + " token refresh unreachable", priority,
                                              underlying);
            checkCancellation();
            continue;
        }

        // The request time-out is the session's (made from the policy's `requestTimeout`); requests carry none.
        const Platform::HTTP::URLRequest request = builder(token);

        // The clock starts after the builder has run, so the request time covers the transfer
        // alone. An error from the builder leaves perform directly, with no request recorded.
        const std::uint64_t requestStart = environment_.nowNanoseconds();
        std::optional<Delivered> delivered;
        std::exception_ptr transportError;
        try {
            delivered.emplace(send(request));
        } catch (...) {
            transportError = std::current_exception();
        }
        const double requestSeconds = secondsSince(requestStart);
        if (transportError) {
            // Tested before anything is recorded, so a cancelled transfer counts neither as a
            // request nor as a network failure to retry.
            if (isCancellation(transportError)) {
                throw CancellationError();
            }
            observer_->recordRequest(operation, requestSeconds);
            // Must come before the network branch: waiting for connectivity does not help a
            // machine that cannot write, so this failure leaves at once and uses no network
            // attempt.
            if (isLocalWriteFailure(transportError)) {
                logContext_.error(accountTag_,
                                  [operation] { return operation + " failed: this Mac could not write the response"; });
                throw GmailRequestFailure::localWriteFailed(transportError);
            }
            const ErrorIdentity identity = ErrorIdentity::identify(transportError);
            attempts = handleTransportFailure(attempts, operation,
                                              operation + " transport failure (" + identity.domain + ":" +
                                                  std::to_string(identity.code) + ")",
                                              priority, transportError);
            checkCancellation();
            continue;
        }

        observer_->recordRequest(operation, requestSeconds);
        const int status = delivered->response.statusCode;
        logContext_.debug(accountTag_, [operation, status, requestSeconds] {
            return operation + " → HTTP " + std::to_string(status) + " in " + twoDecimals(requestSeconds) + "s";
        });
        // Transport errors have been dealt with above, so the error argument is null and the
        // verdict rests on the status, the headers and the body.
        std::optional<GmailRequestFailure> failure =
            GmailRequestFailure::classify(delivered->response, nullptr, delivered->body);
        if (!failure) {
            return {std::move(delivered->body), std::move(delivered->response)};
        }

        if (const auto* rateLimited = std::get_if<GmailRequestFailure::RateLimited>(&failure->value())) {
            // Comes before the retry decision, so the bucket is drained even when this call gives
            // up. The coordinator is held by shared pointer, and its other users are held back
            // too.
            quotaCoordinator_->drain();
            // The counter is passed and logged as it was before this retry and raised afterwards:
            // with two retries behind it the decision sees the old value, and the next round sees
            // one more.
            const GmailRetryDecision decision = rules_.rateLimitDecision(rateLimited->retryAfter, attempts);
            const auto* retry = std::get_if<GmailRetryDecision::Retry>(&decision.value());
            const std::int64_t count = attempts.rateLimitAttempts;
            if (retry == nullptr) {
                observer_->recordRetryBudgetExhausted(operation);
                quotaLog.error(accountTag_, [operation, count] {
                    return operation + " rate-limited, retry budget exhausted (attempts=" + std::to_string(count) + ")";
                });
                throw GmailAPIClientError::rateLimitRetriesExhausted();
            }
            // Caps the wait, so a huge Retry-After cannot hold the call longer than
            // maximumSleepSeconds. The observer and the log get the capped value, which is the
            // time really paused.
            const double delay = std::min(maximumSleepSeconds, retry->after);
            const bool header = rateLimited->retryAfter.has_value();
            observer_->recordRateLimited(operation, delay);
            quotaLog.warning(accountTag_, [operation, count, delay, header] {
                return operation + " rate-limited; bucket drained, backing off (attempt=" + std::to_string(count) +
                       ", delay=" + formatted(delay, 1) + "s, retryAfterHeader=" + (header ? "true" : "false") + ")";
            });
            attempts.rateLimitAttempts += 1;
            pause(delay);
            checkCancellation();
            continue;
        }

        // Not retried, although the next round would ask for a token again. The error changes type
        // here, from the classifier's failure to one that names the account.
        if (std::holds_alternative<GmailRequestFailure::AuthInvalid>(failure->value())) {
            logContext_.error(accountTag_,
                              [operation] { return operation + " rejected with HTTP 401 — session invalid"; });
            throw GmailAPIClientError::sessionInvalid(accountEmail_);
        }

        if (const auto* fatal = std::get_if<GmailRequestFailure::Fatal>(&failure->value())) {
            // Stays empty when the payload is not a GmailAPIError; such a failure skips the retry
            // rule and goes to the final throw.
            std::optional<std::int64_t> statusCode;
            try {
                std::rethrow_exception(fatal->underlying);
            } catch (const GmailAPIError& apiError) {
                statusCode = apiError.statusCode();
            } catch (...) {
            }
            if (statusCode) {
                // Every status that was classified as fatal is put to the rule, a 403 as well as a
                // 503; which of them are worth a retry is decided there, not here.
                const GmailRetryDecision decision = rules_.serverErrorDecision(*statusCode, attempts);
                if (const auto* retry = std::get_if<GmailRetryDecision::Retry>(&decision.value())) {
                    const std::int64_t count = attempts.serverErrorAttempts;
                    const double delay = retry->after;
                    observer_->recordServerErrorRetry(operation, *statusCode);
                    logContext_.warning(accountTag_, [operation, code = *statusCode, count, delay] {
                        return operation + " answered HTTP " + std::to_string(code) +
                               "; sending again (attempt=" + std::to_string(count) + ", delay=" + twoDecimals(delay) +
                               "s)";
                    });
                    // Raised before the pause, and only for this cause; the rate-limit and network
                    // counters keep their values.
                    attempts.serverErrorAttempts += 1;
                    pause(delay);
                    checkCancellation();
                    continue;
                }
            }
        }

        // Fatal without a retry, and the network, local-write and parsing failures of the classifier.
        logContext_.error(accountTag_,
                          [operation, reason = failure->reasonText()] { return operation + " failed: " + reason; });
        throw *failure;
    }
}

// Returns only when another round should follow, after both the connectivity wait and the backoff
// are over; otherwise it throws a network failure around the underlying error. The attempts come
// in by value, so the caller must store the result, or the budget would never shrink.
GmailRequestAttempts GmailRequestExecutor::handleTransportFailure(GmailRequestAttempts attempts,
                                                                  std::string_view operation,
                                                                  const std::string& message,
                                                                  GmailQuotaPriority priority,
                                                                  std::exception_ptr underlying) const {
    const std::string name(operation);
    const GmailRetryDecision decision = rules_.networkDecision(attempts, priority);
    if (const auto* wait = std::get_if<GmailRetryDecision::WaitForConnectivity>(&decision.value())) {
        const std::uint64_t waitStart = environment_.nowNanoseconds();
        const bool pathUp = connectivity_->waitForConnectivity(wait->timeout);
        // Must precede the look at pathUp: a wait that ended without a path because the task was
        // cancelled is then reported as a cancellation, not as a lost network.
        checkCancellation();
        if (pathUp) {
            // Measured before the backoff, so it is the connectivity wait alone: a path back after
            // 3 seconds and a backoff of 2 record 3.
            const double waited = secondsSince(waitStart);
            const std::int64_t count = attempts.networkAttempts;
            observer_->recordTransportRetry(name, waited);
            logContext_.warning(accountTag_, [message, waited, count, backoff = wait->backoff] {
                return message + "; network back after " + twoDecimals(waited) +
                       "s, sending again (attempt=" + std::to_string(count) + ", delay=" + twoDecimals(backoff) + "s)";
            });
            attempts.networkAttempts += 1;
            pause(wait->backoff);
            return attempts;
        }
        observer_->recordTransportGaveUp(name);
        logContext_.error(accountTag_, [message, timeout = wait->timeout] {
            return message + "; no network path within " + twoDecimals(timeout) + "s";
        });
        throw GmailRequestFailure::network(std::move(underlying));
    }
    // Reached by any decision other than WaitForConnectivity; no waiting is done on this path.
    observer_->recordTransportGaveUp(name);
    logContext_.error(accountTag_, [message] { return message + "; giving up"; });
    throw GmailRequestFailure::network(std::move(underlying));
}

GmailRequestExecutor::Delivered GmailRequestExecutor::send(const Platform::HTTP::URLRequest& request) const {
    // Created ahead of the transfer and shared by both lambdas, so the cancellation handler has
    // something to act on even before the task is set.
    const auto box = std::make_shared<GmailRequestTaskBox>();
    return Platform::Concurrency::withTaskCancellationHandler(
        [&] {
            // The cancellation reaches the transfer through the box; the wait lasts until the transfer has ended.
            const Platform::Concurrency::TaskContext::Scope shielded(
                Platform::Concurrency::TaskContext::current().unstructured());
            auto delivered = Platform::Concurrency::withCheckedThrowingContinuation<Delivered>(
                [&](Platform::Concurrency::CheckedContinuation<Delivered> continuation) {
                    // The completion is called from the transfer's task, or from cancel when
                    // nothing was started, and it resumes the waiting caller with a value or an
                    // error. TransferTask keeps its own copy of the request.
                    box->set(std::make_shared<TransferTask>(
                        urlSession_, request, [continuation](TransferTask::Outcome outcome) {
                            if (outcome) {
                                continuation.resume(Delivered{std::move(outcome->first), std::move(outcome->second)});
                            } else {
                                continuation.resumeThrowing(std::move(outcome.error()));
                            }
                        }));
                });
            return delivered;
        },
        [box]() noexcept { box->cancel(); });
}

} // namespace MailboxGateway
