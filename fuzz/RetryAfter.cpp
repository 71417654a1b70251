// The "Retry-After" header: a value, when there is one, is a finite number of seconds that is not negative.
#include "FuzzCheck.hpp"

#include <RuvoHarness/Model/APIHTTPFailure.hpp>

#include <cmath>

using RuvoHarness::APIHTTPFailure;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RuvoFuzz::TwoParts input(RuvoFuzz::text(data, size));
    const APIHTTPFailure failure{.status = 429,
                                 .body = {},
                                 .headers =
                                     APIHTTPFailure::Headers{{std::string(input.first), std::string(input.second)}}};
    if (const auto seconds = failure.retryAfter()) {
        RUVO_FUZZ_CHECK(std::isfinite(*seconds) && *seconds >= 0);
    }
    RUVO_FUZZ_CHECK(failure.value(input.first) == std::string(input.second));
    return 0;
}
