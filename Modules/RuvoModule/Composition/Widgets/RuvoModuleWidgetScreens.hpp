#pragma once

#include <RuvoModule/Composition/RuvoModuleScreens.hpp>

#include <memory>

class QWidget;

namespace RuvoModule {

/// The module's screens drawn with widgets; the entry "RuvoModuleScreens" of this library answers one of these.
class RuvoModuleWidgetScreens final : public RuvoModuleScreens {
public:
    [[nodiscard]] RuvoModuleInterface::ImageHandle image(const RuvoModuleImages& asset) const override;
    [[nodiscard]] RuvoModuleInterface::ViewControllerHandle
    makeRootViewController(const RuvoModuleScreenParts& parts) const override;

    /// The chat screen in its host widget, which answers the cards' module icons from `parts.cardModuleIcon`.
    [[nodiscard]] static std::unique_ptr<QWidget> makeChatScreen(const RuvoModuleScreenParts& parts);
};

} // namespace RuvoModule

extern "C" __attribute__((visibility("default"))) const RuvoModule::RuvoModuleScreens* RuvoModuleScreens();
