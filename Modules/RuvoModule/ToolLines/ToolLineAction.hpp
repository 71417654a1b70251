#pragma once

#include <Platform/Foundation/Hasher.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace RuvoModule {

/// The verbs of a tool line, one per state of the call.
struct ToolLineAction {
    /// Shown while the call runs.
    std::string running;
    /// Shown when the call succeeded or failed.
    std::string done;
    /// The phrase put before the subject when the user stopped the call; absent when the line has none.
    std::optional<std::string> stopped;

    friend bool operator==(const ToolLineAction&, const ToolLineAction&) = default;
};

} // namespace RuvoModule

template <> struct std::hash<RuvoModule::ToolLineAction> {
    std::size_t operator()(const RuvoModule::ToolLineAction& action) const {
        return Platform::Foundation::hashValues(action.running, action.done, action.stopped);
    }
};
