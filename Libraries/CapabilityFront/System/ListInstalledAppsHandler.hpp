#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/System/InstalledAppsPort.hpp>

#include <Platform/Foundation/LocalizedStandardComparison.hpp>

#include <memory>

namespace CapabilityFront {

/// "list_installed_apps": the installed apps sorted by name, and for each name the user gave the app that has it,
/// the host cleaner itself, or the installed names that resemble it.
class ListInstalledAppsHandler final : public CapabilityHandling {
public:
    ListInstalledAppsHandler(std::shared_ptr<InstalledAppsPort> port, std::optional<std::string> ownBundleID,
                             std::shared_ptr<InstalledAppNameRule> nameRule);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

    /// The listed entries: blank names and the host cleaner left out, one per key, sorted by name.
    [[nodiscard]] std::vector<InstalledAppEntry> listing(const std::vector<InstalledAppEntry>& apps) const;

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::shared_ptr<InstalledAppsPort> port_;
    std::optional<std::string> ownBundleID_;
    std::shared_ptr<InstalledAppNameRule> nameRule_;
    std::shared_ptr<const Platform::Foundation::LocalizedStandardComparison> compare_;
};

} // namespace CapabilityFront
