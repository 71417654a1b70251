#pragma once

#include <RuvoModuleInterface/PlatformHandles.hpp>

#include <optional>
#include <string>

namespace RuvoModuleInterface {

/// What the host shows for the assistant in its sidebar.
struct RuvoSidebarModuleInfo {
    /// The images of the selected and the unselected entry.
    struct Icon {
        ImageHandle active;
        ImageHandle inactive;
    };

    std::string title;
    Icon icon;
    /// None shows no badge.
    std::optional<std::string> badge;
};

} // namespace RuvoModuleInterface
