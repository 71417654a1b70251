// Window forms read from arbitrary bytes: a decoding error or a form, never a crash; a form read back writes the
// coded form of its case and reads back to itself.
#include "FuzzCheck.hpp"

#include <RuvoDesignKit/Windows/WindowForm.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

using Platform::Foundation::JSONDecoder;
using Platform::Foundation::JSONEncoder;
using RuvoDesignKit::WindowForm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = RuvoFuzz::text(data, size);
    WindowForm form = WindowForm::companion();
    try {
        form = JSONDecoder().decode<WindowForm>(text);
    } catch (const Platform::Foundation::DecodingError&) {
        return 0;
    }
    const auto written = JSONEncoder().encode(form);
    RUVO_FUZZ_CHECK(written == R"({"companion":{}})" || written == R"({"classic":{"isFull":false}})" ||
                    written == R"({"classic":{"isFull":true}})");
    RUVO_FUZZ_CHECK(JSONDecoder().decode<WindowForm>(written) == form);
    return 0;
}
