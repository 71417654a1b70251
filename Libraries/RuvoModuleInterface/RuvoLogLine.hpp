#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace RuvoModuleInterface {

/// One log line handed to the host.
struct RuvoLogLine {
    enum class Level { debug, info, warning, error };

    Level level;
    /// The component that wrote the line.
    std::string category;
    /// Already formatted.
    std::string message;

    friend bool operator==(const RuvoLogLine&, const RuvoLogLine&) = default;
};

} // namespace RuvoModuleInterface

template <> struct std::hash<RuvoModuleInterface::RuvoLogLine::Level> {
    std::size_t operator()(RuvoModuleInterface::RuvoLogLine::Level level) const noexcept {
        return std::hash<int>()(static_cast<int>(level));
    }
};
