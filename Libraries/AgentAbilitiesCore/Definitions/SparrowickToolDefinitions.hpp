#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

#include <optional>
#include <vector>

namespace AgentAbilitiesCore {

/// The one table of the host cleaner's tools, from which both host catalogs, the skill rule files and the handlers
/// read them.
struct SparrowickToolDefinitions {
    SparrowickToolDefinitions() = delete;

    /// Every tool's definition in table order, built once.
    [[nodiscard]] static const std::vector<ToolDefinition>& all();

    /// The row of `id`, or none.
    [[nodiscard]] static std::optional<ToolDefinition> definition(const CapabilityID& id);

    /// The tool of `catalog` that does the work of `id`: `id` itself when the catalog enables it, else the first
    /// enabled descriptor whose row replaces `id` and which equals that row's chat descriptor in every field; none
    /// otherwise.
    [[nodiscard]] static std::optional<CapabilityID> replacement(const CapabilityID& id,
                                                                 const CapabilityCatalog& catalog);
};

} // namespace AgentAbilitiesCore
