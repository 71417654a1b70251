/*
 * Drives a listing handler, a removal handler and a finishing handler through one request in two
 * steps, and checks that their results end up in one run document. The three handlers don't call
 * each other: they share a ledger, and the step and steps arguments tie each call to its place in
 * the run. Order matters, because the summary is built from what the earlier calls left in the
 * ledger and the last listing tests what remains after it.
 */
#include "PerformanceFixtures.hpp"

#include <CapabilityFront/Cleanup/FinishRunHandler.hpp>

#include <gtest/gtest.h>

namespace {

using namespace PerformanceFixtures;
using ScanStep = ResultSchemaV2::Scan::Step;
using PortReason = FakePerformancePort::Reason;

// The map is taken by value, so the caller's arguments stay as they were. Existing step or steps
// entries are overwritten.
CapabilityArgumentMap step(CapabilityArgumentMap arguments, std::int64_t index, std::int64_t count) {
    arguments["step"] = CapabilityJSON(index);
    arguments["steps"] = CapabilityJSON(count);
    return arguments;
}

// A request in two steps on the skill host: list and remove login items, then background items, then sum it up.
TEST(PerformanceSkillRun, ListingsAndRemovalsMakeTheRunDocument) {
    auto port = mac();
    // One of the two chosen login items has to fail, so that the removal below is a partial
    // success with a reason naming the open app.
    port->failOutcome("login.slack",
                      PortReason{.kind = PortReason::Kind::appsOpen, .names = std::vector<std::string>{"Slack"}});
    port->setFreedBytes("login.zoom", 1'200);
    port->setFreedBytes("background.sync", 4'096);
    auto ledger = countingLedger();
    // Shared with the id source, so the test can read the count after the handler has taken its
    // copy of the source.
    auto made = std::make_shared<int>(0);
    const auto& host = CleanupHostProfile::rSkill();
    const GetPerformanceHandler list(
        port, std::make_shared<FakeBackgroundItemUsagePort>(usageMap()), host, ledger, [] { return listedAt; },
        listIDs(made));
    const PerformanceActionHandler remove(CapabilityID::removePerformanceItems, port, host, ledger);
    const FinishRunHandler finish(ledger, host, nullptr);

    const auto first = callPerformanceTool(list, step({{"scope", CapabilityJSON("login_items")}}, 1, 2));
    const auto& firstListing = listingOf(first);
    EXPECT_EQ(firstListing.structured.step, (ScanStep{1, 2, "run-1"}));
    EXPECT_TRUE(
        firstListing.text.starts_with("Performance list perf-1, scope login_items, step 1 of 2: 0 of 4 selected.\n"));

    // The card's selection changes: the same stored step, nothing recorded anew.
    const auto changed = callPerformanceTool(list, step({{"scope", CapabilityJSON("login_items")},
                                                         {"list_id", CapabilityJSON("perf-1")},
                                                         {"select", texts({"login.slack", "login.zoom"})}},
                                                        1, 2));
    EXPECT_EQ(listingOf(changed).structured.step, (ScanStep{1, 2, "run-1"}));
    EXPECT_EQ(listingOf(changed).structured.selectedIDs, (std::vector<std::string>{"login.slack", "login.zoom"}));

    const auto removed = callPerformanceTool(
        remove, step({{"items", texts({"login.slack", "login.zoom"})}, {"list_id", CapabilityJSON("perf-1")}}, 1, 2));
    // The failed item adds no freed bytes: the 1'200 set for login.zoom are the whole sum, shown
    // as 1 KB.
    EXPECT_EQ(actionOf(removed).text, "Removed 1 of 2 login items.\n"
                                      "- login.slack \"Slack\": \"Slack\" must be quit first\n"
                                      "Freed 1 KB.\n"
                                      "This was one step of a request in steps.");
    EXPECT_EQ(actionOf(removed).structured.step, (ScanStep{1, 2, "run-1"}));

    const auto second = callPerformanceTool(list, step({{"scope", CapabilityJSON("background_items")}}, 2, 2));
    EXPECT_EQ(listingOf(second).structured.step, (ScanStep{2, 2, "run-1"}));
    // No list_id this time: the step arguments alone are enough to place the removal in step 2 of
    // the same run.
    const auto cleaned = callPerformanceTool(remove, step({{"items", texts({"background.sync"})}}, 2, 2));
    EXPECT_EQ(actionOf(cleaned).structured.step, (ScanStep{2, 2, "run-1"}));

    // The empty argument map is enough, since the content comes from the shared ledger.
    const auto summed = callPerformanceTool(finish, {});
    ASSERT_NE(summed.payload(), nullptr);
    expectGoldenResponse("performance_run", summed);

    // finish_run forgot the list keys but left the run open: the card of step 2 has no step now.
    const auto after = callPerformanceTool(
        list, step({{"scope", CapabilityJSON("background_items")}, {"list_id", CapabilityJSON("perf-3")}}, 2, 2));
    EXPECT_EQ(listingOf(after).structured.step, std::nullopt);
    // Six calls carried step arguments, yet the run holds two steps: calls with the same index
    // share one entry.
    EXPECT_EQ(ledger->run().steps.size(), 2U);
    // Four list calls leave the count at 2, which fits one new id for each call made without a
    // list_id.
    EXPECT_EQ(*made, 2);
}

} // namespace
