// Tool-call arguments as a model sends them: every accessor on every key either reads a value or fails with
// `ToolArgumentError`, the optional ones agree with the required ones, and the dates they read write back as days.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/JSONCoding.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Tools/ToolArgumentError.hpp>
#include <RuvoHarness/Tools/ToolArguments.hpp>

#include <cmath>
#include <string>
#include <vector>

using namespace RuvoHarness;

namespace {

template <typename Require, typename Optional> void expectAgreement(Require require, Optional optional) {
    const auto read = optional();
    try {
        const auto value = require();
        RUVO_FUZZ_CHECK(read.has_value() && *read == value);
    } catch (const ToolArgumentError&) {
        RUVO_FUZZ_CHECK(!read.has_value());
    }
}

void checkDay(Platform::Foundation::Date date) {
    const std::string day = iso8601Day(date);
    const auto midnight = parseISO8601Day(day);
    RUVO_FUZZ_CHECK(midnight.has_value());
    RUVO_FUZZ_CHECK(iso8601Day(*midnight) == day);
    RUVO_FUZZ_CHECK(dateFromISO8601(day) == midnight);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = RuvoFuzz::text(data, size);
    if (const auto date = dateFromISO8601(input)) {
        checkDay(*date);
    }
    if (const auto day = parseISO8601Day(input)) {
        checkDay(*day);
    }

    RuvoHarness::JSONValue value;
    try {
        value = Platform::Foundation::JSONDecoder().decode<RuvoHarness::JSONValue>(input);
    } catch (const Platform::Foundation::DecodingError&) {
        return 0;
    }
    const auto* arguments = value.ifObject();
    if (!arguments) {
        return 0;
    }
    std::vector<std::string> keys{"", "missing"};
    for (const auto& [key, member] : *arguments) {
        keys.push_back(key);
    }
    for (const auto& key : keys) {
        expectAgreement([&] { return requireString(*arguments, key); },
                        [&] { return optionalString(*arguments, key); });
        expectAgreement([&] { return requireInt(*arguments, key); }, [&] { return optionalInt(*arguments, key); });
        expectAgreement([&] { return requireBool(*arguments, key); }, [&] { return optionalBool(*arguments, key); });
        expectAgreement([&] { return requireDouble(*arguments, key); },
                        [&] { return optionalDouble(*arguments, key); });
        if (const auto number = optionalDouble(*arguments, key)) {
            RUVO_FUZZ_CHECK(std::isfinite(*number));
        }
        try {
            if (const auto date = optionalDate(*arguments, key)) {
                checkDay(*date);
            }
        } catch (const ToolArgumentError&) {
        }
    }
    return 0;
}
