/*
 * Unsubscribes from mail senders by posting a one-click request to the endpoints they published. A
 * subscription to unsubscribe starts a task that handles the senders one after another and sends a
 * single map of outcomes at the end. For each sender, the endpoints are tried in order until one
 * accepts. Each attempt checks the host's addresses first, ties the transfer to them, and waits
 * and retries when the server answers 429.
 */
#include <MailboxGateway/Executor/GmailUnsubscribeExecutor.hpp>

#include <MailboxGateway/Transport/ErrorIdentity.hpp>
#include <MailboxGateway/Transport/RedactedTag.hpp>
#include <MailboxGateway/Transport/Sleep.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/Publishers/Completion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace MailboxGateway {

using Platform::Publishers::AnyCancellable;
using Platform::Publishers::Completion;

namespace {

// Negative and NaN values print as 0.00.
std::string twoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value > 0 ? value : 0);
    return text;
}

std::string hostOf(const std::optional<Platform::Foundation::URL>& url) {
    const auto host = url ? url->host() : std::nullopt;
    return host && !host->empty() ? *host : "unknown host";
}

/// The pinning entry "host:port:address,…" for libcurl, IPv6 addresses in brackets.
std::string pinning(const std::string& host, int port, const std::vector<std::string>& addresses) {
    // Host h, port 443 and the addresses A and B, where B contains a colon, give "h:443:A,[B]".
    // Only an IPv6 address contains a colon, and the brackets keep its colons apart from those
    // that separate the fields.
    std::string entry = host + ":" + std::to_string(port) + ":";
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const bool v6 = addresses[i].find(':') != std::string::npos;
        entry += (i ? "," : "") + (v6 ? "[" + addresses[i] + "]" : addresses[i]);
    }
    return entry;
}

} // namespace

// Shared ownership is required, because unsubscribe calls weak_from_this.
std::shared_ptr<GmailUnsubscribeExecutor>
GmailUnsubscribeExecutor::make(const std::string& accountEmail, const QuotaPolicy& policy, Environment environment) {
    return std::make_shared<GmailUnsubscribeExecutor>(Token{}, accountEmail, policy, std::move(environment));
}

GmailUnsubscribeExecutor::GmailUnsubscribeExecutor(Token, const std::string& accountEmail, const QuotaPolicy& policy,
                                                   Environment environment)
    : policy_(policy), backoff_(policy), accountTag_(redactedTag(accountEmail)), environment_(std::move(environment)) {
    Platform::HTTP::URLSessionConfiguration configuration;
    // A supplied configuration is taken with its own timeouts; the policy's timeouts apply only to
    // the default one.
    if (environment_.configuration) {
        configuration = *environment_.configuration;
    } else {
        configuration.timeoutIntervalForRequest = policy_.requestTimeout();
        configuration.timeoutIntervalForResource = policy_.resourceTimeout();
    }
    // Applied to either configuration and before the session is created from it. tryEndpoint reads
    // 3xx answers itself, and a redirect that was followed would reach a host whose addresses had
    // not been checked.
    GmailUnsubscribeRedirectRefusal::apply(configuration);
    urlSession_ = std::make_shared<Platform::HTTP::URLSession>(std::move(configuration));
    if (!environment_.clock) {
        environment_.clock = Platform::Concurrency::ContinuousClock::shared();
    }
    // tryEndpoint hands over the resolver and dereferences the clock without checking them, so
    // both need a default here.
    if (!environment_.resolve) {
        environment_.resolve = UnsubscribeAddressGuard::systemResolve;
    }
}

// The publisher holds the executor weakly and finishes without a value if it is gone by the time
// of subscription. The running task holds it strongly until the work is done.
Platform::Publishers::AnyPublisher<GmailUnsubscribeOutcomes, std::exception_ptr>
GmailUnsubscribeExecutor::unsubscribe(std::vector<GmailSenderUnsubscribeRequest> requests) {
    using Publisher = Platform::Publishers::AnyPublisher<GmailUnsubscribeOutcomes, std::exception_ptr>;
    std::weak_ptr<GmailUnsubscribeExecutor> weak = weak_from_this();
    return Publisher::create([weak, requests = std::move(requests)](Publisher::CreateSubscriber subscriber) {
        auto executor = weak.lock();
        if (!executor) {
            subscriber.send(Completion<std::exception_ptr>::finished());
            return AnyCancellable();
        }
        const Platform::Concurrency::Task<void> work([executor, requests, subscriber] {
            GmailUnsubscribeOutcomes outcomes;
            for (const auto& request : requests) {
                // Cancellation ends the loop but the outcomes gathered so far are still sent;
                // senders that were not reached are missing from the map.
                if (Platform::Concurrency::isCancelled()) {
                    break;
                }
                // If a sender occurs twice in the requests, both are carried out and the later
                // outcome replaces the earlier.
                outcomes.insert_or_assign(request.senderEmail, executor->unsubscribeSender(request));
            }
            subscriber.send(outcomes);
            subscriber.send(Completion<std::exception_ptr>::finished());
        });
        return AnyCancellable([work] { work.cancel(); });
    });
}

// The first endpoint that accepts decides the result and the rest are left alone. Otherwise the
// first unanswered outcome takes precedence over the first failed one: if three endpoints give
// http(404), network(7) and http(500), the result is network(7).
GmailUnsubscribeOutcome
GmailUnsubscribeExecutor::unsubscribeSender(const GmailSenderUnsubscribeRequest& request) const {
    const std::string prefix = "📧 Gmail unsubscribe [" + accountTag_ + "]: " + accountTag(request.senderEmail);
    const auto warn = [&](const std::string& rest) {
        Platform::LogKit::logWarning(environment_.category, [line = prefix + rest] { return line; });
    };
    std::vector<std::string> endpoints;
    for (const auto& capability : request.capabilities) {
        if (capability.endpoint()) {
            endpoints.push_back(*capability.endpoint());
        }
    }
    if (endpoints.empty()) {
        warn(" → no one-click endpoint, nothing attempted");
        return GmailUnsubscribeOutcome::unavailable();
    }
    if (endpoints.size() > maximumEndpoints) {
        Platform::LogKit::logInfo(environment_.category, [line = prefix + " → " + std::to_string(endpoints.size()) +
                                                                 " endpoints published, trying the newest " +
                                                                 std::to_string(maximumEndpoints)] { return line; });
        // Keeps the front of the list, so the capabilities have to arrive newest first for the log
        // line above to be true.
        endpoints.resize(maximumEndpoints);
    }
    std::optional<GmailUnsubscribeOutcome> firstFailed;
    std::optional<GmailUnsubscribeOutcome> firstUnanswered;
    const auto n = endpoints.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Platform::Concurrency::isCancelled()) {
            warn(" → cancelled after " + std::to_string(i) + " of " + std::to_string(n) + " endpoints");
            // An earlier failed outcome is not returned here, because the remaining endpoints were
            // never tried: after one http(404) and then a cancellation, the result is unanswered
            // with "cancelled".
            return firstUnanswered.value_or(GmailUnsubscribeOutcome::unanswered("cancelled"));
        }
        auto outcome =
            tryEndpoint(prefix, endpoints[i], "endpoint " + std::to_string(i + 1) + " of " + std::to_string(n));
        switch (outcome.value()) {
        case GmailUnsubscribeOutcome::Case::unsubscribed:
            return outcome;
        case GmailUnsubscribeOutcome::Case::failed:
            if (!firstFailed) {
                firstFailed = std::move(outcome);
            }
            break;
        case GmailUnsubscribeOutcome::Case::unanswered:
            if (!firstUnanswered) {
                firstUnanswered = std::move(outcome);
            }
            break;
        // tryEndpoint does not return this case; it is listed so that the switch covers the whole
        // enumeration.
        case GmailUnsubscribeOutcome::Case::unavailable:
            break;
        }
    }
    return firstUnanswered ? *firstUnanswered : firstFailed.value_or(GmailUnsubscribeOutcome::unanswered("cancelled"));
}

// Any 2xx or 3xx answer counts as unsubscribed, and another status as failed, once the retries for
// 429 are used up. A refused address, a transport error or a cancellation gives unanswered, since
// no verdict came from the server.
GmailUnsubscribeOutcome GmailUnsubscribeExecutor::tryEndpoint(const std::string& prefix, const std::string& address,
                                                              const std::string& label) const {
    const auto url = Platform::Foundation::URL::parse(address);
    const std::string host = hostOf(url);
    const auto info = [&](const std::string& rest) {
        Platform::LogKit::logInfo(environment_.category, [line = prefix + rest] { return line; });
    };
    const auto warn = [&](const std::string& rest) {
        Platform::LogKit::logWarning(environment_.category, [line = prefix + rest] { return line; });
    };
    const auto cancelled = [&] {
        warn(" → POST " + host + " cancelled (" + label + ")");
        return GmailUnsubscribeOutcome::unanswered("cancelled");
    };

    // The target comes from a header anyone can write: only public addresses, and the transfer pinned to them.
    auto addresses = UnsubscribeAddressGuard::checkedAddresses(host, environment_.resolve);
    // The test hook is asked only after the check has turned the host down, and the host text then
    // serves as its own address.
    if (!addresses && environment_.testAllowsAddress && environment_.testAllowsAddress(host)) {
        addresses = std::vector<std::string>{host};
    }
    // The parsed URL is tested here as well, because its port is read below without another check.
    if (!addresses || !url) {
        warn(" → POST " + host + " refused, not a public address (" + label + ")");
        return GmailUnsubscribeOutcome::unanswered("refused(address)");
    }
    Platform::HTTP::URLRequest request;
    request.method = "POST";
    request.url = address;
    request.setValue("application/x-www-form-urlencoded", "Content-Type");
    // The fixed form body of a one-click unsubscribe as set out in RFC 8058; it has to match the
    // content type above.
    request.body = "List-Unsubscribe=One-Click";
    std::string pinnedHost = host;
    // A URL writes an IPv6 literal host in brackets, and they are cut off for the host field of
    // the pinning entry. The length test keeps the subtraction from wrapping around.
    if (pinnedHost.size() >= 2 && pinnedHost.front() == '[') {
        pinnedHost = pinnedHost.substr(1, pinnedHost.size() - 2);
    }
    // Without the pinning, the transfer would look the name up again and could get an address
    // other than those checked above.
    request.resolvedAddresses = {pinning(pinnedHost, url->port().value_or(443), *addresses)};

    const auto& clock = *environment_.clock;
    // k counts the retries after a 429, so a maxRetries of 3 allows four requests: the first and
    // those with k at 1, 2 and 3. Every other path in the body returns, so the loop needs no
    // condition of its own.
    for (std::int64_t k = 0;; ++k) {
        const auto started = clock.now();
        Platform::HTTP::HTTPURLResponse response;
        try {
            response = urlSession_->bytes(request).response;
        } catch (const Platform::Concurrency::CancellationError&) {
            return cancelled();
        } catch (...) {
            const auto identity = ErrorIdentity::identify(std::current_exception());
            warn(" → POST " + host + " transport failure (" + identity.domain + ":" + std::to_string(identity.code) +
                 ") in " + twoDecimals((clock.now() - started).toSeconds()) + "s (" + label + ")");
            // A transport failure is not retried here; unsubscribeSender moves on to the next
            // endpoint.
            return GmailUnsubscribeOutcome::unanswered("network(" + std::to_string(identity.code) + ")");
        }
        const std::string elapsed = twoDecimals((clock.now() - started).toSeconds()) + "s";
        const int status = response.statusCode;
        if (status >= 200 && status <= 299) {
            info(" → POST " + host + " HTTP " + std::to_string(status) + " in " + elapsed + " (" + label + ")");
            return GmailUnsubscribeOutcome::unsubscribed();
        }
        if (status >= 300 && status <= 399) {
            std::string redirect;
            // The target is used only for the log line. A relative Location has no host, so the
            // current host is named instead.
            if (const auto location = response.value("Location")) {
                const auto target = Platform::Foundation::URL::parse(*location);
                const auto targetHost = target ? target->host() : std::nullopt;
                redirect = ", pointing at " + (targetHost && !targetHost->empty() ? *targetHost : host);
            }
            info(" → POST " + host + " HTTP " + std::to_string(status) + " accepted in " + elapsed + " (" + label +
                 redirect + ")");
            return GmailUnsubscribeOutcome::unsubscribed();
        }
        // Once k reaches maxRetries, a 429 falls through to the end of the loop body and is
        // returned as failed with "http(429)".
        if (status == 429 && k < backoff_.maxRetries) {
            const double delay = backoff_.delay(k);
            warn(" → POST " + host + " HTTP 429 in " + elapsed + " (" + label +
                 "); backing off (attempt=" + std::to_string(k) + ", delay=" + twoDecimals(delay) + "s)");
            try {
                // Senders are handled one after another, so the cap limits how long one endpoint
                // can hold up those behind it. A cancellation during the wait ends the attempt.
                sleep(std::min(delay, maximumWaitSeconds), clock);
            } catch (const Platform::Concurrency::CancellationError&) {
                return cancelled();
            }
            continue;
        }
        warn(" → POST " + host + " HTTP " + std::to_string(status) + " in " + elapsed + " (" + label + "; " +
             endpointDescription(address) + ")");
        return GmailUnsubscribeOutcome::failed("http(" + std::to_string(status) + ")");
    }
}

// Describes a link for the log by its shape alone, because path segments and parameter values can
// identify the recipient. A path of /u/abc with the query id=7&list=x gives "link 2 path segments,
// params id,list". An address that cannot be parsed gives zero segments and no params.
std::string GmailUnsubscribeExecutor::endpointDescription(const std::string& address) {
    const auto url = Platform::Foundation::URL::parse(address);
    std::size_t segments = 0;
    std::string names;
    if (url) {
        const std::string path = url->path();
        for (std::size_t at = 0; at <= path.size();) {
            // When no slash is left, find returns npos and the min turns it into the end of the
            // path. Empty segments are not counted, so /a//b/ has two.
            const auto slash = std::min(path.find('/', at), path.size());
            segments += slash > at ? 1 : 0;
            at = slash + 1;
        }
        const std::string query = url->query().value_or("");
        for (std::size_t at = 0; at < query.size();) {
            const auto amp = std::min(query.find('&', at), query.size());
            const std::string item = query.substr(at, amp - at);
            // An item without an equals sign is left out altogether, since its text could itself
            // be a value.
            if (const auto equals = item.find('='); equals != std::string::npos) {
                names += (names.empty() ? "" : ",") + item.substr(0, equals);
            }
            at = amp + 1;
        }
    }
    return "link " + std::to_string(segments) + " path " + (segments == 1 ? "segment" : "segments") + ", " +
           (names.empty() ? "no params" : "params " + names);
}

} // namespace MailboxGateway
