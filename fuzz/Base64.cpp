// Base64: decoded bytes encode to text that decodes to the same bytes, and any bytes survive encoding.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/Base64.hpp>
#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/JSONCoding.hpp>

using namespace Platform::Foundation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = RuvoFuzz::text(data, size);
    if (const auto bytes = base64Decoded(input)) {
        const std::string encoded = base64Encoded(*bytes);
        RUVO_FUZZ_CHECK(base64Decoded(encoded) == bytes);
        RUVO_FUZZ_CHECK(encoded.size() == input.size());
    }
    const std::span<const std::uint8_t> raw(data, size);
    const std::string encoded = base64Encoded(raw);
    const auto decoded = base64Decoded(encoded);
    RUVO_FUZZ_CHECK(decoded && std::equal(decoded->begin(), decoded->end(), raw.begin(), raw.end()));

    try {
        const Data value = JSONDecoder().decode<Data>(input);
        RUVO_FUZZ_CHECK(JSONDecoder().decode<Data>(JSONEncoder().encode(value)) == value);
    } catch (const DecodingError&) {
    }
    return 0;
}
