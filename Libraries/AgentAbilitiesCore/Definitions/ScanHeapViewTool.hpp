#pragma once

#include <AgentAbilitiesCore/Definitions/ToolDefinition.hpp>

namespace AgentAbilitiesCore {

/// scan_heap_view: the chat's scan of the Heap View module.
struct ScanHeapViewTool {
    ScanHeapViewTool() = delete;

    [[nodiscard]] static const ToolDefinition& definition();
};

} // namespace AgentAbilitiesCore
