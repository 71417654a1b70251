#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityParameter.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace AgentAbilitiesCore {

/// The declared arguments of one capability and the names among them that must be present.
class CapabilitySchema {
public:
    using Parameters = std::map<std::string, CapabilityParameter>;

    /// Stops the process when a required name is not a parameter.
    CapabilitySchema(Parameters parameters, std::set<std::string> required);

    /// No parameters, nothing required.
    static const CapabilitySchema empty;

    [[nodiscard]] const Parameters& parameters() const noexcept { return parameters_; }
    [[nodiscard]] const std::set<std::string>& required() const noexcept { return required_; }

    /// The JSON Schema object models and agents receive as the tool's input schema: "type" "object", "properties",
    /// "required" (always present, names in ascending byte order) and "additionalProperties" false. Every object
    /// it describes is closed and every array demands distinct items. Built anew on each call.
    [[nodiscard]] CapabilityJSON jsonSchema() const;

    friend bool operator==(const CapabilitySchema&, const CapabilitySchema&) = default;

private:
    Parameters parameters_;
    std::set<std::string> required_;
};

inline const CapabilitySchema CapabilitySchema::empty{{}, {}};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CapabilitySchema> {
    std::size_t operator()(const AgentAbilitiesCore::CapabilitySchema& schema) const;
};
