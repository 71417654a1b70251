/*
 * Pins what the agent tools say and how they are described, so that a changed word or schema shows
 * up as a failed test. Long outputs are compared with golden files read through ToolGoldens, and
 * short ones with literals in tables that a loop walks. Texts that mention a tool are built from a
 * table of tool names or from a host, so several are checked twice: once with the bare name and
 * once with the mcp_sparrowick_ form that chat uses. The last two tests leave wording aside and
 * check the descriptor a tool gives each host, and that shared definitions are built once when
 * several threads ask for them.
 */
#include "ToolGoldens.hpp"

#include <AgentAbilitiesCore/Definitions/BrowseScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Definitions/FinishRunTool.hpp>
#include <AgentAbilitiesCore/Definitions/GetPerformanceTool.hpp>
#include <AgentAbilitiesCore/Definitions/MoveItemsTool.hpp>
#include <AgentAbilitiesCore/Definitions/RemovePerformanceItemsTool.hpp>
#include <AgentAbilitiesCore/Definitions/RunMaintenanceTasksTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanApplicationsTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanCleanupTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanJunkTool.hpp>
#include <AgentAbilitiesCore/Definitions/ScanTool.hpp>
#include <AgentAbilitiesCore/Definitions/SelectItemsTool.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace AgentAbilitiesCore;

namespace {

using Offer = CleanUpTool::AfterCleanOffer;

// Gives the chat counterpart of CleanupToolNames::bare. With it browse_scan is written as
// mcp_sparrowick_browse_scan, which is the difference between the paired rows in BrowseTexts.
const CleanupToolNames& chatNames() {
    return toolNames(ToolHost::chat);
}

// Writes each definition out as text and compares it with its stored file, so a change to a
// definition needs its golden file changed with it. A tool gets this check only by having a row in
// the table.
TEST(CleanupToolTests, DefinitionsMatchGoldenFiles) {
    // The table stores the functions and not their results, so a definition is first asked for
    // when the loop reaches its row. The std::function returns a const reference, which keeps the
    // definition from being copied on the way.
    const std::vector<std::pair<std::string, std::function<const ToolDefinition&()>>> cases{
        {"ToolBrowseScan.json", &BrowseScanTool::definition}, {"ToolSelectItems.json", &SelectItemsTool::definition},
        {"ToolCleanUp.json", &CleanUpTool::definition},       {"ToolMoveItems.json", &MoveItemsTool::definition},
        {"ToolFinishRun.json", &FinishRunTool::definition},
    };
    for (const auto& [file, definition] : cases) {
        // The file name is added to the message because the compared texts can be long and would
        // not say at once which tool differs.
        EXPECT_EQ(ToolGoldens::written(definition()), ToolGoldens::toolGolden(file)) << file;
    }
    // Ties the rSkill form of this tool to the shared empty schema by value, apart from what its
    // golden file holds. Adding an input to the tool breaks this line even if the golden file is
    // updated.
    EXPECT_EQ(FinishRunTool::definition().rSkill->inputSchema, CapabilitySchema::empty);
}

// These two blocks are kept as text files and not as literals, so the constant and its file have
// to be edited together.
TEST(CleanupToolTests, CardBlocksMatchGoldenFiles) {
    EXPECT_EQ(CleanUpTool::Texts::textBeforeCardBlock, ToolGoldens::toolGolden("CleanUpTextBeforeCardBlock.txt"));
    EXPECT_EQ(CleanUpTool::Texts::selectBeforeCardBlock, ToolGoldens::toolGolden("CleanUpSelectBeforeCardBlock.txt"));
}

// Checks the suggestion line for each offer twice, without a size and with "1.2 GB". An offer may
// ignore the size it is given: otherInstallers ends in "the other installers (1.2 GB).", while
// oldInstallers stays "old installers." for the same argument.
TEST(CleanupToolTests, NextCleanupLinePerOffer) {
    // One row per offer. showsSize is true for the four offers that continue the clean just made
    // with other apps, other installers or other folders; for the rest a passed size must leave no
    // trace in the line.
    struct Case {
        Offer offer;
        std::string text;
        bool showsSize;
    };
    // The offers in declaration order, as the clean handlers pick them.
    const std::vector<Case> table{
        {Offer::sameGroupForOtherApps, "the same group for the other apps", true},
        {Offer::junkOfAITools, "the caches, logs and leftovers of AI tools", false},
        {Offer::restOfJunkCleanupAfterTrash, "the rest of Junk Cleanup (system junk, AI clutter and Mail attachments)",
         false},
        {Offer::restOfJunkCleanupAfterMail, "the rest of Junk Cleanup (system junk, AI clutter and the Trash)", false},
        {Offer::restOfCategory, "the rest of its category", false},
        {Offer::restOfJunkCleanup, "the rest of Junk Cleanup", false},
        {Offer::leftoversAndInstallersAfterJunk, "the leftovers of removed apps and old installers", false},
        {Offer::duplicatesAfterJunk, "duplicates", false},
        {Offer::unusedAppsAfterJunk, "unused apps", false},
        {Offer::leftoversOfOtherRemovedApps, "the leftovers of the other removed apps", true},
        {Offer::oldInstallers, "old installers", false},
        {Offer::otherInstallers, "the other installers", true},
        {Offer::leftoversOfRemovedApps, "the leftovers of removed apps", false},
        {Offer::duplicates, "duplicates", false},
        {Offer::duplicatesInOtherFolders, "the duplicates in other folders", true},
        {Offer::allOfJunkCleanup, "a scan of all of Junk Cleanup", false},
        {Offer::unusedApps, "unused apps", false},
        {Offer::leftoversOfAppsAlreadyRemoved, "the leftovers of apps already removed", false},
        {Offer::nothing, "none", false},
    };
    // The loop below uses the table's index on allAfterCleanOffers, so unequal lengths must stop
    // the test here, before an index can run past the end. It also makes a newly added offer fail
    // until it has a row.
    ASSERT_EQ(CleanUpTool::allAfterCleanOffers.size(), table.size());
    for (std::size_t index = 0; index < table.size(); ++index) {
        const auto& c = table[index];
        // Compares position as well as content, so moving an offer within the list fails even when
        // its wording is unchanged.
        EXPECT_EQ(CleanUpTool::allAfterCleanOffers[index], c.offer) << index;
        // Kept without the full stop, because the size in brackets goes between the text and the
        // stop.
        const auto bare = "Next cleanup Sparrowick suggests: " + c.text;
        EXPECT_EQ(CleanUpTool::Texts::nextCleanupLine(c.offer, std::nullopt), bare + ".") << index;
        // Both outcomes are spelled out so that an ignored size is checked as strictly as a shown
        // one.
        EXPECT_EQ(CleanUpTool::Texts::nextCleanupLine(c.offer, "1.2 GB"),
                  c.showsSize ? bare + " (1.2 GB)." : bare + ".")
            << index;
    }
}

// The purgeable part of the line depends on one optional number. Unknown (nullopt) and 0 give the
// same short line, and only the row with a positive amount adds the clause about reclaiming space.
TEST(CleanupToolTests, FreeSpaceLine) {
    struct Case {
        std::optional<std::int64_t> purgeable;
        std::string expected;
    };
    // Sizes are written in decimal units: 4'000'000'000 bytes become "4 GB", and 120'000'000'000
    // of 500'000'000'000 become "120 GB available of 500 GB". Dividing by powers of 1024 would
    // give other figures and fail.
    const std::vector<Case> cases{
        {std::nullopt, "Space now: Macintosh HD: 120 GB available of 500 GB."},
        {0, "Space now: Macintosh HD: 120 GB available of 500 GB."},
        {4'000'000'000,
         "Space now: Macintosh HD: 120 GB available of 500 GB; macOS can also reclaim 4 GB of purgeable space."},
    };
    for (const auto& c : cases) {
        // Of the two middle figures the line reports the 120 GB one. The 130 GB one is different
        // on purpose of the comparison: if the builder picked it, the text would read 130 GB and
        // the test would fail.
        EXPECT_EQ(CleanUpTool::Texts::freeSpaceLine(
                      DiskSpace{"Macintosh HD", 500'000'000'000, 120'000'000'000, 130'000'000'000, c.purgeable}),
                  c.expected);
    }
}

// Covers the guidance that goes with browsing, plus a few fixed sentences of the select, move and
// finish tools. Each builder that names a tool appears once per name table, which catches a tool
// name typed straight into the text.
TEST(CleanupToolTests, BrowseTexts) {
    using B = BrowseScanTool::Texts;
    // No levels above means there is no node_id to offer, so backStep mentions only the call
    // without one. With A and B above, it lists them as "A, B" between dashes and still keeps the
    // call without node_id as the way to the top.
    const std::vector<std::string> none;
    const std::vector<std::string> above{"A", "B"};
    // Holds the finished text and not a function, so builders with different parameters and plain
    // constants fit into one table and one loop.
    struct Case {
        std::string actual;
        std::string expected;
    };
    // Constants are wrapped in std::string to fit the actual field, while the builders' results go
    // in as they are.
    const std::vector<Case> cases{
        {B::backStep(CleanupToolNames::bare, none),
         "To go back: browse_scan(scan_id) without node_id for all categories."},
        {B::backStep(chatNames(), none),
         "To go back: mcp_sparrowick_browse_scan(scan_id) without node_id for all categories."},
        {B::backStep(CleanupToolNames::bare, above),
         "To go back: browse_scan(scan_id) with the node_id of a level above \u2014 A, B \u2014 or without node_id "
         "for all categories."},
        {B::backStep(chatNames(), above),
         "To go back: mcp_sparrowick_browse_scan(scan_id) with the node_id of a level above \u2014 A, B \u2014 or "
         "without node_id for all categories."},
        {B::lookOnlyLevelNotice(CleanupToolNames::bare),
         "This is one level of a scan that only looks at the apps, in the outline below, for you to answer from: say "
         "in a sentence or two what it holds, with the sizes the outline gives, never as a table or a list. Nothing "
         "in it is selected, and you never call clean_up with this scan_id."},
        {B::lookOnlyLevelNotice(chatNames()),
         "This is one level of a scan that only looks at the apps, in the outline below, for you to answer from: say "
         "in a sentence or two what it holds, with the sizes the outline gives, never as a table or a list. Nothing "
         "in it is selected, and you never call mcp_sparrowick_clean_up with this scan_id."},
        {std::string(B::nothingInsideNotice),
         "Sparrowick lists this row as one item, with nothing inside it to show. Tell the user so in one short "
         "sentence, with its size and whether it is selected, without a table."},
        {B::lookInsideStep(CleanupToolNames::bare),
         "To look inside a row: browse_scan(scan_id, node_id) with that row's node_id."},
        {B::lookInsideStep(chatNames()),
         "To look inside a row: mcp_sparrowick_browse_scan(scan_id, node_id) with that row's node_id."},
        {B::selectRowStep(CleanupToolNames::bare),
         "To select or deselect a row, when the user asks: select_items(scan_id, select or deselect: [node_id]) "
         "with that row's node_id."},
        {B::selectRowStep(chatNames()),
         "To select or deselect a row, when the user asks: mcp_sparrowick_select_items(scan_id, select or deselect: "
         "[node_id]) with that row's node_id."},
        {std::string(B::topLevelHint), "This is the top level: every category of the scan."},
        {std::string(SelectItemsTool::Texts::nothingNamedReason), "name at least one node_id"},
        {std::string(SelectItemsTool::Texts::recommendedAloneReason), "goes alone, without select or deselect"},
        {std::string(MoveItemsTool::Texts::moveRefusedFact), "The user did not allow the move, so nothing was moved."},
        {std::string(FinishRunTool::Texts::nothingRan),
         "Nothing ran in this request: no step cleaned, uninstalled, updated or moved anything. Ruvo shows no card. "
         "Say so in one sentence."},
    };
    // No row label is needed, since a failed comparison prints both texts and the wording
    // identifies the row.
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

// Covers the parts from which the answer after a clean is put together: labels, reasons why files
// stayed, facts about the outcome, and the rule for a changed selection. The reasons that take an
// argument place it in the sentence exactly as given, such as "Mail, Safari".
TEST(CleanupToolTests, CleanTexts) {
    using C = CleanUpTool::Texts;
    struct Case {
        std::string actual;
        std::string expected;
    };
    // The labels end in a colon with no space after it, so whatever joins them to a value has to
    // add the space. helperNotAllowedReason takes a host and not a name table, and only the tool
    // name differs between its two rows. selectionChangedRule puts the scan id and the version in
    // quotes inside the call, so "s1" and "3" come out as scan_id: "s1", selection_version: "3".
    const std::vector<Case> cases{
        {std::string(C::freeSpaceLabel), "Space now:"},
        {std::string(C::nextCleanupLabel), "Next cleanup Sparrowick suggests:"},
        {std::string(C::reasonsLead), "Why they were not removed:"},
        {C::appsOpenReason("Mail, Safari"),
         "Apps that did not quit, so the files they use stayed: Mail, Safari. Say each is open \u2014 quit it, then "
         "scan again."},
        {C::helperNotAllowedReason(ToolHost::rSkill),
         "Sparrowick's helper, which removes protected files, is not allowed: offer once in this chat to open "
         "Sparrowick to allow it, and call allow_helper only after the user agrees, or again when they ask. When the "
         "user says it is done, follow the helper rule of the Sparrowick skill."},
        {C::helperNotAllowedReason(ToolHost::chat),
         "Sparrowick's helper, which removes protected files, is not allowed: offer once in this chat to open "
         "Sparrowick to allow it, and call mcp_sparrowick_allow_helper only after the user agrees, or again when "
         "they ask. When the user says it is done, follow the helper rule of the Sparrowick skill."},
        {C::noPermissionReason("Sparrowick"),
         "macOS did not let Sparrowick remove them: say Sparrowick needs Full Disk Access in System Settings \u203A "
         "Privacy & Security, then scan again."},
        {C::disksNotConnectedReason("Backup, Photos"),
         "Disks not connected: Backup, Photos. Say to connect them, then scan again."},
        {std::string(C::unknownReason),
         "The files are in use or protected: say an app may still be using them \u2014 close it, then scan again."},
        {std::string(C::stepFact), "This was one step of a request in steps."},
        {std::string(C::resetFact), "The app was reset: its data is removed, and the app stays."},
        {std::string(C::steppedDeniedFact), "The user did not allow this step: nothing changed."},
        {std::string(C::cleanRefusedFact), "The user did not allow the clean, so nothing was removed."},
        {std::string(C::smallerSelectionFact),
         "The clean had more than one selected row, so a smaller selection of the same scan exists."},
        {std::string(C::selectionChangedLead),
         "The selection is not the one the user saw, so nothing was removed. The selection now:"},
        {C::selectionChangedRule("s1", "3"),
         "Say in one or two sentences what is selected now, with its size, and ask the user whether to clean it. "
         "When the user agrees, call clean_up(scan_id: \"s1\", selection_version: \"3\")."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

// The same tool can describe itself differently to each host, or not at all. Selecting items
// carries a card trait in chat and no traits for rSkill, and moving items has no descriptor for
// chat.
TEST(CleanupToolTests, DescriptorsPerHost) {
    const auto chat = CleanUpTool::definition().descriptor(ToolHost::chat);
    // Has to be an ASSERT, because the next lines read through the optional and must not run when
    // it is empty.
    ASSERT_TRUE(chat);
    // Compares the whole set, so an extra trait fails just as a missing one does.
    EXPECT_EQ(chat->traits, std::unordered_set{ToolTrait::showsConfirmationCard});
    EXPECT_TRUE(chat->answersFailuresAsData);
    EXPECT_EQ(SelectItemsTool::definition().descriptor(ToolHost::chat)->traits,
              std::unordered_set{ToolTrait::changesCardSelection});
    EXPECT_TRUE(SelectItemsTool::definition().descriptor(ToolHost::rSkill)->traits.empty());
    // An empty optional is the expected answer here, not an error: it is how a definition says
    // that it has nothing for that host.
    EXPECT_EQ(MoveItemsTool::definition().descriptor(ToolHost::chat), std::nullopt);
}

// Threads that reach the definitions and shared texts first at the same time all see the one value built.
TEST(CleanupToolTests, BuiltOnceWhenFirstReachedFromManyThreads) {
    using Reader = const void* (*)();
    // Each reader returns an address, because the question is whether all threads got the same
    // object. Two separately built but equal definitions would pass a comparison by value.
    // Returning const void* lets objects of different types share one list, and lambdas without
    // captures convert to the plain function pointer type Reader.
    const std::vector<Reader> readers{
        [] -> const void* { return &CleanUpTool::definition(); },
        [] -> const void* { return &SelectItemsTool::definition(); },
        [] -> const void* { return &BrowseScanTool::definition(); },
        [] -> const void* { return &GetPerformanceTool::definition(); },
        [] -> const void* { return &RunMaintenanceTasksTool::definition(); },
        [] -> const void* { return &RemovePerformanceItemsTool::definition(); },
        [] -> const void* { return &RemovePerformanceItemsTool::Texts::unknownIDsText(); },
        [] -> const void* { return &ScanApplicationsTool::definition(); },
        [] -> const void* { return &ScanCleanupTool::definition(); },
        [] -> const void* { return &ScanJunkTool::definition(); },
        [] -> const void* { return &ScanTool::Facts::chat(); },
    };
    constexpr std::size_t threadCount = 4;
    // Sized before any thread starts and never resized, so the references the threads hold into it
    // stay valid. Each thread appends to its own inner vector, which is why no lock is needed.
    std::vector<std::vector<const void*>> seen(threadCount);
    {
        // The enclosing braces matter: a jthread joins when it is destroyed, so at the closing
        // brace all threads have finished and their writes can be read below.
        std::vector<std::jthread> threads;
        for (std::size_t index = 0; index < threadCount; ++index) {
            // The slot is bound here, in the starting thread, while index still has this turn's
            // value. Capturing index by reference instead would let a thread read it after the
            // loop had moved on.
            threads.emplace_back([&readers, &found = seen[index]] {
                for (const auto reader : readers) {
                    found.push_back(reader());
                }
            });
        }
    }
    // The readers run in the same order in each thread, so equal vectors mean that the addresses
    // agree reader by reader.
    for (const auto& found : seen) {
        EXPECT_EQ(found, seen.front());
    }
    // Compared with == and not by address, so the two hosts may keep separate objects as long as
    // the facts are equal.
    EXPECT_EQ(ScanTool::Facts::chat(), ScanTool::Facts::rSkill());
}

} // namespace
