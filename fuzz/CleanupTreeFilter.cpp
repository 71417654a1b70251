// A filter argument as a model sends it: a parsed filter reads back from its own JSON, holds a value of its key's
// vocabulary and fits a tree or is refused as not in the module; a refusal always has its message.
#include "FuzzCheck.hpp"

#include <CapabilityFront/Cleanup/CleanupTreeFilter.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <algorithm>
#include <set>

using namespace CapabilityFront;
namespace Vocabulary = AgentAbilitiesCore::CleanupFilterVocabulary;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AgentAbilitiesCore::CapabilityJSON argument;
    try {
        argument = Platform::Foundation::JSONReader::read(RuvoFuzz::text(data, size));
    } catch (const Platform::Foundation::DecodingError&) {
        return 0;
    }
    const auto parsed = CleanupTreeFilter::parse(argument);
    if (!parsed) {
        RUVO_FUZZ_CHECK(!parsed.error().message().empty());
        return 0;
    }
    if (!*parsed) {
        RUVO_FUZZ_CHECK(argument.isNull());
        return 0;
    }
    const auto& filter = **parsed;
    const auto& values = Vocabulary::values(filter.key);
    RUVO_FUZZ_CHECK(std::ranges::find(values, filter.value) != values.end());
    RUVO_FUZZ_CHECK(CleanupTreeFilter::parse(filter.json()) == parsed);
    const std::set<CleanupTreeFilter::Key> every(Vocabulary::allKeys.begin(), Vocabulary::allKeys.end());
    for (const auto kind : AgentAbilitiesCore::allCleanupTreeKinds) {
        if (const auto failure = filter.check(kind, every)) {
            RUVO_FUZZ_CHECK(failure->code() == "invalid_input");
        }
    }
    return 0;
}
