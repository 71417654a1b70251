#pragma once

#include <CapabilityFront/Cleanup/CapabilityHandling.hpp>
#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/CleanupScanLedger.hpp>
#include <CapabilityFront/Cleanup/CleanupTreePort.hpp>
#include <CapabilityFront/Cleanup/RunLedger.hpp>
#include <CapabilityFront/System/DiskSpacePort.hpp>

#include <memory>
#include <vector>

namespace CapabilityFront {

/// The cleanup handlers of one capability host.
struct CleanupHandlerSet {
    CleanupHandlerSet() = delete;

    /// For a profile whose response is the in-app chat's in all four flags, the chat's eight handlers (the run
    /// ledger and disk space unused); for any other, the skill host's ten (the scan ledger unused). Each call makes
    /// its own offer history or running-cleans record, so two sets share only what is passed in.
    [[nodiscard]] static std::vector<std::shared_ptr<const CapabilityHandling>>
    make(const std::shared_ptr<CleanupTreePort>& port, const CleanupHostProfile& host,
         const std::shared_ptr<CleanupScanLedger>& ledger, const std::shared_ptr<RunLedger>& runLedger,
         const std::shared_ptr<DiskSpacePort>& diskSpace);
};

} // namespace CapabilityFront
