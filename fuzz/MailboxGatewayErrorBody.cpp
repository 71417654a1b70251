// Gmail error answers: any status line, "Retry-After" value and body classify without throwing, and what they give
// keeps its promises (a finite non-negative delay, the status as given, a fatal failure over a provider error).
#include "FuzzCheck.hpp"

#include <MailboxGateway/Transport/GmailRequestFailure.hpp>

#include <Platform/Foundation/Data.hpp>
#include <Platform/HTTP/HTTPURLResponse.hpp>

#include <charconv>
#include <cmath>

using MailboxGateway::GmailAPIError;
using MailboxGateway::GmailRequestFailure;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Three lines: the status, the "Retry-After" value, then the body.
    const RuvoFuzz::TwoParts input(RuvoFuzz::text(data, size));
    const RuvoFuzz::TwoParts rest(input.second);
    int status = 0;
    std::from_chars(input.first.data(), input.first.data() + input.first.size(), status);
    Platform::HTTP::HTTPURLResponse response{status, {}};
    response.headers.add("Retry-After", std::string(rest.first));
    const auto body = Platform::Foundation::Data::fromString(rest.second);

    if (const auto seconds = MailboxGateway::retryAfterSeconds(response)) {
        RUVO_FUZZ_CHECK(std::isfinite(*seconds) && *seconds >= 0);
    }
    const bool rateLimitBody = MailboxGateway::isRateLimitBody(body);
    if (const auto error = GmailAPIError::parse(body, status)) {
        RUVO_FUZZ_CHECK(error->statusCode() == status && error->description() == error->message());
    }
    const auto failure = GmailRequestFailure::classify(response, nullptr, body);
    RUVO_FUZZ_CHECK(!failure == (status >= 200 && status <= 299));
    if (failure && status != 429 && status != 401) {
        RUVO_FUZZ_CHECK(std::holds_alternative<GmailRequestFailure::RateLimited>(failure->value()) == rateLimitBody);
        if (!rateLimitBody) {
            RUVO_FUZZ_CHECK(failure->apiError() && failure->apiError()->statusCode() == status);
        }
    }
    if (failure) {
        RUVO_FUZZ_CHECK(!failure->reasonText().empty());
    }
    return 0;
}
