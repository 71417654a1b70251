#include <RuvoHarnessGateway/Streaming/URLSessionSSETransport.hpp>

#include <RuvoHarnessGateway/HTTPResponseFailure.hpp>
#include <RuvoHarnessGateway/Streaming/SSEFramer.hpp>
#include <RuvoHarnessGateway/Streaming/UTF8Text.hpp>

#include <RuvoHarness/Model/APIError.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <cstdlib>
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

bool isValidText(std::string_view text) {
    return detail::isValidUTF8(text);
}

/// The response's fields as text, duplicates joined by ", "; none when one is not valid UTF-8.
std::optional<RuvoHarness::APIHTTPFailure::Headers> headerDictionary(const HTTP::HTTPHeaders& headers) {
    RuvoHarness::APIHTTPFailure::Headers result;
    for (const auto& [name, value] : headers.fields()) {
        if (!isValidText(name) || !isValidText(value)) {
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

    auto [events, continuation] = AsyncThrowingStream<SSEEvent>::makeStream();
    Platform::Concurrency::Task<void> reader([body, continuation, logger = sseLogger_] {
        SSEFramer framer(logger);
        std::exception_ptr failure;
        try {
            while (auto chunk = body->next()) {
                if (Platform::Concurrency::isCancelled()) {
                    continuation.finish();
                    return;
                }
                framer.feed(*chunk, [&](SSEEvent event) { (void)continuation.yield(std::move(event)); });
            }
            if (auto last = framer.finish()) {
                (void)continuation.yield(std::move(*last));
            }
            continuation.finish();
            return;
        } catch (const Platform::Concurrency::CancellationError&) {
            continuation.finish();
            return;
        } catch (...) {
            failure = std::current_exception();
        }
        // Handed over outside the handler, so that the consumer holds the last reference to the error.
        continuation.finish(std::move(failure));
    });
    continuation.onTermination([reader, body](Platform::Concurrency::StreamTermination) {
        reader.cancel();
        body->cancel();
    });
    return SSEStream{response.value("x-request-id"), std::move(events)};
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
