#pragma once

#include <CapabilityFront/Cleanup/CleanupTreeFilters.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupTreeCategory.hpp>

#include <Platform/Concurrency/ActorLock.hpp>

#include <array>
#include <optional>
#include <span>

namespace CapabilityFront {

/// Which of the three follow-up cleanups the skill host has scanned for since its handlers were built, so that
/// the clean-up handler offers only one not scanned yet. It remembers scans, never offers. Safe to share.
class CleanOfferHistory {
public:
    /// In the order offers are made.
    enum class Cleanup { leftoversAndInstallers, duplicates, unusedApps };
    static constexpr std::array allCleanups{Cleanup::leftoversAndInstallers, Cleanup::duplicates, Cleanup::unusedApps};

    /// The follow-up a scan of `categories` with `filters` covers, if any.
    [[nodiscard]] static std::optional<Cleanup>
    cleanup(std::span<const AgentAbilitiesCore::CleanupTreeCategory> categories, const CleanupTreeFilters& filters);

    /// Notes the follow-up a finished scan covered.
    void record(std::span<const AgentAbilitiesCore::CleanupTreeCategory> categories, const CleanupTreeFilters& filters);
    /// The first follow-up not scanned yet.
    [[nodiscard]] std::optional<Cleanup> nextOffer();

private:
    Platform::Concurrency::ActorLock lock_;
    std::array<bool, allCleanups.size()> scanned_{}; // guarded by lock_
};

} // namespace CapabilityFront
