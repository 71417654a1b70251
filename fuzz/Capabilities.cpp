// Capability identifiers and capability JSON: an accepted identifier keeps its text, and removing file paths from
// any JSON value leaves none to remove. Invocations and progress round-trip; the input validator never throws,
// changes nothing but unquoted enumerated strings, and accepts its own output unchanged.
#include "FuzzCheck.hpp"
#include "RecordRoundTrip.hpp"

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityInputValidator.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityInvocation.hpp>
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

/// One parameter of each kind, nested one-key objects included.
const CapabilitySchema& schema() {
    using P = CapabilityParameter;
    using K = CapabilityParameter::Kind;
    static const CapabilitySchema value(
        {
            {"mode", P::oneOf({"junk", "all"}, "")},
            {"name", P::string("")},
            {"limit", P(K::Integer{P::IntegerRange{1, 50}}, "")},
            {"flag", P(K::Boolean{}, "")},
            {"tags", P::stringArray(1, 3, "")},
            {"rows", P::objectArray({{"x", ""}, {"y", ""}}, {"y"}, 4, "")},
            {"cats", P::oneOfArray({"b", "a"}, "")},
            {"filter", P::oneKeyObject({{"kind", P::oneOf({"junk", "all"}, "")},
                                        {"deep", P::oneKeyObject({{"n", P(K::Integer{}, "")}}, "")}},
                                       "")},
        },
        {"mode"});
    return value;
}

void checkValidation(const CapabilityJSON& value) {
    const auto* object = value.objectValue();
    if (object == nullptr) {
        return;
    }
    CapabilityArgumentMap arguments;
    for (const auto& [key, member] : *object) {
        arguments.emplace(key, member);
    }
    const CapabilityInputValidator validator;
    const auto result = validator.validate(arguments, schema());
    if (!result) {
        RUVO_FUZZ_CHECK(std::holds_alternative<CapabilityFailure::InvalidInput>(result.error().value()));
        return;
    }
    RUVO_FUZZ_CHECK(result->values().size() == arguments.size());
    for (const auto& [key, member] : result->values()) {
        const auto& given = arguments.at(key);
        RUVO_FUZZ_CHECK(member == given || (given.stringValue() != nullptr && member.stringValue() != nullptr &&
                                            "\"" + std::string(*member.stringValue()) + "\"" == *given.stringValue()));
    }
    const auto again = validator.validate(result->values(), schema());
    RUVO_FUZZ_CHECK(again && again->values() == result->values());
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
        checkValidation(value);
        RuvoFuzz::expectRoundTrip<CapabilityInvocation>(value, input);
        RuvoFuzz::expectRoundTrip<CapabilityProgress>(value, input);
    } catch (const Platform::Foundation::DecodingError&) {
    }
    return 0;
}
