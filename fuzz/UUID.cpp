// UUIDs: parsed text is the canonical text in either letter case, and the canonical text parses to the same value.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/JSONCoding.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <cctype>

using namespace Platform::Foundation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = RuvoFuzz::text(data, size);
    if (const auto uuid = UUID::parse(input)) {
        const std::string canonical = uuid->uuidString();
        RUVO_FUZZ_CHECK(UUID::parse(canonical) == uuid);
        RUVO_FUZZ_CHECK(canonical.size() == input.size());
        for (std::size_t i = 0; i < canonical.size(); ++i) {
            RUVO_FUZZ_CHECK(canonical[i] == std::toupper(static_cast<unsigned char>(input[i])));
        }
    }
    try {
        const UUID value = JSONDecoder().decode<UUID>(input);
        RUVO_FUZZ_CHECK(JSONDecoder().decode<UUID>(JSONEncoder().encode(value)) == value);
    } catch (const DecodingError&) {
    }
    return 0;
}
