#pragma once

#include <RuvoModuleInterface/RuvoCoordinatorType.hpp>
#include <RuvoModuleInterface/RuvoSidebarModuleInfo.hpp>

#include <memory>

namespace RuvoApplication {
class PlatformController;
}

namespace RuvoModule {

/// What the host keeps of the module: the sidebar entry, the root view controller, and the agreements controller
/// kept alive beside them. Set once at creation.
class RuvoCoordinator final : public RuvoModuleInterface::RuvoCoordinatorType {
public:
    RuvoCoordinator(RuvoModuleInterface::RuvoSidebarModuleInfo moduleInfo,
                    RuvoModuleInterface::ViewControllerHandle rootViewController,
                    std::shared_ptr<RuvoApplication::PlatformController> platformController)
        : moduleInfo_(std::move(moduleInfo)), rootViewController_(std::move(rootViewController)),
          platformController_(std::move(platformController)) {}

    [[nodiscard]] RuvoModuleInterface::RuvoSidebarModuleInfo moduleInfo() const override { return moduleInfo_; }
    [[nodiscard]] RuvoModuleInterface::ViewControllerHandle rootViewController() const override {
        return rootViewController_;
    }
    [[nodiscard]] const std::shared_ptr<RuvoApplication::PlatformController>& platformController() const {
        return platformController_;
    }

private:
    const RuvoModuleInterface::RuvoSidebarModuleInfo moduleInfo_;
    const RuvoModuleInterface::ViewControllerHandle rootViewController_;
    const std::shared_ptr<RuvoApplication::PlatformController> platformController_;
};

} // namespace RuvoModule
