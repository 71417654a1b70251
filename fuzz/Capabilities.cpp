// Capability identifiers and capability JSON: an accepted identifier keeps its text, and removing file paths from
// any JSON value leaves none to remove.
#include "FuzzCheck.hpp"

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>
#include <Platform/Foundation/JSONCoding.hpp>

using namespace AgentAbilitiesCore;

namespace {

bool holdsPath(const CapabilityJSON& value) {
    if (const auto* array = value.arrayValue()) {
        for (const auto& element : *array) {
            if (holdsPath(element)) {
                return true;
            }
        }
    }
    if (const auto* object = value.objectValue()) {
        for (const auto& [key, member] : *object) {
            if (key == "path" || holdsPath(member)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = RuvoFuzz::text(data, size);
    if (const auto id = CapabilityID::make(input)) {
        RUVO_FUZZ_CHECK(id->rawValue() == input && CapabilityID::isValidRawValue(input));
    } else {
        RUVO_FUZZ_CHECK(!CapabilityID::isValidRawValue(input));
    }
    try {
        const auto value = Platform::Foundation::JSONDecoder().decode<CapabilityJSON>(input);
        const auto cleaned = removingFilePaths(value);
        RUVO_FUZZ_CHECK(!holdsPath(cleaned));
        RUVO_FUZZ_CHECK(removingFilePaths(cleaned) == cleaned);
    } catch (const Platform::Foundation::DecodingError&) {
    }
    return 0;
}
