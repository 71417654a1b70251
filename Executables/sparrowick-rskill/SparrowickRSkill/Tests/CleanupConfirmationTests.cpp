/*
 * Pins down how scan documents become the question a user must answer before files are deleted or
 * moved or apps are updated. Tests fill the object either through record, which takes a whole
 * document, or through storeBlock, which puts a block straight under a scan id, and then query it
 * with JSON tool arguments. A clean question needs a stored block that fits both the scan id and
 * the selection version of the arguments, so storing has to come before asking. The last test adds
 * a second thread, to show that an open question does not hold up other operations on the same
 * object.
 */
#include "RSkillFixtures.hpp"

#include <SparrowickRSkill/CleanupConfirmation.hpp>

#include <AgentAbilitiesCore/Definitions/CleanupPolicy.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace SparrowickRSkill {
namespace {

using namespace SparrowickRSkillTesting;
using Platform::SkillServer::ConfirmationAnswer;
using Platform::SkillServer::ConfirmationPrompt;
using Selection = Schema::Selection;

// Appears in messages as "2.0 MB", so units are decimal: 2'000'000 / 1'000'000, with one decimal
// place.
constexpr std::int64_t twoMB = 2'000'000;

// Baseline block with two top rows at level 0 and a nested one at level 1. Messages name top rows,
// so "Child" is absent from the expected texts. It is returned by value, so a case can change its
// copy without touching the others.
Schema::ConfirmationBlock twoRowBlock() {
    return block("s1", "v1", twoMB, {row("Caches", 0), row("Logs", 0), row("Child", 1)});
}

// Compares whole sentences, so word order, list joining and punctuation are fixed along with the
// choice of wording.
TEST(CleanupConfirmationMessage, CleanQuestionTexts) {
    struct Case {
        std::string name;
        Schema::ConfirmationBlock block;
        // No value means that the block gives no question text at all.
        std::optional<std::string> message;
    };
    auto trash = twoRowBlock();
    // Changes the verb as well as the ending: "delete ... from your Mac" becomes "move ... to the
    // Trash".
    trash.movesToTrash = true;
    auto models = twoRowBlock();
    models.localModels = true;
    auto grouped = twoRowBlock();
    // Groups and apps from the filter replace the row titles: the two groups give "the cache and
    // user log files", the apps give "of Xcode and Slack". The size still comes from the block.
    grouped.filter = Schema::ConfirmationFilter{{"user_caches", "user_logs"}, {"Xcode", "Slack"}};
    auto unknownGroup = twoRowBlock();
    // Holds a group that has no phrase, and names no app. The message then falls back to the row
    // titles rather than describing part of the filter.
    unknownGroup.filter = Schema::ConfirmationFilter{{"user_caches", "nothing_like_it"}, {}};
    auto oneApp = twoRowBlock();
    oneApp.uninstalledApps = std::vector<Schema::UninstalledApp>{{"Slack", "4.1"}};
    // Set together with an uninstalled app to show which one wins: the app sentence is used, says
    // that it can't be undone and leaves out the Trash.
    oneApp.movesToTrash = true;
    auto oneAppNoVersion = twoRowBlock();
    oneAppNoVersion.uninstalledApps = std::vector<Schema::UninstalledApp>{{"Slack", std::nullopt}};
    auto fiveApps = twoRowBlock();
    // Three names are written out and the rest are counted, 5 - 3 = 2 more. "A" has a version, but
    // with several apps versions are left out.
    fiveApps.uninstalledApps =
        std::vector<Schema::UninstalledApp>{{"A", "1"}, {"B", {}}, {"C", {}}, {"D", {}}, {"E", {}}};
    auto updates = twoRowBlock();
    // A version change is shown when both ends are known. The second app has a current version but
    // no new one, so its name stands alone. Update sentences carry no size.
    updates.updatedApps = std::vector<Schema::UpdatedApp>{{"Slack", "4.1", "4.2"}, {"Zoom", "5", std::nullopt}};
    auto emptyApps = twoRowBlock();
    // A list that is present but empty counts as no apps, so the row titles are used again.
    emptyApps.uninstalledApps = std::vector<Schema::UninstalledApp>{};
    // The one top row is deselected. The nested row below it is not enough for a message, so the
    // result is empty.
    auto deselected = block("s1", "v1", twoMB, {row("Caches", 0, Selection::deselected), row("Child", 1)});
    // A mixed row, selected in part, is named like a selected one, while the deselected row beside
    // it is left out.
    auto mixedTop =
        block("s1", "v1", twoMB, {row("Caches", 0, Selection::mixed), row("Logs", 0, Selection::deselected)});

    // Taken from the policy constant, so the case checks where the warning goes (after the
    // sentence and one space) and not how it is worded.
    const std::string warning(AgentAbilitiesCore::CleanupPolicy::localModelsWarning);
    for (const auto& [name, input, message] : std::vector<Case>{
             {"rows", twoRowBlock(), "Sparrowick will delete Caches and Logs (2.0 MB) from your Mac."},
             {"trash", trash, "Sparrowick will move Caches and Logs (2.0 MB) to the Trash."},
             {"local models", models, "Sparrowick will delete Caches and Logs (2.0 MB) from your Mac. " + warning},
             {"group phrase", grouped,
              "Sparrowick will delete the cache and user log files of Xcode and Slack (2.0 MB) from your Mac."},
             {"unknown group", unknownGroup, "Sparrowick will delete Caches and Logs (2.0 MB) from your Mac."},
             {"one app, before trash", oneApp,
              "Sparrowick will delete Slack (v4.1, 2.0 MB) and its related files. This can't be undone."},
             {"one app without version", oneAppNoVersion,
              "Sparrowick will delete Slack (2.0 MB) and its related files. This can't be undone."},
             {"five apps", fiveApps,
              "Sparrowick will delete A, B, C and 2 more (2.0 MB) with their related files. This can't be undone."},
             {"updates", updates, "Sparrowick will update Slack (4.1 \u2192 4.2) and Zoom."},
             {"empty app list", emptyApps, "Sparrowick will delete Caches and Logs (2.0 MB) from your Mac."},
             {"all top rows deselected", deselected, std::nullopt},
             {"mixed top row", mixedTop, "Sparrowick will delete Caches (2.0 MB) from your Mac."},
         }) {
        EXPECT_EQ(CleanupConfirmation::questionMessage(input), message) << name;
    }
}

// Rows, steps and blocks are kept per scan id: what is recorded for "s2" must not show up in
// answers about "s1".
TEST(CleanupConfirmationRecord, LearnsRowsStepsAndBlocksFromDocuments) {
    CleanupConfirmation confirmation;
    // The nodes are nested three deep (c1, c1a, deep), so the message below can name all of them
    // only if record walks the whole tree.
    auto first = scan("s1", {node("c1", "Caches", 100, {{node("c1a", "Old", 60, {{node("deep", "Deep", 5)}})}})},
                      twoRowBlock(), Schema::Scan::Step{1, 3, std::nullopt});
    confirmation.record(structured(first));
    // A level overwrites a node's row; its step is not stored.
    auto shown = level("s2", node("c1a", "Renamed", 70));
    // "s2" gets a step from a level document and from nowhere else, which is why it counts as not
    // cleaned in steps below.
    shown.step = Schema::Scan::Step{1, 2, std::nullopt};
    confirmation.record(structured(shown));
    // This time the level belongs to "s1", so c1a changes there from "Old", 60 bytes, to
    // "Renamed", 70 bytes. The node "deep" is not in this document and keeps its earlier row.
    confirmation.record(structured(level("s1", node("c1a", "Renamed", 70))));

    EXPECT_EQ(confirmation.moveQuestionMessage(json(R"({"scan_id":"s1","node_ids":["c1","c1a","deep"]})")),
              "Sparrowick will move \"Caches\" (100 bytes), \"Renamed\" (70 bytes) and \"Deep\" (5 bytes) to "
              "Applications.");
    EXPECT_TRUE(confirmation.isCleanedInSteps(json(R"({"scan_id":"s1"})")));
    EXPECT_FALSE(confirmation.isCleanedInSteps(json(R"({"scan_id":"s2"})")));
    // A scan id that is not a string matches no scan and gives false rather than an error.
    EXPECT_FALSE(confirmation.isCleanedInSteps(json(R"({"scan_id":1})")));
    // The block from the scan document is still there, unchanged, after the later level for the
    // same scan.
    EXPECT_EQ(confirmation.block(json(R"({"scan_id":"s1","selection_version":"v1"})")), twoRowBlock());
}

TEST(CleanupConfirmationRecord, BlockIsStoredUnderItsOwnScanAndReadFromFailures) {
    CleanupConfirmation confirmation;
    // The block names another scan than the document.
    confirmation.record(structured(scan("doc", {}, block("other", "v9", 1, {row("A", 0)}))));
    // The lookup goes by the id inside the block. Asking with the document's id "doc" finds
    // nothing, even with the right version.
    EXPECT_TRUE(confirmation.block(json(R"({"scan_id":"other","selection_version":"v9"})")));
    EXPECT_FALSE(confirmation.block(json(R"({"scan_id":"doc","selection_version":"v9"})")));

    // A failure can carry the current scan. Reading its block gives the caller the new version
    // "v2" from the refused call itself.
    Schema::Failure changed("selection_changed", "The selection changed.");
    changed.current = scan("s3", {}, block("s3", "v2", 1, {row("A", 0)}));
    EXPECT_EQ(CleanupConfirmation::blockFromBrowse(structured(changed))->selectionVersion, "v2");
    // A level document can carry a block too. The answer "s1" is the block's own id, not the
    // level's "s".
    EXPECT_EQ(CleanupConfirmation::blockFromBrowse(structured(level("s", node("n", "N", 1), twoRowBlock())))->scanID,
              "s1");
    // A failure with no current scan, and JSON that is not an object, both give an empty result.
    EXPECT_FALSE(CleanupConfirmation::blockFromBrowse(json(R"({"code":"x","message":"y"})")));
    EXPECT_FALSE(CleanupConfirmation::blockFromBrowse(json("[]")));
}

// Both arguments must be strings and equal to the stored ones. Case counts ("V1" is not "v1"), and
// a missing version, the number 1 or an array in place of the object is no match.
TEST(CleanupConfirmationBlock, MatchesStringScanAndVersionExactly) {
    CleanupConfirmation confirmation;
    confirmation.storeBlock("s1", twoRowBlock());
    for (const auto* arguments : {R"({"scan_id":"s1","selection_version":"V1"})", R"({"scan_id":"s1"})",
                                  R"({"scan_id":"s1","selection_version":1})",
                                  R"({"scan_id":"s2","selection_version":"v1"})", R"(["s1","v1"])"}) {
        EXPECT_FALSE(confirmation.block(json(arguments))) << arguments;
    }
    EXPECT_TRUE(confirmation.block(json(R"({"scan_id":"s1","selection_version":"v1"})")));
    // Removal takes the scan id alone. The arguments that matched just before now find nothing.
    confirmation.removeBlock("s1");
    EXPECT_FALSE(confirmation.block(json(R"({"scan_id":"s1","selection_version":"v1"})")));
}

// Plays the user's part: it notes the prompts it is shown and gives the same prepared answer each
// time. An empty answer means that the question came back without one.
struct PromptScript {
    std::optional<ConfirmationAnswer> answer;
    std::vector<ConfirmationPrompt> asked{};
    Platform::SkillServer::ToolCallContext::PromptFunction function() {
        // The function holds a pointer to this script, so the script must outlive any call made
        // through it.
        return [this](const ConfirmationPrompt& prompt) {
            asked.push_back(prompt);
            return answer;
        };
    }
};

// confirmClean returns the arguments to go on with, or nothing when the clean must not run. Going
// on without a question is a valid result too, so the tests check the prompts as well as the
// returned value.
TEST(CleanupConfirmationClean, AsksOnlyWithAMatchingBlockAndAMessage) {
    CleanupConfirmation confirmation;
    confirmation.storeBlock("s1", twoRowBlock());
    // Matches by scan and version but has no selected top row, so there is a block and yet no
    // message to ask with.
    confirmation.storeBlock("s2", block("s2", "v1", 1, {row("Caches", 0, Selection::deselected)}));
    const auto matching = json(R"({"scan_id":"s1","selection_version":"v1","mode":"all"})");

    PromptScript script{ConfirmationAnswer::allowed};
    // Not an object, no matching block (the version goes), no message (the version stays): no question.
    EXPECT_EQ(confirmation.confirmClean(json("[1]"), script.function()), json("[1]"));
    // "v0" fits no stored block. The version is taken out, while the other arguments, such as
    // "mode", pass through.
    EXPECT_EQ(
        confirmation.confirmClean(json(R"({"scan_id":"s1","selection_version":"v0","mode":"all"})"), script.function()),
        json(R"({"scan_id":"s1","mode":"all"})"));
    EXPECT_EQ(confirmation.confirmClean(json(R"({"scan_id":"s2","selection_version":"v1"})"), script.function()),
              json(R"({"scan_id":"s2","selection_version":"v1"})"));
    // The script would have answered allowed, so the returned values alone could not show that
    // nobody was asked.
    EXPECT_TRUE(script.asked.empty());

    // After consent the arguments come back unchanged, version included.
    EXPECT_EQ(confirmation.confirmClean(matching, script.function()), matching);
    ASSERT_EQ(script.asked.size(), 1u);
    EXPECT_EQ(script.asked[0], (ConfirmationPrompt{"Allow Ruvo to remove files?",
                                                   "Sparrowick will delete Caches and Logs (2.0 MB) from your Mac.",
                                                   std::nullopt, std::nullopt}));
    // Declined, cancelled and unanswered are treated alike: no arguments come back, so there is
    // nothing to run the clean with.
    for (const auto answer : {std::optional(ConfirmationAnswer::declined), std::optional(ConfirmationAnswer::cancelled),
                              std::optional<ConfirmationAnswer>()}) {
        PromptScript refusing{answer};
        EXPECT_FALSE(confirmation.confirmClean(matching, refusing.function()));
    }
    // With a matching block but no function to ask through, the result is the same as a refusal.
    EXPECT_FALSE(confirmation.confirmClean(matching, {}));
}

// The first block has both uninstalled and updated apps and gets the title about removal, so
// removal takes precedence over updates.
TEST(CleanupConfirmationClean, TitleFollowsTheApps) {
    auto apps = twoRowBlock();
    apps.uninstalledApps = std::vector<Schema::UninstalledApp>{{"Slack", {}}};
    apps.updatedApps = std::vector<Schema::UpdatedApp>{{"Zoom", {}, {}}};
    auto updates = twoRowBlock();
    updates.updatedApps = std::vector<Schema::UpdatedApp>{{"Zoom", {}, {}}};
    for (const auto& [stored, title] : std::vector<std::pair<Schema::ConfirmationBlock, std::string>>{
             {apps, "Allow Ruvo to remove applications?"}, {updates, "Allow Ruvo to update apps?"}}) {
        CleanupConfirmation confirmation;
        confirmation.storeBlock("s1", stored);
        PromptScript script{ConfirmationAnswer::allowed};
        (void)confirmation.confirmClean(json(R"({"scan_id":"s1","selection_version":"v1"})"), script.function());
        // Must stop the test on failure, as the next line reads the first prompt.
        ASSERT_EQ(script.asked.size(), 1u);
        EXPECT_EQ(script.asked[0].title, title);
    }
}

TEST(CleanupConfirmationClean, SmallerSelectionNeedsSeveralSelectedRowsAndNoApps) {
    CleanupConfirmation confirmation;
    confirmation.storeBlock("s1", twoRowBlock());
    // Two rows, but one of them is deselected. With a single selected row there is nothing smaller
    // to suggest.
    confirmation.storeBlock("one", block("one", "v1", 1, {row("A", 0), row("B", 1, Selection::deselected)}));
    auto apps = twoRowBlock();
    // The baseline block carries the id "s1", so it is changed to agree with the key it is stored
    // under.
    apps.scanID = "apps";
    apps.uninstalledApps = std::vector<Schema::UninstalledApp>{{"Slack", {}}};
    confirmation.storeBlock("apps", apps);
    EXPECT_TRUE(confirmation.suggestsSmallerSelection(json(R"({"scan_id":"s1","selection_version":"v1"})")));
    EXPECT_FALSE(confirmation.suggestsSmallerSelection(json(R"({"scan_id":"one","selection_version":"v1"})")));
    // The rows are the same as in "s1", so the uninstalled app alone turns the answer to false.
    EXPECT_FALSE(confirmation.suggestsSmallerSelection(json(R"({"scan_id":"apps","selection_version":"v1"})")));
    EXPECT_FALSE(confirmation.suggestsSmallerSelection(json(R"({"scan_id":"s1","selection_version":"v2"})")));
}

TEST(CleanupConfirmationMove, MessageTexts) {
    CleanupConfirmation confirmation;
    // The sizes cover three forms: 5'000 is "5 KB", 2'000'000 is "2.0 MB" and 1 is "1 byte". The
    // line break in the second title becomes a space, which keeps the question on one line.
    confirmation.record(structured(scan(
        "s1", {node("a", "Alpha", 5'000), node("b", "Beta\nTwo", 2'000'000), node("c", std::string(100, 'x'), 1)})));
    // A title of 100 characters is cut to 79 plus the ellipsis, 80 in all.
    const auto longTitle = std::string(79, 'x') + "\u2026";
    // Ids without a recorded row are counted, not named: "a", "y", "z" and 7 give one name and 2
    // more, as the number is skipped. An unknown scan still counts its ids. When the scan id is
    // missing or the ids are not an array, the text speaks of "the selected items". A missing or
    // non-text destination becomes Applications, and "applications" is written with a capital.
    for (const auto& [arguments, message] : std::vector<std::pair<std::string, std::string>>{
             {R"({"scan_id":"s1","node_ids":["a","b","c","zz"]})",
              "Sparrowick will move \"Alpha\" (5 KB), \"Beta Two\" (2.0 MB), \"" + longTitle +
                  "\" (1 byte) and 1 more item to Applications."},
             {R"({"scan_id":"s1","node_ids":["a","y","z",7],"to":"Desktop"})",
              "Sparrowick will move \"Alpha\" (5 KB) and 2 more items to Desktop."},
             {R"({"scan_id":"s1","node_ids":["y","z"]})", "Sparrowick will move 2 items to Applications."},
             {R"({"scan_id":"s1","node_ids":["y"]})", "Sparrowick will move 1 item to Applications."},
             {R"({"scan_id":"s1","node_ids":[]})", "Sparrowick will move 0 items to Applications."},
             {R"({"scan_id":"gone","node_ids":["a"],"to":"applications"})",
              "Sparrowick will move 1 item to Applications."},
             {R"({"scan_id":"s1","node_ids":["a"],"to":42})", "Sparrowick will move \"Alpha\" (5 KB) to Applications."},
             {R"({"scan_id":"s1","node_ids":"a"})", "Sparrowick will move the selected items to Applications."},
             {R"({"node_ids":["a"]})", "Sparrowick will move the selected items to Applications."},
         }) {
        EXPECT_EQ(confirmation.moveQuestionMessage(json(arguments)), message) << arguments;
    }
}

// Keeps a question open on one thread while this one uses the same object. If confirmClean held a
// lock during the prompt, the calls below would block and the test would hang instead of failing.
TEST(CleanupConfirmationConcurrency, AWaitingQuestionLeavesTheActorFree) {
    auto confirmation = std::make_shared<CleanupConfirmation>();
    confirmation->storeBlock("s1", twoRowBlock());
    std::promise<void> asked;
    std::promise<ConfirmationAnswer> answer;
    auto answered = answer.get_future().share();
    auto clean = std::async(std::launch::async, [&] {
        return confirmation->confirmClean(json(R"({"scan_id":"s1","selection_version":"v1"})"),
                                          [&](const ConfirmationPrompt&) {
                                              // Tells the main thread that the question is open. A
                                              // promise can be set once, so a second prompt would
                                              // throw here.
                                              asked.set_value();
                                              // Blocks the prompt until the main thread supplies
                                              // the answer.
                                              return std::optional(answered.get());
                                          });
    });
    // Without this wait, "v2" could replace "v1" before confirmClean looks it up. No question
    // would be asked then.
    asked.get_future().wait();
    // Other operations run, and change the stored block, while the user is still asked.
    confirmation->storeBlock("s1", block("s1", "v2", 1, {row("Other", 0)}));
    confirmation->record(structured(scan("s9", {node("n", "N", 1)})));
    EXPECT_TRUE(confirmation->block(json(R"({"scan_id":"s1","selection_version":"v2"})")));
    // Has to come before clean.get(), or the two threads would wait for each other.
    answer.set_value(ConfirmationAnswer::allowed);
    // The result keeps "v1", the version the user was asked about, although "v2" is stored by now.
    EXPECT_EQ(clean.get(), json(R"({"scan_id":"s1","selection_version":"v1"})"));
}

} // namespace
} // namespace SparrowickRSkill
