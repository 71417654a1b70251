#include <RuvoHarnessGateway/Streaming/URLSessionSSETransport.hpp>

#include <RuvoHarnessGateway/HTTPResponseFailure.hpp>
#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>
#include <RuvoHarnessGateway/Streaming/UTF8Text.hpp>

#include <RuvoHarness/Model/APIError.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/HTTP/ResponseBody.hpp>

#include <cstdlib>
#include <memory>
#include <optional>
#include <unistd.h>

namespace RuvoHarnessGateway {
namespace {

namespace HTTP = Platform::HTTP;
using Platform::Concurrency::AsyncThrowingStream;

constexpr std::size_t errorBodyLimit = 4096;

void writeStandardError(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

using detail::replacingInvalidUTF8;
using Platform::Foundation::isValidUTF8;

/// The response's fields as text, duplicates joined by ", "; none when one is not valid UTF-8.
std::optional<RuvoHarness::APIHTTPFailure::Headers> headerDictionary(const HTTP::HTTPHeaders& headers) {
    RuvoHarness::APIHTTPFailure::Headers result;
    for (const auto& [name, value] : headers.fields()) {
        if (!isValidUTF8(name) || !isValidUTF8(value)) {
            return std::nullopt;
        }
        auto [entry, inserted] = result.emplace(name, value);
        if (!inserted) {
            entry->second += ", " + value;
        }
    }
    return result;
}

std::string readErrorBody(HTTP::ResponseBody& body) {
    std::string bytes;
    while (bytes.size() <= errorBodyLimit) {
        auto chunk = body.next();
        if (!chunk) {
            break;
        }
        bytes.append(std::string_view(*chunk).substr(0, errorBodyLimit + 1 - bytes.size()));
    }
    return replacingInvalidUTF8(bytes);
}

/// The events of an open body, framed one at a time as they are asked for, so that each event's storage is
/// freed before the next one is made. Going away cancels the transfer.
class BodyReading {
public:
    BodyReading(std::shared_ptr<HTTP::ResponseBody> body, SSEFramer::Logger logger)
        : body_(std::move(body)), framer_(std::move(logger)) {}
    BodyReading(BodyReading&&) noexcept = default;
    BodyReading& operator=(BodyReading&&) = delete;
    BodyReading(const BodyReading&) = delete;
    BodyReading& operator=(const BodyReading&) = delete;
    ~BodyReading() {
        if (body_) {
            body_->cancel();
        }
    }

    /// The next event, as a value of its own.
    std::optional<SSEEvent> next() {
        std::optional<SSEEvent> event;
        (void)read([&](SSEEvent framed) { event = std::move(framed); });
        return event;
    }

    /// Hands the next event to `visit` where it lies, then the further events of the same read while `visit` asks
    /// for them; false at the end. A cancellation while waiting for the body ends the events; one that `visit`
    /// throws passes through and ends them too.
    bool visitNext(SSEEventVisitor visit) {
        bool framed = false;
        bool more = true;
        const auto take = [&](SSEEventView event) {
            framed = true;
            more = visit(event);
            return more;
        };
        while (open_ && more) {
            if (used_ == chunk_.size()) {
                // A batch ends with its read, so that a visitor never waits for the network with events in hand.
                if (framed) {
                    return true;
                }
                if (!nextChunk()) {
                    if (open_) {
                        return false; // cancelled
                    }
                    if (auto last = framer_.finish()) {
                        (void)visit(*last);
                        return true;
                    }
                    return false;
                }
            }
            try {
                used_ += framer_.feedWhile(std::string_view(chunk_).substr(used_), take);
            } catch (...) {
                // Part of the read may be framed and not counted: nothing more is read.
                open_ = false;
                throw;
            }
        }
        return framed;
    }

private:
    template <typename OnEvent> bool read(OnEvent&& onEvent) {
        bool framed = false;
        while (open_) {
            if (used_ == chunk_.size()) {
                if (!nextChunk()) {
                    if (open_) {
                        return false; // cancelled
                    }
                    if (auto last = framer_.finish()) {
                        onEvent(std::move(*last));
                        return true;
                    }
                    return false;
                }
            }
            used_ += framer_.feedUntilEvent(std::string_view(chunk_).substr(used_), [&](auto&& event) {
                framed = true;
                onEvent(std::forward<decltype(event)>(event));
            });
            if (framed) {
                return true;
            }
        }
        return false;
    }

    /// Waits for the next read; false at the end of the body, which closes the reading (the framer's `finish` is
    /// due), or on a cancellation, which leaves it open. Throws the transfer's error.
    bool nextChunk() {
        bool more = false;
        used_ = 0; // the chunk is emptied even when the wait throws
        try {
            // The used read's storage goes back to the transfer for a later read.
            more = body_->next(chunk_);
        } catch (const Platform::Concurrency::CancellationError&) {
            return false;
        }
        if (!more) {
            open_ = false;
            return false;
        }
        return !Platform::Concurrency::isCancelled();
    }

    std::shared_ptr<HTTP::ResponseBody> body_;
    SSEFramer framer_;
    /// The read being framed and how much of it is used.
    std::string chunk_;
    std::size_t used_ = 0;
    bool open_ = true;
};

} // namespace

URLSessionSSETransport::URLSessionSSETransport(std::shared_ptr<const HTTP::URLSession> session,
                                               StandardError standardError)
    : session_(std::move(session)) {
    StandardError write = standardError ? std::move(standardError) : StandardError(writeStandardError);
    if (std::getenv("RUVO_DEBUG_SSE")) {
        sseLogger_ = [write](std::string_view text) {
            std::string line(text);
            line += '\n';
            write(line);
        };
    }
    if (std::getenv("RUVO_DEBUG_REQUEST")) {
        requestLogger_ = [write](const HTTP::URLRequest& request) {
            std::string trace = "[request] ";
            trace += request.method.value_or("?");
            trace += ' ';
            trace += request.url.empty() ? "?" : request.url;
            trace += "\n[request-body] ";
            trace += request.body ? replacingInvalidUTF8(*request.body) : "<no body>";
            trace += '\n';
            write(trace);
        };
    }
}

SSEStream URLSessionSSETransport::openStream(const HTTP::URLRequest& request) {
    HTTP::URLRequest sent = request;
    sent.setValue("text/event-stream", "Accept");
    if (requestLogger_) {
        requestLogger_(sent);
    }
    auto [response, responseBody] = session_->bytes(sent);
    auto body = std::make_shared<HTTP::ResponseBody>(std::move(responseBody));
    if (response.statusCode == 0) {
        body->cancel();
        throw RuvoHarness::APIError::invalidResponse("Non-HTTP response");
    }
    if (!opensStream(response.statusCode)) {
        std::string text = readErrorBody(*body);
        body->cancel();
        throw HTTPResponseFailure(
            RuvoHarness::APIHTTPFailure{response.statusCode, std::move(text), headerDictionary(response.headers)});
    }

    // Framed on the consumer's thread as it asks: the transfer's own thread already reads ahead.
    auto reading = std::make_shared<BodyReading>(std::move(body), sseLogger_);
    return SSEStream{response.value("x-request-id"),
                     AsyncThrowingStream<SSEEvent>::unfolding([reading] { return reading->next(); }),
                     [reading](SSEEventVisitor visit) { return reading->visitNext(visit); }};
}

HTTP::URLSessionConfiguration URLSessionSSETransport::ruvoDefaultConfiguration(double requestTimeout) {
    HTTP::URLSessionConfiguration configuration = HTTP::URLSessionConfiguration::defaultConfiguration();
    configuration.timeoutIntervalForRequest = requestTimeout;
    configuration.timeoutIntervalForResource = 600;
    configuration.waitsForConnectivity = true;
    return configuration;
}

std::shared_ptr<HTTP::URLSession> URLSessionSSETransport::ruvoDefaultSession(double requestTimeout) {
    return std::make_shared<HTTP::URLSession>(ruvoDefaultConfiguration(requestTimeout));
}

bool isTransientNetworkFailure(const HTTP::URLError& error) {
    using Code = HTTP::URLError::Code;
    switch (error.code()) {
    case Code::timedOut:
    case Code::networkConnectionLost:
    case Code::notConnectedToInternet:
    case Code::dnsLookupFailed:
    case Code::cannotConnectToHost:
    case Code::cannotFindHost:
    case Code::resourceUnavailable:
    case Code::secureConnectionFailed:
        return true;
    default:
        return false;
    }
}

} // namespace RuvoHarnessGateway
