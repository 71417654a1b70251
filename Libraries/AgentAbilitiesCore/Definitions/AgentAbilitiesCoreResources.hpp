#pragma once

#include <Platform/Foundation/EmbeddedResources.hpp>

namespace AgentAbilitiesCore {

/// The library's own resource files (the result-schema and example documents), compiled into it from its
/// Resources/ folder.
class AgentAbilitiesCoreResources {
public:
    AgentAbilitiesCoreResources() = delete;

    /// The set, built once on first use.
    [[nodiscard]] static const Platform::Foundation::EmbeddedResources& bundle();
};

} // namespace AgentAbilitiesCore
