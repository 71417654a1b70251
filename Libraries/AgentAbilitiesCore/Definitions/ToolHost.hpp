#pragma once

#include <AgentAbilitiesCore/Definitions/CleanupToolNames.hpp>

#include <array>

namespace AgentAbilitiesCore {

/// Where a tool is offered: the skill host (bare tool names) or the in-app chat (prefixed names).
enum class ToolHost { rSkill, chat };

/// Every host, in declaration order.
inline constexpr std::array allToolHosts{ToolHost::rSkill, ToolHost::chat};

/// The names under which `host` offers the tools.
[[nodiscard]] const CleanupToolNames& toolNames(ToolHost host);

} // namespace AgentAbilitiesCore
