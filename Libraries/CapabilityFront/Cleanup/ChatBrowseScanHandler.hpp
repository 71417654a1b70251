#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/CleanupLevelReading.hpp>
#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>

#include <expected>
#include <memory>

namespace CapabilityFront {

/// "browse_scan" in the in-app chat: one page of one level of a scan, narrowed by a filter, a view, a sort and a
/// page window. An empty level that found nothing is checked for missing Full Disk Access. Changes nothing.
class ChatBrowseScanHandler final : public CapabilityHandling {
public:
    ChatBrowseScanHandler(std::shared_ptr<CleanupTreePort> port, CleanupHostProfile host);

    /// The reading the arguments ask for: offset 0 and limit 40 unless given, passed on unbounded.
    [[nodiscard]] static std::expected<CleanupLevelReading, AgentAbilitiesCore::CapabilityFailure>
    reading(const AgentAbilitiesCore::CapabilityArguments& arguments);

    [[nodiscard]] const AgentAbilitiesCore::CapabilityID& id() const override { return id_; }
    [[nodiscard]] AgentAbilitiesCore::CapabilityResult
    handle(const AgentAbilitiesCore::CapabilityInvocation& invocation,
           const AgentAbilitiesCore::CapabilityArguments& arguments, const Progress& progress) const override;

private:
    AgentAbilitiesCore::CapabilityID id_;
    std::shared_ptr<CleanupTreePort> port_;
    CleanupHostProfile host_;
};

} // namespace CapabilityFront
