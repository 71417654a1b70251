#pragma once

#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>
#include <CapabilityFront/Cleanup/CleanupScanLedger.hpp>
#include <CapabilityFront/Cleanup/InAppCapabilityInvoker.hpp>
#include <CapabilityFront/Testing/FakeCleaningEngine.hpp>
#include <CapabilityFront/Testing/FakePerformancePort.hpp>

#include <memory>
#include <vector>

namespace SparrowickDemoHost {

/// The handlers of the capabilities the demo data can answer, on `host`'s profile: the cleanup set, the performance
/// listing and its two actions; every other capability is unavailable. No disk-space or usage port: no answer
/// carries a figure read from this machine. `scanLedger` is the chat's (none for the skill host).
[[nodiscard]] std::vector<CapabilityFront::InAppCapabilityInvoker::Handler>
demoHandlers(const std::shared_ptr<CapabilityFront::FakeCleaningEngine>& engine,
             const std::shared_ptr<CapabilityFront::FakePerformancePort>& performance,
             const CapabilityFront::CleanupHostProfile& host,
             const std::shared_ptr<CapabilityFront::CleanupScanLedger>& scanLedger);

} // namespace SparrowickDemoHost
