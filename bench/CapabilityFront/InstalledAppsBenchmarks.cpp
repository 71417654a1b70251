/*
 * Times the installed-apps handler answering a request with five names over 2,000 generated apps,
 * next to a bare sort of the same apps. The list, the handler and the checked arguments are made
 * once before the loop, so a pass covers the handling alone.
 */
#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>
#include <CapabilityFront/System/ListInstalledAppsHandler.hpp>
#include <CapabilityFront/Testing/FakeInstalledAppNameRule.hpp>
#include <CapabilityFront/Testing/FakeInstalledAppsPort.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;

/// 2,000 apps in a shuffled order, names with numbers, mixed case and no bundle identifier now and then.
std::vector<InstalledAppEntry> twoThousandApps() {
    std::vector<InstalledAppEntry> apps;
    apps.reserve(2000);
    for (std::size_t index = 0; index < 2000; ++index) {
        // 7919 shares no factor with 2000, so the remainders visit each number from 0 to 1999
        // once, in scattered order: 0, 1919, 1838 and so on.
        const auto number = (index * 7919) % 2000;
        std::string name = (number % 3 == 0   ? "app "
                            : number % 3 == 1 ? "App Studio "
                                              : "Zeta Tool ") +
                           std::to_string(number);
        std::optional<std::string> bundleID;
        // Numbers divisible by ten get no identifier, which leaves 200 of the 2,000 apps without
        // one.
        if (number % 10 != 0) {
            bundleID = "com.vendor" + std::to_string(number % 50) + ".App" + std::to_string(number);
        }
        apps.push_back({std::move(name), std::move(bundleID), "Vendor " + std::to_string(number % 50), "Web"});
    }
    return apps;
}

void listTwoThousandAppsWithFiveNames(benchmark::State& state) {
    const auto port = std::make_shared<FakeInstalledAppsPort>(twoThousandApps());
    const ListInstalledAppsHandler handler(port, "com.vendor1.App1", std::make_shared<FakeInstalledAppNameRule>());
    // Two full names from the list, a lower-case fragment, a name that no app has and a bundle
    // identifier. The numbers must fit the generator: 42 is divisible by 3 and gives "app 42",
    // while 1999 leaves 1 and gives "App Studio 1999".
    Platform::Foundation::JSONArray names{"app 42", "App Studio 1999", "zeta", "Nothing Like It", "com.vendor1.App1"};
    CapabilityArgumentMap arguments{{"names", CapabilityJSON(std::move(names))}};
    const CapabilityInvocation invocation{Platform::Foundation::UUID(), handler.id(), arguments,
                                          CapabilityCaller::inAppAssistant};
    const auto checked = CapabilityArgumentsAccess::make(arguments);
    for (auto _ : state) {
        benchmark::DoNotOptimize(handler.handle(invocation, checked, nullptr));
    }
}
BENCHMARK(listTwoThousandAppsWithFiveNames)->Unit(benchmark::kMillisecond);

/// The floor: the same apps sorted by bytes, with no collation, key set or answer.
void sortTwoThousandAppsByBytes(benchmark::State& state) {
    const auto apps = twoThousandApps();
    for (auto _ : state) {
        // The sort works in place, so without a new copy the second pass would get sorted input.
        // The copying is part of the measured time.
        auto copy = apps;
        std::ranges::stable_sort(copy, {}, &InstalledAppEntry::name);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(sortTwoThousandAppsByBytes)->Unit(benchmark::kMillisecond);

} // namespace
