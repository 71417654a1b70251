// Window forms and overlay identifiers read from arbitrary bytes: a decoding error or a value, never a crash; a
// value read back writes the coded form of its case and reads back to itself.
#include "FuzzCheck.hpp"

#include <RuvoDesignKit/Windows/OverlayWindowPlacement.hpp>
#include <RuvoDesignKit/Windows/WindowForm.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

using Platform::Foundation::JSONDecoder;
using Platform::Foundation::JSONEncoder;
using RuvoDesignKit::OverlayWindowIdentifier;
using RuvoDesignKit::WindowForm;

namespace {

void checkWindowForm(std::string_view text) {
    WindowForm form = WindowForm::companion();
    try {
        form = JSONDecoder().decode<WindowForm>(text);
    } catch (const Platform::Foundation::DecodingError&) {
        return;
    }
    const auto written = JSONEncoder().encode(form);
    RUVO_FUZZ_CHECK(written == R"({"companion":{}})" || written == R"({"classic":{"isFull":false}})" ||
                    written == R"({"classic":{"isFull":true}})");
    RUVO_FUZZ_CHECK(JSONDecoder().decode<WindowForm>(written) == form);
}

void checkOverlayWindowIdentifier(std::string_view text) {
    auto identifier = OverlayWindowIdentifier::feedback();
    try {
        identifier = JSONDecoder().decode<OverlayWindowIdentifier>(text);
    } catch (const Platform::Foundation::DecodingError&) {
        return;
    }
    const auto written = JSONEncoder().encode(identifier);
    RUVO_FUZZ_CHECK(identifier.isFeedback() ? written == R"({"feedback":{}})"
                                            : written.starts_with(R"({"custom":{"_0":)"));
    RUVO_FUZZ_CHECK(JSONDecoder().decode<OverlayWindowIdentifier>(written) == identifier);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);
    checkWindowForm(text);
    checkOverlayWindowIdentifier(text);
    return 0;
}
