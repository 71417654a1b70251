/*
 * Sorts the outcome of a request into one of six failures and renders a failure as log text or as
 * a GmailFailureKind. classify looks at the transport error first, then at the status, then at the
 * body, and relies on the free functions below for local write errors, Retry-After and rate-limit
 * bodies. Underlying errors travel as exception pointers, so reading one means rethrowing it or
 * asking ErrorIdentity.
 */
#include <MailboxGateway/Transport/GmailRequestFailure.hpp>

#include <MailboxGateway/Transport/ErrorBody.hpp>
#include <MailboxGateway/Transport/ErrorIdentity.hpp>
#include <MailboxGateway/Transport/GmailMessagesError.hpp>

#include <Platform/Foundation/Data.hpp>
#include <Platform/HTTP/HTTPURLResponse.hpp>

#include <cmath>
#include <cstdlib>
#include <ctype.h>
#include <locale.h>

namespace MailboxGateway {

namespace {

// Counts the error itself and those below it, and also ends the walk on a chain that loops back to
// itself.
constexpr int maximumErrorsExamined = 5;

locale_t cLocale() {
    // Created once and kept for the life of the process. With it "1.5" parses alike under a
    // process locale that writes a decimal comma.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

std::string_view trimmingSpacesAndTabs(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Without this test a blank text would make substr start at npos and throw. For two spaces,
    // "120" and a tab, first is 2 and the last match is 4, so 3 characters remain.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string identityText(const std::exception_ptr& error) {
    const auto identity = ErrorIdentity::identify(error);
    return identity.domain + ":" + std::to_string(identity.code);
}

} // namespace

std::optional<GmailAPIError> GmailRequestFailure::apiError() const {
    const auto* fatal = std::get_if<Fatal>(&value_);
    // The null test is needed because rethrowing a null exception pointer is undefined.
    if (!fatal || !fatal->underlying) {
        return std::nullopt;
    }
    try {
        std::rethrow_exception(fatal->underlying);
    } catch (const GmailAPIError& error) {
        return error;
    } catch (...) {
        return std::nullopt;
    }
}

std::string GmailRequestFailure::reasonText() const {
    // One overload per alternative: a new alternative in Value does not compile until it is given
    // a text here.
    struct Visitor {
        const GmailRequestFailure& failure;
        std::string operator()(const RateLimited&) const { return "rateLimited"; }
        std::string operator()(const Network& network) const {
            return "network(" + identityText(network.underlying) + ")";
        }
        std::string operator()(const LocalWriteFailed& local) const {
            return "localWriteFailed(" + identityText(local.underlying) + ")";
        }
        std::string operator()(const Fatal& fatal) const {
            if (const auto error = failure.apiError()) {
                return "fatal(http=" + std::to_string(error->statusCode()) + ")";
            }
            return "fatal(" + identityText(fatal.underlying) + ")";
        }
        std::string operator()(const AuthInvalid&) const { return "authInvalid"; }
        std::string operator()(const Parsing&) const { return "parsing"; }
    };
    return std::visit(Visitor{*this}, value_);
}

GmailFailureKind GmailRequestFailure::gmailFailureKind() const {
    // The kind follows the alternative, not the status: a 403 whose body names a rate limit maps
    // to rateLimited, a plain 403 to other with 403.
    struct Visitor {
        const GmailRequestFailure& failure;
        GmailFailureKind operator()(const RateLimited&) const { return GmailFailureKind::rateLimited(); }
        GmailFailureKind operator()(const Network&) const { return GmailFailureKind::network(); }
        GmailFailureKind operator()(const LocalWriteFailed&) const { return GmailFailureKind::localFailure(); }
        GmailFailureKind operator()(const Fatal&) const {
            if (const auto error = failure.apiError()) {
                return GmailFailureKind::other(error->statusCode());
            }
            return GmailFailureKind::other();
        }
        GmailFailureKind operator()(const AuthInvalid&) const { return GmailFailureKind::authInvalid(); }
        GmailFailureKind operator()(const Parsing&) const { return GmailFailureKind::parsing(); }
    };
    return std::visit(Visitor{*this}, value_);
}

std::optional<GmailRequestFailure>
GmailRequestFailure::classify(const std::optional<Platform::HTTP::HTTPURLResponse>& response,
                              const std::exception_ptr& error, const std::optional<Platform::Foundation::Data>& data,
                              std::string_view serviceName) {
    if (error) {
        return isLocalWriteFailure(error) ? localWriteFailed(error) : network(error);
    }
    if (!response) {
        return network(std::make_exception_ptr(GmailMessagesError(GmailMessagesError::Case::noData)));
    }
    const std::int64_t status = response->statusCode;
    if (status >= 200 && status <= 299) {
        return std::nullopt;
    }
    if (status == 429) {
        return rateLimited(retryAfterSeconds(*response));
    }
    // Stands before the body test, so a 401 stays authInvalid even if its body names a rate limit.
    if (status == 401) {
        return authInvalid();
    }
    if (isRateLimitBody(data)) {
        return rateLimited(retryAfterSeconds(*response));
    }
    // The payload is a GmailAPIError on both paths. A 502 with an unreadable body gets the text
    // "Gmail API request failed with HTTP 502", and its status still reaches the executor's
    // server-error rule.
    std::optional<GmailAPIError> apiError;
    if (data) {
        apiError = GmailAPIError::parse(*data, status, serviceName);
    }
    if (!apiError) {
        apiError.emplace(status, "Gmail API request failed with HTTP " + std::to_string(status));
    }
    return fatal(std::make_exception_ptr(*apiError));
}

bool isLocalWriteFailure(const std::exception_ptr& error) {
    // Walks from the outer error to its causes, since a full disk may be wrapped in a more general
    // error: a URL error over POSIX 28 is found in the second pass. A null error skips the loop
    // and gives false.
    std::exception_ptr current = error;
    for (int examined = 0; current && examined < maximumErrorsExamined; ++examined) {
        auto identity = ErrorIdentity::identify(current);
        if ((identity.domain == ErrorIdentity::posixDomain && identity.code == 28) ||
            (identity.domain == ErrorIdentity::urlDomain && identity.code == -3003)) {
            return true;
        }
        current = std::move(identity.underlying);
    }
    return false;
}

std::optional<double> retryAfterSeconds(const Platform::HTTP::HTTPURLResponse& response) {
    const auto header = response.value("Retry-After");
    if (!header) {
        return std::nullopt;
    }
    const std::string text(trimmingSpacesAndTabs(*header));
    // strtod would skip a leading line break; the header's value must be the number alone.
    if (text.empty() || isspace_l(static_cast<unsigned char>(text.front()), cLocale())) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double seconds = strtod_l(text.c_str(), &end, cLocale());
    // The number must reach the end of the text: "120" passes, "12abc" stops after two characters,
    // and a date stops at its first letter. "1e999" overflows to infinity and fails the finite
    // test.
    if (end != text.c_str() + text.size() || !std::isfinite(seconds) || seconds < 0) {
        return std::nullopt;
    }
    return seconds + 0.0; // -0 reads as 0
}

bool isRateLimitBody(const std::optional<Platform::Foundation::Data>& body) {
    if (!body) {
        return false;
    }
    const auto document = detail::ErrorBody::read(*body);
    if (!document) {
        return false;
    }
    for (const auto& reason : document->reasons()) {
        if (reason == "rateLimitExceeded" || reason == "userRateLimitExceeded") {
            return true;
        }
    }
    // Asked only when no reason matched. A missing status, or one that is not a string, gives
    // false.
    const auto* status = document->error().find("status");
    return status && status->stringValue() && *status->stringValue() == "RESOURCE_EXHAUSTED";
}

} // namespace MailboxGateway
