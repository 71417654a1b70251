#pragma once

#include <string_view>

namespace Platform::ModuleKit {

/// What a module flow is doing, as telemetry names it.
enum class ModuleFlowContext { refresh, scan, cleanup, idle };

/// "refresh", "scan", "cleanup", "idle".
[[nodiscard]] constexpr std::string_view rawValue(ModuleFlowContext context) {
    switch (context) {
    case ModuleFlowContext::refresh:
        return "refresh";
    case ModuleFlowContext::scan:
        return "scan";
    case ModuleFlowContext::cleanup:
        return "cleanup";
    case ModuleFlowContext::idle:
        break;
    }
    return "idle";
}

} // namespace Platform::ModuleKit
