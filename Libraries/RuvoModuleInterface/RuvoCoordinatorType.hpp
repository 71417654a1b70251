#pragma once

#include <RuvoModuleInterface/PlatformHandles.hpp>
#include <RuvoModuleInterface/RuvoSidebarModuleInfo.hpp>

namespace RuvoModuleInterface {

/// The assistant module as the host keeps it: its sidebar entry and the root view controller that the host embeds
/// in its window. Read on the main thread.
class RuvoCoordinatorType {
public:
    virtual ~RuvoCoordinatorType() = default;

    [[nodiscard]] virtual RuvoSidebarModuleInfo moduleInfo() const = 0;
    [[nodiscard]] virtual ViewControllerHandle rootViewController() const = 0;
};

} // namespace RuvoModuleInterface
