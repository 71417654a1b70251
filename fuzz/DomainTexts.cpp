// The domain's validated texts: what one accepts keeps its text and is accepted again.
#include "FuzzCheck.hpp"

#include <RuvoDomain/Telemetry/TelemetryModelName.hpp>
#include <RuvoDomain/Telemetry/TelemetryToken.hpp>
#include <RuvoDomain/Turn/RuvoToolID.hpp>

using namespace RuvoDomain;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);
    if (const auto token = TelemetryToken::make(text)) {
        RUVO_FUZZ_CHECK(token->rawValue() == text && isTelemetryTokenText(text));
        RUVO_FUZZ_CHECK(!text.empty() && text.size() <= TelemetryToken::maxLength);
    }
    if (const auto name = TelemetryModelName::make(text)) {
        RUVO_FUZZ_CHECK(name->rawValue() == text && text.size() <= TelemetryModelName::maxLength);
    }
    if (const auto tool = RuvoToolID::make(text)) {
        RUVO_FUZZ_CHECK(text.starts_with(tool->tarnToolID()));
        RUVO_FUZZ_CHECK(RuvoToolID::make(tool->tarnToolID()) == tool);
    }
    return 0;
}
