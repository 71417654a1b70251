/*
 * Checks what a CleanupTreePort does when only its required operations are supplied.
 * RequiredOnlyPort records the required operations it runs, so the tests can tell defaults that
 * forward to such an operation from those that answer on their own. The first test compares the
 * recorded calls with the arguments given; the second needs the record to stay empty until a
 * required operation is called on purpose.
 */
#include <CapabilityFront/Cleanup/ChatFailure.hpp>
#include <CapabilityFront/Testing/RequiredOnlyPort.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityProgress;
using AgentAbilitiesCore::CleanupTreeCategory;
using Call = RequiredOnlyPort::Call;

TEST(CleanupTreePortTests, DefaultsForwardWithTheSameArguments) {
    RequiredOnlyPort port;
    std::vector<double> reported;
    const CleanupTreePort::ProgressSink sink = [&reported](const CapabilityProgress& p) {
        reported.push_back(p.fraction());
    };
    auto filters = CleanupTreeFilters::namedApps({"Editor"}, NamedAppsAction::reset);
    const std::vector<CleanupTreeCategory> categories{CleanupTreeCategory::systemJunk, CleanupTreeCategory::trashBins};

    ASSERT_TRUE(port.scan(categories, CleanupTreeItems::all, filters, CleanupScanSettings::heapViewModule(), sink));
    // This shorter form names no filters, and the record below shows it arriving as a scan with
    // CleanupTreeFilters::none().
    ASSERT_TRUE(port.scan(categories, CleanupTreeItems::recommended, sink));
    const auto cleaned = port.clean("scan-1", "0123456789abcdef", true, sink);
    ASSERT_TRUE(cleaned);
    EXPECT_EQ(cleaned->freed, 42);

    EXPECT_EQ(port.calls(),
              (std::vector<Call>{
                  {.operation = "scan", .categories = categories, .items = CleanupTreeItems::all, .filters = filters},
                  {.operation = "scan",
                   .categories = categories,
                   .items = CleanupTreeItems::recommended,
                   .filters = CleanupTreeFilters::none()},
                  {.operation = "clean", .scanID = "scan-1", .expectedVersion = "0123456789abcdef"},
              }));
    // Each of the three operations reports 0.5 once, so three entries show that the caller's sink
    // reached each one and none ran twice.
    EXPECT_EQ(reported, (std::vector<double>{0.5, 0.5, 0.5}));
}

TEST(CleanupTreePortTests, DefaultsAnswerTheirConstants) {
    RequiredOnlyPort port;
    EXPECT_TRUE(port.openApps("s").empty());
    EXPECT_TRUE(port.storedScans().empty());
    EXPECT_FALSE(port.hasExpired("s"));
    EXPECT_FALSE(port.wasLetGo("s"));
    EXPECT_EQ(port.moduleTitle("System Junk"), "System Junk");

    const auto moved = port.move("s", {"n1"}, CleanupTreeMoveDestination::applications);
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error(), CapabilityFailure::unavailable("Items can't be moved here.", false));

    const auto& missing = ChatFailure::moduleMissing();
    EXPECT_EQ(missing.code(), "unavailable");
    EXPECT_EQ(missing.message(), R"({"code":"unavailable","reason":"module_missing"})");
    // Comparing addresses shows that both calls return the same object, so a reference kept by a
    // caller stays usable between calls.
    EXPECT_EQ(&missing, &ChatFailure::moduleMissing());
    const auto report = port.scanReport("s", std::nullopt, AgentAbilitiesCore::CleanupTreeView::all);
    ASSERT_FALSE(report);
    EXPECT_EQ(report.error(), missing);
    const auto change = port.changeSelection("s", CleanupSelectionChange::card({"n1"}, CleanupRowSelection::all));
    ASSERT_FALSE(change);
    EXPECT_EQ(change.error(), missing);
    const auto level =
        port.level("s", std::string("n1"), CleanupLevelReading(AgentAbilitiesCore::CleanupTreeView::all, 0, 40));
    ASSERT_FALSE(level);
    EXPECT_EQ(level.error(), missing);

    // The defaults reached no required operation.
    EXPECT_TRUE(port.calls().empty());
    // Without a reading, level goes to the required operation and is recorded; with one, as above,
    // the default fails before it.
    ASSERT_TRUE(port.level("s", std::nullopt));
    EXPECT_EQ(port.calls(), (std::vector<Call>{{.operation = "level", .scanID = "s"}}));
}

} // namespace
