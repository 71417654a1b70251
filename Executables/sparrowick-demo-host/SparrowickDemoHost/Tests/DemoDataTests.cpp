/*
 * Pins down the contents of the demo data that other tests and the demo host rely on, by scanning
 * the demo cleaning engine and listing the items of the demo performance port. Counts are asserted
 * before elements are indexed, so a change to the data fails the test instead of reading past the
 * end.
 */
#include <SparrowickDemoHost/DemoData.hpp>

#include <CapabilityFront/Cleanup/CleanupTreeFilters.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SparrowickDemoHost {
namespace {

using C = AgentAbilitiesCore::CleanupTreeCategory;
using CapabilityFront::CleanupTreeFilters;
using CapabilityFront::CleanupTreeItems;

TEST(DemoData, JunkAndLeftoversAreFoundByTheirOwnScansWithTheRecommendedLeavesTicked) {
    const auto engine = DemoData::cleaningEngine();
    // Four categories are asked for and two come back: those with nothing found are left out
    // rather than returned empty.
    const auto junk = engine->scan({C::systemJunk, C::aiClutter, C::mailAttachments, C::trashBins},
                                   CleanupTreeItems::all, CleanupTreeFilters::none(), nullptr);
    ASSERT_TRUE(junk);
    ASSERT_EQ(junk->categories.size(), 2U);
    EXPECT_EQ(junk->categories[0].children.size(), 2U); // user caches and user logs
    EXPECT_EQ(junk->categories[1].children.size(), 1U); // the Trash
    EXPECT_GT(junk->totalSize(), 0);
    // Equal sizes mean that everything this scan found is ticked from the start.
    EXPECT_EQ(junk->selectedSize(), junk->totalSize());

    const auto leftovers =
        engine->scan({C::appLeftovers, C::installers}, CleanupTreeItems::all, CleanupTreeFilters::none(), nullptr);
    ASSERT_TRUE(leftovers);
    ASSERT_EQ(leftovers->categories.size(), 1U);
    EXPECT_EQ(leftovers->categories[0].children.size(), 1U);
    // Two scans of one engine must not share an identifier, or the results could not be told
    // apart.
    EXPECT_NE(leftovers->scanID, junk->scanID);

    // A scan that finds nothing answers with no result at all, not with an empty tree.
    EXPECT_FALSE(engine->scan({C::duplicates}, CleanupTreeItems::all, CleanupTreeFilters::none(), nullptr));
}

TEST(DemoData, ThePerformanceModuleListsEveryTaskTwoLoginItemsAndOneBackgroundItem) {
    const auto port = DemoData::performancePort();
    const auto tasks = port->maintenanceTasks();
    ASSERT_EQ(tasks.size(), AgentAbilitiesCore::allPerformanceTaskKeys.size());
    for (std::size_t index = 0; index < tasks.size(); ++index) {
        EXPECT_EQ(tasks[index].key, AgentAbilitiesCore::allPerformanceTaskKeys[index]);
        // A task applies exactly when it carries no `notApplicable` value; having both or neither
        // fails.
        EXPECT_EQ(tasks[index].applies, !tasks[index].notApplicable.has_value());
    }
    const auto login = port->loginItems();
    const auto background = port->backgroundItems();
    ASSERT_EQ(login.size(), 2U);
    ASSERT_EQ(background.size(), 1U);
    for (const auto& item : login) {
        EXPECT_TRUE(item.id.starts_with("login.")) << item.id;
    }
    EXPECT_TRUE(background.front().id.starts_with("background.")) << background.front().id;
}

} // namespace
} // namespace SparrowickDemoHost
