#pragma once

#include <AgentAbilitiesCore/Definitions/AgentAbilitiesCoreResources.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaV2.hpp>

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/EmbeddedResources.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The JSON Schema of every document kind and the example documents, shipped as the library's resources. The bytes
// are handed out as they stand: nothing is parsed, checked or kept between calls. Every operation reads the
// library's own set unless given another.
namespace AgentAbilitiesCore::ResultSchemaV2 {

/// The schema of `kind` (ResultSchemaV2.<raw value>.schema.json), or none.
[[nodiscard]] std::optional<Platform::Foundation::Data>
schemaData(Kind kind, const Platform::Foundation::EmbeddedResources& resources = AgentAbilitiesCoreResources::bundle());

/// The names of the example documents (ResultSchemaV2.example.<name>.json at the top level), in byte order.
[[nodiscard]] std::vector<std::string>
exampleNames(const Platform::Foundation::EmbeddedResources& resources = AgentAbilitiesCoreResources::bundle());

/// The example `name`, or none. A name is a key of the set, never a path: one holding "/" gives none.
[[nodiscard]] std::optional<Platform::Foundation::Data>
exampleData(std::string_view name,
            const Platform::Foundation::EmbeddedResources& resources = AgentAbilitiesCoreResources::bundle());

/// The kind of document the example `name` holds, from its first non-empty dot-separated piece, with hyphens where
/// the kind's raw value has underscores ("select" for a scan); none for any other piece.
[[nodiscard]] std::optional<Kind> kindOfExample(std::string_view name);

} // namespace AgentAbilitiesCore::ResultSchemaV2
