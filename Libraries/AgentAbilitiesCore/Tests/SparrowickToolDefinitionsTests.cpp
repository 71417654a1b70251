/*
 * Holds the table of tools in literal form and checks the real definitions against it, row by row.
 * The same rows then drive the tests of the two host catalogs and of the interruption classes, so
 * a new tool starts with a new row. Further tests cover lookup by identifier and the search for a
 * tool that stands in for one a catalog lacks. Position matters: definitions and rows are paired
 * by index.
 */
#include "GoldenFiles.hpp"

#include <AgentAbilitiesCore/Catalog/InterruptionClass.hpp>
#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/SparrowickToolDefinitions.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

using namespace AgentAbilitiesCore;
namespace Catalog = AgentAbilitiesCore::SparrowickCapabilityCatalog;
using E = CapabilityEffect;
using DocumentKind = ResultSchemaV2::Kind;

namespace {

using GoldenFiles::golden;
// The raw text must be one that CapabilityID::make accepts, because the result is dereferenced
// without a test.
CapabilityID id(const std::string& raw) {
    return *CapabilityID::make(raw);
}

struct Row {
    std::string id;
    CapabilityEffect effect;
    // Empty for the four tools that declare no result kind, such as "find_folders"; each of those
    // is offered in chat only.
    std::optional<DocumentKind> resultKind;
    // This flag and the next say whether the definition has a variant for that host. A row needs
    // at least one of them, or the tool would appear in neither catalog.
    bool rSkill;
    bool chat;
    // Only the traits common to all hosts. A host variant can add its own, which are joined in the
    // descriptor.
    std::set<ToolTrait> traits;
    // Names tools that this one stands in for where they are absent. In these rows the replaced
    // tools are missing from chat, while the replacing tool is offered there.
    std::set<std::string> replaces;
    ScanSpeed speed;
};

// Built on first use and then shared, so callers may keep the reference. The order must equal that
// of SparrowickToolDefinitions::all(), and inserting a row moves the later ones, including the
// position 33 used further down.
const std::vector<Row>& expectedRows() {
    static const std::vector<Row> rows{
        {"get_status", E::readOnly, DocumentKind::status, true, true, {}, {}, ScanSpeed::quick()},
        {"get_disk_space", E::readOnly, DocumentKind::diskSpace, true, true, {}, {}, ScanSpeed::quick()},
        {"describe_folders", E::readOnly, DocumentKind::folders, true, true, {}, {}, ScanSpeed::quick()},
        {"get_mac_profile", E::readOnly, DocumentKind::profile, true, true, {}, {}, ScanSpeed::quick()},
        {"find_dormant_space", E::readOnly, DocumentKind::dormantSpace, true, true, {}, {}, ScanSpeed::quick()},
        {"get_recent_changes", E::readOnly, DocumentKind::recentChanges, true, true, {}, {}, ScanSpeed::quick()},
        {"get_app_footprint", E::readOnly, DocumentKind::appFootprint, true, false, {}, {}, ScanSpeed::quick()},
        {"get_performance", E::readOnly, DocumentKind::performance, true, false, {}, {}, ScanSpeed::quick()},
        {"scan_junk",
         E::scans,
         DocumentKind::scan,
         true,
         false,
         {ToolTrait::producesCardResults},
         {},
         ScanSpeed::quick()},
        {"scan_cleanup",
         E::scans,
         DocumentKind::scan,
         false,
         true,
         {ToolTrait::producesCardResults},
         {"scan_junk"},
         ScanSpeed::quick()},
        {"scan_app_leftovers",
         E::scans,
         DocumentKind::scan,
         true,
         false,
         {ToolTrait::producesCardResults},
         {},
         ScanSpeed::quick()},
        {"scan_apps_32bit",
         E::scans,
         DocumentKind::scan,
         true,
         false,
         {ToolTrait::producesCardResults},
         {},
         ScanSpeed::slow()},
        {"scan_applications",
         E::scans,
         DocumentKind::scan,
         true,
         true,
         {ToolTrait::producesCardResults},
         {"scan_app_leftovers", "scan_apps_32bit"},
         ScanSpeed::slowWithout("apps")},
        {"list_installed_apps", E::readOnly, std::nullopt, false, true, {}, {}, ScanSpeed::quick()},
        {"scan_app_updates", E::scans, DocumentKind::scan, true, false, {}, {}, ScanSpeed::slow()},
        {"scan_duplicates",
         E::scans,
         DocumentKind::scan,
         true,
         false,
         {ToolTrait::producesCardResults},
         {},
         ScanSpeed::slow()},
        {"scan_heap_view",
         E::scans,
         DocumentKind::scan,
         false,
         true,
         {ToolTrait::producesCardResults},
         {"scan_duplicates"},
         ScanSpeed::quick()},
        {"find_folders", E::readOnly, std::nullopt, false, true, {}, {}, ScanSpeed::quick()},
        {"scan_span_view",
         E::scans,
         DocumentKind::scan,
         false,
         true,
         {ToolTrait::producesCardResults},
         {},
         ScanSpeed::quick()},
        {"scan_purgeable_space",
         E::scans,
         DocumentKind::scan,
         true,
         false,
         {ToolTrait::producesCardResults},
         {},
         ScanSpeed::quick()},
        {"scan_performance",
         E::scans,
         DocumentKind::scan,
         false,
         true,
         {ToolTrait::producesCardResults},
         {"scan_purgeable_space"},
         ScanSpeed::quick()},
        {"browse_scan", E::readOnly, DocumentKind::level, true, true, {}, {}, ScanSpeed::quick()},
        {"select_items", E::selects, DocumentKind::scan, true, true, {}, {}, ScanSpeed::quick()},
        {"clean_up",
         E::destructive,
         DocumentKind::clean,
         true,
         true,
         {ToolTrait::showsConfirmationCard},
         {},
         ScanSpeed::quick()},
        {"move_items", E::moves, DocumentKind::clean, true, false, {}, {}, ScanSpeed::quick()},
        {"run_maintenance_tasks",
         E::destructive,
         DocumentKind::performanceAction,
         true,
         false,
         {},
         {},
         ScanSpeed::quick()},
        {"remove_performance_items",
         E::destructive,
         DocumentKind::performanceAction,
         true,
         false,
         {},
         {},
         ScanSpeed::quick()},
        {"finish_run", E::readOnly, DocumentKind::run, true, false, {}, {}, ScanSpeed::quick()},
        {"get_battery_status", E::readOnly, DocumentKind::battery, false, true, {}, {}, ScanSpeed::quick()},
        {"quit_apps", E::selects, std::nullopt, false, true, {}, {}, ScanSpeed::quick()},
        {"show_folder_card", E::readOnly, DocumentKind::folderCard, false, true, {}, {}, ScanSpeed::quick()},
        {"open_full_disk_access_settings", E::readOnly, std::nullopt, false, true, {}, {}, ScanSpeed::quick()},
        {"open_sparrowick", E::readOnly, DocumentKind::message, true, false, {}, {}, ScanSpeed::quick()},
        {"allow_helper", E::readOnly, DocumentKind::message, true, false, {}, {}, ScanSpeed::quick()},
    };
    return rows;
}

TEST(SparrowickToolDefinitionsTests, EveryRowOfTheTable) {
    const auto& all = SparrowickToolDefinitions::all();
    // Fatal, since the loop below uses one index for both lists and would run past the end of a
    // shorter table.
    ASSERT_EQ(all.size(), expectedRows().size());
    for (std::size_t index = 0; index < all.size(); ++index) {
        const auto& row = expectedRows()[index];
        const auto& definition = all[index];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(definition.id.rawValue(), row.id);
        EXPECT_EQ(definition.effect, row.effect);
        EXPECT_EQ(definition.resultKind, row.resultKind);
        EXPECT_TRUE(definition.isEnabled);
        EXPECT_EQ(definition.rSkill.has_value(), row.rSkill);
        EXPECT_EQ(definition.chat.has_value(), row.chat);
        EXPECT_EQ(definition.traits, row.traits);
        // The table states plain names, so the identifiers are converted before the sets are
        // compared. Order has no meaning here.
        std::set<std::string> replaces;
        for (const auto& replaced : definition.replaces) {
            replaces.insert(replaced.rawValue());
        }
        EXPECT_EQ(replaces, row.replaces);
        EXPECT_EQ(definition.speed, row.speed);
    }
}

TEST(SparrowickToolDefinitionsTests, DefinitionByIdentifier) {
    const auto allowHelper = SparrowickToolDefinitions::definition(CapabilityID::allowHelper);
    ASSERT_TRUE(allowHelper);
    // The table has 34 rows, so index 33 is the last one. Looking up the last entry shows that the
    // search covers the whole list.
    EXPECT_EQ(*allowHelper, SparrowickToolDefinitions::all().at(33));
    // A well-formed identifier that no tool has gives an empty result, not an error.
    EXPECT_EQ(SparrowickToolDefinitions::definition(id("no_such_tool")), std::nullopt);
}

// Writes one name per line in catalog order, each line closed by a line break, so the golden file
// also fixes the order in which a host sees its tools.
std::string toolNames(const CapabilityCatalog& catalog, std::string_view prefix) {
    std::string names;
    for (const auto& descriptor : catalog.descriptors()) {
        names += std::string(prefix) + descriptor.id.rawValue() + "\n";
    }
    return names;
}

TEST(SparrowickToolDefinitionsTests, TheTwoHostCatalogs) {
    const auto v1 = Catalog::v1();
    const auto& chat = Catalog::inAppChat();
    // The first list already ends with a line break, so the one before "inAppChat" leaves a blank
    // line between the sections.
    EXPECT_EQ("v1\n" + toolNames(v1, "") + "\ninAppChat\n" + toolNames(chat, Catalog::inAppToolPrefix),
              golden("HostCatalogToolNames.txt"));
    EXPECT_EQ(v1.contractVersion(), Catalog::contractVersion);
    EXPECT_EQ(chat.contractVersion(), Catalog::chatContractVersion);
    // Two calls of v1() are compared by value, while inAppChat() must return the very same object
    // each time.
    EXPECT_EQ(Catalog::v1(), v1);
    EXPECT_EQ(&Catalog::inAppChat(), &chat);

    // A pointer that is null means the catalog lacks the tool. By the flags, v1 holds 24 tools and
    // chat holds 20, of which 10 are in both: 24 + 20 - 10 gives the 34 rows.
    for (const auto& row : expectedRows()) {
        EXPECT_EQ(v1.descriptor(id(row.id)) != nullptr, row.rSkill) << row.id;
        EXPECT_EQ(chat.descriptor(id(row.id)) != nullptr, row.chat) << row.id;
    }
    EXPECT_EQ(v1.descriptor(CapabilityID::scanCleanup), nullptr);
    EXPECT_EQ(chat.descriptor(CapabilityID::scanJunk), nullptr);

    const auto* cleanUp = chat.descriptor(CapabilityID::cleanUp);
    ASSERT_TRUE(cleanUp);
    // The descriptor for a host carries the shared traits together with those of its variant. The
    // expected set is put together the same way, starting from the trait in the "clean_up" row.
    std::unordered_set<ToolTrait> traits{ToolTrait::showsConfirmationCard};
    const auto definition = SparrowickToolDefinitions::definition(CapabilityID::cleanUp);
    // Both levels are tested before the lines below reach through them: the definition has to
    // exist and has to have a chat variant.
    ASSERT_TRUE(definition && definition->chat);
    traits.insert(definition->chat->traits.begin(), definition->chat->traits.end());
    EXPECT_EQ(cleanUp->traits, traits);
    EXPECT_EQ(*cleanUp, definition->descriptor(ToolHost::chat));
}

TEST(SparrowickToolDefinitionsTests, ReplacementOfAToolTheCatalogLacks) {
    const auto v1 = Catalog::v1();
    const auto& chat = Catalog::inAppChat();
    struct Case {
        CapabilityID id;
        const CapabilityCatalog* catalog;
        std::optional<CapabilityID> expected;
    };
    // A tool the catalog holds is its own replacement. Otherwise the answer is the tool whose
    // definition lists it, as "scan_cleanup" does for "scan_junk". The relation does not run
    // backwards: v1 has "scan_junk", yet asking it for "scan_cleanup" gives nothing.
    const Case cases[] = {
        {CapabilityID::scanJunk, &v1, CapabilityID::scanJunk},
        {CapabilityID::scanJunk, &chat, CapabilityID::scanCleanup},
        {CapabilityID::scanDuplicates, &chat, CapabilityID::scanHeapView},
        {CapabilityID::scanPurgeableSpace, &chat, CapabilityID::scanPerformance},
        {CapabilityID::scanAppLeftovers, &chat, CapabilityID::scanApplications},
        {CapabilityID::scanApps32Bit, &chat, CapabilityID::scanApplications},
        {CapabilityID::getAppFootprint, &chat, std::nullopt},
        {CapabilityID::scanCleanup, &v1, std::nullopt},
        {id("no_such_tool"), &chat, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SparrowickToolDefinitions::replacement(c.id, *c.catalog), c.expected) << c.id.rawValue();
    }

    // Works on a copy, so the shared chat catalog keeps its own descriptors.
    auto descriptors = chat.descriptors();
    for (auto& descriptor : descriptors) {
        if (descriptor.id == CapabilityID::scanCleanup) {
            descriptor.summary += " Changed.";
        }
    }
    const CapabilityCatalog changed(chat.contractVersion(), descriptors);
    // Having the right identifier is not enough: with an altered summary, "scan_cleanup" no longer
    // counts as the replacement. Other tools in the same catalog are unaffected, as the next check
    // shows.
    EXPECT_EQ(SparrowickToolDefinitions::replacement(CapabilityID::scanJunk, changed), std::nullopt);
    EXPECT_EQ(SparrowickToolDefinitions::replacement(CapabilityID::scanDuplicates, changed),
              CapabilityID::scanHeapView);
}

TEST(SparrowickToolDefinitionsTests, InterruptionClassOfEveryTool) {
    // Lists just the exceptions; a tool not named here is expected to be in the class reads. That
    // includes the scans and even "quit_apps", whose effect is selects, so the class cannot be
    // derived from the effect alone.
    const std::map<std::string, InterruptionClass> classes{
        {"clean_up", InterruptionClass::cleans},
        {"move_items", InterruptionClass::moves},
        {"run_maintenance_tasks", InterruptionClass::performs},
        {"remove_performance_items", InterruptionClass::performs},
        {"browse_scan", InterruptionClass::readsStoredScan},
        {"select_items", InterruptionClass::readsStoredScan},
        {"finish_run", InterruptionClass::sumsUpRun},
    };
    // Counts the tools that fall to the default. With 34 rows and 7 exceptions it must be 27, so a
    // misspelled key in the map, which would match no row, gives 28 and is noticed.
    int reads = 0;
    for (const auto& row : expectedRows()) {
        const auto found = classes.find(row.id);
        const auto expected = found == classes.end() ? InterruptionClass::reads : found->second;
        reads += expected == InterruptionClass::reads;
        EXPECT_EQ(interruptionClass(id(row.id)), expected) << row.id;
    }
    EXPECT_EQ(reads, 27);
}

} // namespace
