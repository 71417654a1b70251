#include <SparrowickDemoHost/DemoData.hpp>

#include <AgentAbilitiesCore/Catalog/PerformanceTaskKey.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace SparrowickDemoHost::DemoData {

using AgentAbilitiesCore::CleanupTreeKind;
using CapabilityFront::FakeCleaningEngine;
using Category = AgentAbilitiesCore::CleanupTreeCategory;
using Key = AgentAbilitiesCore::PerformanceTaskKey;
using Task = CapabilityFront::PerformancePort::Task;

namespace {

constexpr std::int64_t megabytes = 1'000'000;

Task task(Key key, bool applies, std::optional<Task::NotApplicable> notApplicable, bool recommended,
          std::optional<std::int64_t> estimatedBytes) {
    return Task(key, std::string(AgentAbilitiesCore::title(key)), applies, notApplicable, recommended, estimatedBytes,
                std::nullopt, std::nullopt);
}

} // namespace

// Leaves are named as the files and folders a Mac would show; the engine titles a leaf by its identifier.
FakeCleaningEngine::Tree junkTree() {
    return FakeCleaningEngine::TreeBuilder(CleanupTreeKind::junk)
        .category(Category::systemJunk, "System Junk")
        .row("junk.system.user_caches", "User Cache Files", {.iconKey = "user_cache_files"})
        .leaf("com.example.browser", 412 * megabytes, true)
        .leaf("com.example.music", 96 * megabytes, true)
        .leaf("com.example.editor", 23 * megabytes, true)
        .row("junk.system.user_logs", "User Log Files", {.iconKey = "user_log_files"})
        .leaf("DiagnosticReports", 48 * megabytes, true)
        .leaf("com.example.editor.log", 7 * megabytes, true)
        .category(Category::trashBins, "Trash Bins")
        .row("junk.trash.user", "Trash", {.iconKey = "trash"})
        .leaf("Holiday Video.mov", 1'250 * megabytes, true)
        .build();
}

FakeCleaningEngine::Tree leftoversTree() {
    return FakeCleaningEngine::TreeBuilder(CleanupTreeKind::applications)
        .category(Category::appLeftovers, "App Leftovers")
        .row("apps.leftovers.pixelsmith", "PixelSmith", {.bundleID = "com.example.pixelsmith"})
        .leaf("PixelSmith", 184 * megabytes, true)
        .leaf("com.example.pixelsmith", 61 * megabytes, true)
        .leaf("com.example.pixelsmith.plist", 1 * megabytes, true)
        .build();
}

std::shared_ptr<FakeCleaningEngine> cleaningEngine() {
    // A clean sticks for the life of the worker, and a scan narrowed to apps is narrowed.
    auto engine = std::make_shared<FakeCleaningEngine>(
        FakeCleaningEngine::Configuration{.remembersRemovals = true, .narrowsToApps = true});
    engine->addTree(junkTree());
    engine->addTree(leftoversTree());
    return engine;
}

std::shared_ptr<CapabilityFront::FakePerformancePort> performancePort() {
    std::vector<Task> tasks{
        task(Key::flushDNSCache, true, std::nullopt, true, std::nullopt),
        task(Key::freeUpPurgeableSpace, true, std::nullopt, false, 2'400 * megabytes),
        task(Key::reindexSpotlight, true, std::nullopt, false, std::nullopt),
        task(Key::repairDiskPermissions, false, Task::NotApplicable::removedInMacOS14, false, std::nullopt),
        task(Key::speedUpMail, true, std::nullopt, false, std::nullopt),
        task(Key::freeUpRAM, true, std::nullopt, true, std::nullopt),
        task(Key::runPeriodicScripts, true, std::nullopt, true, std::nullopt),
        task(Key::thinLocalSnapshots, false, Task::NotApplicable::noLocalSnapshots, false, std::nullopt),
    };
    std::vector<CapabilityFront::PerformanceItem> loginItems{
        {.id = "login.com.example.chatter",
         .name = "Chatter",
         .bundleID = "com.example.chatter",
         .path = "/Applications/Chatter.app"},
        {.id = "login.com.example.cloudbox",
         .name = "CloudBox",
         .bundleID = "com.example.cloudbox",
         .path = "/Applications/CloudBox.app"},
    };
    std::vector<CapabilityFront::PerformanceItem> backgroundItems{
        {.id = "background.com.example.cloudbox.updater",
         .name = "CloudBox Updater",
         .identifier = "com.example.cloudbox.updater",
         .bundleID = "com.example.cloudbox",
         .path = "/Library/LaunchAgents/com.example.cloudbox.updater.plist",
         .programPath = "/Library/Application Support/CloudBox/Updater",
         .label = "com.example.cloudbox.updater",
         .program = "/Library/Application Support/CloudBox/Updater",
         .argumentCount = 1},
    };
    return std::make_shared<CapabilityFront::FakePerformancePort>(
        std::move(tasks), std::move(loginItems), std::move(backgroundItems),
        CapabilityFront::FakePerformancePort::Configuration{.actsOnItsLists = true});
}

} // namespace SparrowickDemoHost::DemoData
