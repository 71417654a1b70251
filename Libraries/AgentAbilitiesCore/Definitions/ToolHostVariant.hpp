#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilitySchema.hpp>
#include <AgentAbilitiesCore/Definitions/ToolTrait.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace AgentAbilitiesCore {

/// How one host offers a tool: the description the model reads, the arguments, the traits only this host's
/// descriptor carries, and whether failures are answered as data.
struct ToolHostVariant {
    std::string summary;
    CapabilitySchema inputSchema;
    std::set<ToolTrait> traits;
    bool answersFailuresAsData;

    /// A copy with each given value in place of the old one; traits and the failure flag stay.
    [[nodiscard]] ToolHostVariant with(std::optional<std::string> summary,
                                       std::optional<CapabilitySchema> inputSchema) const;

    /// For a summary that begins "Read-only: ": without that prefix, its first character upper-cased and
    /// " Read-only." appended. Any other summary is kept.
    [[nodiscard]] ToolHostVariant withReadOnlyNoteAtEnd() const;

    friend bool operator==(const ToolHostVariant&, const ToolHostVariant&) = default;
};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::ToolHostVariant> {
    std::size_t operator()(const AgentAbilitiesCore::ToolHostVariant& variant) const;
};
