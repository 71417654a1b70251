/*
 * Supplies the schema parts that performance tools share, so their step and list arguments carry
 * the same names, bounds and descriptions. A tool assembles its own parameters, with listID where
 * it takes a list, and then passes the map through withStepPair.
 */
#include <AgentAbilitiesCore/Definitions/PerformanceToolParameters.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <string>

namespace AgentAbilitiesCore::PerformanceToolParameters {

namespace Catalog = SparrowickCapabilityCatalog;

const CapabilitySchema::Parameters& stepPair() {
    using Kind = CapabilityParameter::Kind;
    using Range = CapabilityParameter::IntegerRange;
    // The total starts at 2 because a single call needs no pair, while the step itself counts from
    // 1.
    static const CapabilitySchema::Parameters pair{
        {std::string(Catalog::parameterStep),
         CapabilityParameter(Kind::Integer{Range{1, Catalog::maxSteps}},
                             "Optional, with steps: which step of a request in steps this call belongs to.")},
        {std::string(Catalog::parameterSteps),
         CapabilityParameter(Kind::Integer{Range{2, Catalog::maxSteps}},
                             "Optional, with step: how many steps the request has.")},
    };
    return pair;
}

// Takes the map by value, so a caller can move its own in, and the shared pair is only read.
CapabilitySchema::Parameters withStepPair(CapabilitySchema::Parameters parameters) {
    for (const auto& [name, parameter] : stepPair()) {
        // Replaces an entry of the same name, where a plain insert would keep the caller's.
        parameters.insert_or_assign(name, parameter);
    }
    return parameters;
}

CapabilityParameter listID(std::string_view verb) {
    // The verb lands inside the sentence, so it needs the third person: "runs" gives "only when
    // the call runs the selection".
    return CapabilityParameter::string("Optional: only when the call " + std::string(verb) +
                                       " the selection of a list Ruvo shows as a card: that list's list_id, 1 to 64 "
                                       "letters, digits, dots, dashes or underscores.");
}

} // namespace AgentAbilitiesCore::PerformanceToolParameters
