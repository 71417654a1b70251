#include <SparrowickDemoHost/DemoHandlers.hpp>

#include <CapabilityFront/Cleanup/CleanupHandlerSet.hpp>
#include <CapabilityFront/Cleanup/RunLedger.hpp>
#include <CapabilityFront/System/GetPerformanceHandler.hpp>
#include <CapabilityFront/System/PerformanceActionHandler.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace SparrowickDemoHost {

namespace {

/// "<prefix>1", "<prefix>2", ...; safe to call from any thread.
std::function<std::string()> counting(std::string prefix) {
    auto made = std::make_shared<std::atomic<std::uint64_t>>(0);
    return [made, prefix = std::move(prefix)] { return prefix + std::to_string(++*made); };
}

} // namespace

std::vector<CapabilityFront::InAppCapabilityInvoker::Handler>
demoHandlers(const std::shared_ptr<CapabilityFront::FakeCleaningEngine>& engine,
             const std::shared_ptr<CapabilityFront::FakePerformancePort>& performance,
             const CapabilityFront::CleanupHostProfile& host,
             const std::shared_ptr<CapabilityFront::CleanupScanLedger>& scanLedger) {
    using namespace CapabilityFront;
    using AgentAbilitiesCore::CapabilityID;
    const auto runLedger = std::make_shared<RunLedger>(counting("run-"));
    auto list = CleanupHandlerSet::make(engine, host, scanLedger, runLedger, nullptr);
    list.push_back(std::make_shared<GetPerformanceHandler>(performance, nullptr, host, runLedger,
                                                           &Platform::Foundation::Date::now, counting("perf-")));
    for (const auto* id : {&CapabilityID::runMaintenanceTasks, &CapabilityID::removePerformanceItems}) {
        list.push_back(std::make_shared<PerformanceActionHandler>(*id, performance, host, runLedger));
    }
    return list;
}

} // namespace SparrowickDemoHost
