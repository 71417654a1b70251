/*
 * Checks how scanning modules compare, what the in-memory service counts and logs, and what the
 * recording fakes keep. The service tests write through trackers handed out per module and read
 * the sums back from the service. The fakes are driven through references to their abstract
 * interfaces and read through their concrete types. Each test builds its own objects, so the tests
 * share no state.
 */
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Statistics/InMemoryTallyService.hpp>
#include <Platform/Statistics/Testing/RecordingModuleControllerStatisticsTracker.hpp>
#include <Platform/Statistics/Testing/RecordingTallyService.hpp>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Platform::Statistics;
using Platform::LogKit::LogLevel;
using Platform::LogKit::Testing::RecordingLogKit;
using Entry = Testing::RecordingScanningModuleTracker::Entry;
using Counters = std::map<std::string, std::int64_t>;

TEST(ScanningModule, ComparesAndDescribesByItsFlowIdentifier) {
    EXPECT_EQ(ScanningModule::toolbox("email-cleanup"), ScanningModule::toolbox("email-cleanup"));
    EXPECT_NE(ScanningModule::toolbox("email-cleanup"), ScanningModule::toolbox("screenCleaning"));
    EXPECT_EQ(ScanningModule::toolbox("email-cleanup").rawValue(), "email-cleanup");
    EXPECT_EQ(ScanningModule::toolbox("email-cleanup").description(), "toolbox(email-cleanup)");
}

TEST(InMemoryTallyService, CountsPerModuleAndLogsEachChange) {
    const auto log = std::make_shared<RecordingLogKit>();
    InMemoryTallyService service(log);
    const auto mail = ScanningModule::toolbox("email-cleanup");
    const auto screen = ScanningModule::toolbox("screenCleaning");

    const auto tracker = service.moduleStatistics(mail);
    EXPECT_EQ(service.moduleStatistics(mail), tracker);
    EXPECT_EQ(tracker->module(), mail);
    tracker->track("scans");
    tracker->track("cleaned_items", 40);
    // A tracker fetched again adds to the same counts: this 1 joins the earlier 1 to give the 2
    // expected below.
    service.moduleStatistics(mail)->track("scans");
    service.moduleStatistics(screen)->track("scans", 2);

    // The expected maps are ordered by key, so `cleaned_items` stands first although `scans` was
    // tracked first.
    EXPECT_EQ(service.counters(mail), (Counters{{"cleaned_items", 40}, {"scans", 2}}));
    EXPECT_EQ(service.counters(screen), (Counters{{"scans", 2}}));
    EXPECT_TRUE(service.counters(ScanningModule::toolbox("never")).empty());

    std::vector<std::string> messages;
    for (const auto& line : log->lines()) {
        EXPECT_EQ(line.level, LogLevel::debug);
        EXPECT_EQ(line.category, "statistics");
        messages.push_back(line.message);
    }
    // Each message ends with the running total, so the second mail scan reads `+1 = 2`, while the
    // other module starts from zero.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "toolbox(email-cleanup) scans +1 = 1", "toolbox(email-cleanup) cleaned_items +40 = 40",
                            "toolbox(email-cleanup) scans +1 = 2", "toolbox(screenCleaning) scans +2 = 2"}));
}

TEST(InMemoryTallyService, LosesNoCountFromManyThreads) {
    InMemoryTallyService service(std::make_shared<RecordingLogKit>(LogLevel::info));
    const auto mail = ScanningModule::toolbox("email-cleanup");
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
        // The threads hold references, so the service and the module are declared before the
        // vector and outlive it.
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                service.moduleStatistics(mail)->track("scans");
            }
        });
    }
    // Destroying a jthread joins it, so all 4 * 500 = 2000 calls are done before the counters are
    // read.
    threads.clear();
    EXPECT_EQ(service.counters(mail), (Counters{{"scans", 2000}}));
}

TEST(StatisticsFakes, RecordRequestsAndEntriesInOrder) {
    Testing::RecordingTallyService service;
    TallyServiceType& asService = service;
    const auto mail = ScanningModule::toolbox("email-cleanup");
    asService.moduleStatistics(mail)->track("scans");
    asService.moduleStatistics(ScanningModule::toolbox("other"))->track("scans", 3);
    asService.moduleStatistics(mail)->track("cleaned_items", 7);

    EXPECT_EQ(service.requests(), (std::vector<ScanningModule>{mail, ScanningModule::toolbox("other"), mail}));
    EXPECT_EQ(service.tracker(mail)->entries(), (std::vector<Entry>{{"scans", 1}, {"cleaned_items", 7}}));
    // Still 3: `tracker` in the line above looks the module up without recording a request.
    EXPECT_EQ(service.requests().size(), 3U);

    struct Root {};
    const Root first;
    const Root second;
    Testing::RecordingModuleControllerStatisticsTracker<Root> controller;
    ModuleControllerStatisticsTrackerType<Root>& asController = controller;
    // Reported in reverse order of declaration, so the check below proves call order. The fake
    // keeps addresses, not copies, which is why it compares pointers.
    asController.trackCleaned(second);
    asController.trackCleaned(first);
    EXPECT_EQ(controller.cleaned(), (std::vector<const Root*>{&second, &first}));
    EXPECT_EQ(asController.cleaningCategory(first), std::nullopt);
    controller.category = "mail";
    EXPECT_EQ(asController.cleaningCategory(first), "mail");
}
