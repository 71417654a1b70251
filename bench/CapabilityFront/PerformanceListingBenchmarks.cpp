/*
 * Times a full performance listing with a query, and beside it the bare text matching over the
 * same 1,200 items. Both take their items from one generator, with "login." and "background." as
 * prefixes, so they search the same names and identifiers. Usage is generated from the background
 * list itself and joined to it by item id. The fakes, the clock and the id maker give fixed data,
 * so passes do not differ in input.
 */
#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>
#include <CapabilityFront/System/GetPerformanceHandler.hpp>
#include <CapabilityFront/Testing/FakeBackgroundItemUsagePort.hpp>
#include <CapabilityFront/Testing/FakePerformancePort.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;
using Performance = ResultSchemaV2::Performance;

std::vector<Performance::Task> eightTasks() {
    std::vector<Performance::Task> tasks;
    for (const auto key : allPerformanceTaskKeys) {
        // Two tasks are marked as not applying, so the listing holds both sorts.
        const bool applies = key != PerformanceTaskKey::freeUpRAM && key != PerformanceTaskKey::runPeriodicScripts;
        tasks.emplace_back(key, std::string(title(key)), applies, std::nullopt, applies, 1'000'000,
                           std::vector{Performance::Need::helper}, std::nullopt);
    }
    return tasks;
}

/// Names of a dozen vendors, one in twenty with an accented or upper-case form, one in ten inside the queried app.
std::vector<PerformanceItem> items(const std::string& prefix, std::size_t count) {
    static const std::vector<std::string> vendors{"Adobe",   "Google", "Dropbox", "Zoom",   "Slack",     "Microsoft",
                                                  "Spotify", "Docker", "Figma",   "Notion", "Caf\u00e9", "STEAM"};
    std::vector<PerformanceItem> list;
    list.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        // The vendor repeats every 12 items, so a Dropbox name appears at 2, 14, 26 and so on: 17
        // times among 200 items and 84 times among 1,000. The accented and the upper-case vendor
        // together make up one item in six.
        const auto& vendor = vendors[index % vendors.size()];
        PerformanceItem item;
        item.id = prefix + std::to_string(index);
        item.name = vendor + " Helper " + std::to_string(index);
        item.identifier = "com." + vendor + ".helper" + std::to_string(index);
        item.path = "/Library/LaunchAgents/com.vendor" + std::to_string(index) + ".plist";
        // Every tenth item has its program inside Sync.app, whatever its vendor. Item 50 is both a
        // Dropbox item and inside that app, so the two ways of matching overlap.
        if (index % 10 == 0) {
            item.programPath = "/Applications/Sync.app/Contents/MacOS/agent" + std::to_string(index);
        }
        item.needsHelper = index % 7 == 0;
        list.push_back(std::move(item));
    }
    return list;
}

BackgroundItemUsagePort::UsageMap usage(const std::vector<PerformanceItem>& background) {
    BackgroundItemUsagePort::UsageMap map;
    for (std::size_t index = 0; index < background.size(); ++index) {
        // Items 0, 3, 6 and so on are marked as not running, yet they carry usage, process and
        // launch values like the rest, so every background item has a full entry.
        const bool running = index % 3 != 0;
        map[background[index].id] = BackgroundItemUsage{
            .state = running ? Performance::Item::State::running : Performance::Item::State::notRunning,
            .label = "job." + std::to_string(index),
            .usage = Performance::Usage{.cpuPercent = 0.1 * static_cast<double>(index % 10),
                                        .memoryBytes = static_cast<std::int64_t>(1'000'000 + index * 1000),
                                        .energyImpact = 0.5},
            .process = Performance::Process{.pid = static_cast<std::int64_t>(100 + index), .childCount = 0},
            .launch = Performance::Launch{.program = "/usr/libexec/agent", .argumentCount = 2}};
    }
    return map;
}

/// 8 tasks, 200 login and 1,000 background items with usage, scope all with a query that also names an app.
void listEverythingWithAQuery(benchmark::State& state) {
    // The list is copied into the port and not moved, because the usage map is built from it
    // afterwards and needs the same ids.
    auto background = items("background.", 1000);
    auto port = std::make_shared<FakePerformancePort>(eightTasks(), items("login.", 200), background);
    // Registers an app under the query text, although its own name is "Sync". The query therefore
    // names an app as well as matching item names, and the app's path is the one that every tenth
    // item's program lies under.
    port->addApp("dropbox", PerformanceApp{"Sync", std::nullopt, "com.example.sync", "/Applications/Sync.app"});
    const GetPerformanceHandler handler(
        port, std::make_shared<FakeBackgroundItemUsagePort>(usage(background)), CleanupHostProfile::rSkill(), nullptr,
        [] { return Platform::Foundation::Date::fromTimeIntervalSince1970(1773481330); },
        [] { return std::string("perf-1"); });
    const CapabilityArgumentMap arguments{{"scope", CapabilityJSON("all")}, {"query", CapabilityJSON("dropbox")}};
    const CapabilityInvocation invocation{Platform::Foundation::UUID(), handler.id(), arguments,
                                          CapabilityCaller::rSkill};
    // The arguments are checked once, outside the loop, so a pass measures the handler and not the
    // wrapping of its arguments.
    const auto checked = CapabilityArgumentsAccess::make(arguments);
    for (auto _ : state) {
        benchmark::DoNotOptimize(handler.handle(invocation, checked, nullptr));
    }
}
BENCHMARK(listEverythingWithAQuery)->Unit(benchmark::kMillisecond);

/// The matching alone as ICU does it per pair: both sides composed and folded for every name and identifier.
void matchEveryItemWithUnicodeContains(benchmark::State& state) {
    auto all = items("login.", 200);
    const auto background = items("background.", 1000);
    all.insert(all.end(), background.begin(), background.end());
    for (auto _ : state) {
        std::size_t matched = 0;
        for (const auto& item : all) {
            // The identifier is searched just when the name did not match, so the 101 Dropbox
            // items cost one call and the other 1,099 cost two. The dereference relies on items
            // giving every item an identifier.
            matched += Platform::Foundation::Unicode::caseInsensitiveContains(item.name, "dropbox") ||
                       Platform::Foundation::Unicode::caseInsensitiveContains(*item.identifier, "dropbox");
        }
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(matchEveryItemWithUnicodeContains)->Unit(benchmark::kMillisecond);

} // namespace
