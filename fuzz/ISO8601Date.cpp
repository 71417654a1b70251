// ISO 8601 dates: what reads writes text that reads back to the same date and writes the same text again, with and
// without fractions, alone and as JSON.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/JSONCoding.hpp>

#include <cmath>

using namespace Platform::Foundation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = RuvoFuzz::text(data, size);

    if (const auto date = Date::fromISO8601(input)) {
        const std::string written = date->iso8601String();
        const auto reread = Date::fromISO8601(written);
        RUVO_FUZZ_CHECK(reread == date);
        RUVO_FUZZ_CHECK(reread->iso8601String() == written);
        RUVO_FUZZ_CHECK(Date::fromISO8601(written, true) == date);
    }

    if (const auto date = Date::fromISO8601(input, true)) {
        const std::string whole = date->iso8601String();
        const auto wholeDate = Date::fromISO8601(whole);
        RUVO_FUZZ_CHECK(wholeDate.has_value());
        RUVO_FUZZ_CHECK(wholeDate->timeIntervalSinceReferenceDate() ==
                        std::floor(date->timeIntervalSinceReferenceDate()));

        const std::string written = date->iso8601String(true);
        const auto reread = Date::fromISO8601(written, true);
        // Rounding to milliseconds may carry the very last fraction of year 9999 into year 10000, which no text holds.
        RUVO_FUZZ_CHECK(reread.has_value() || written.starts_with("10000-"));
        if (reread) {
            // Half a millisecond of rounding, and a few steps of the double, which are tens of microseconds by 9999.
            const double seconds = std::fabs(date->timeIntervalSinceReferenceDate());
            const double step = std::nextafter(seconds, HUGE_VAL) - seconds;
            RUVO_FUZZ_CHECK(std::fabs(reread->timeIntervalSince(*date)) <= 0.0005 + 4 * step);
            RUVO_FUZZ_CHECK(reread->iso8601String(true) == written);
        }
    }

    const JSONEncoder encoder({.dateCodingStrategy = DateCodingStrategy::iso8601});
    const JSONDecoder decoder({.dateCodingStrategy = DateCodingStrategy::iso8601});
    try {
        const Date date = decoder.decode<Date>(input);
        const std::string json = encoder.encode(date);
        RUVO_FUZZ_CHECK(decoder.decode<Date>(json) == date);
        RUVO_FUZZ_CHECK(encoder.encode(decoder.decode<Date>(json)) == json);
    } catch (const DecodingError&) {
    }

    // Any seconds count: the ISO 8601 encoder either writes text its decoder reads or refuses the date.
    if (size == sizeof(double)) {
        double seconds = 0;
        __builtin_memcpy(&seconds, data, sizeof seconds);
        try {
            const std::string json = encoder.encode(Date(seconds));
            const Date reread = decoder.decode<Date>(json);
            RUVO_FUZZ_CHECK(reread.timeIntervalSinceReferenceDate() == std::floor(seconds));
        } catch (const EncodingError&) {
        }
    }
    return 0;
}
