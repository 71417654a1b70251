#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>

#include <functional>

namespace CapabilityFront {

/// "open_full_disk_access_settings": shows the Full Disk Access card unless the access is already granted.
class OpenFullDiskAccessSettingsHandler final : public CapabilityHandling {
public:
    enum class CardAnswer { granted, declined, replaced, notShown };

    /// `isGranted` answers at once; `askOnCard` blocks until the user answers the card. Neither throws.
    OpenFullDiskAccessSettingsHandler(std::function<bool()> isGranted, std::function<CardAnswer()> askOnCard);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::function<bool()> isGranted_;
    std::function<CardAnswer()> askOnCard_;
};

} // namespace CapabilityFront
