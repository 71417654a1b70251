/*
 * Checks the performance tools at the level of their definitions and wording, without running any
 * task or removal. Definitions are compared with golden files, and the sentences built for results
 * are compared word for word with literals. Changing a phrase therefore means changing it here
 * too, and phrases that several texts share have to move together.
 */
#include "ToolGoldens.hpp"

#include <AgentAbilitiesCore/Definitions/GetPerformanceTool.hpp>
#include <AgentAbilitiesCore/Definitions/PerformanceActionTexts.hpp>
#include <AgentAbilitiesCore/Definitions/RemovePerformanceItemsTool.hpp>
#include <AgentAbilitiesCore/Definitions/RunMaintenanceTasksTool.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace AgentAbilitiesCore;

namespace {

using DoneKind = ResultSchemaV2::Done::Kind;
using ReasonKind = ResultSchemaV2::PerformanceAction::Reason::Kind;

TEST(PerformanceToolTests, DefinitionsMatchGoldenFiles) {
    // The table stores functions and not definitions, so each definition is fetched inside the
    // loop; the reference return type avoids copying it.
    const std::vector<std::pair<std::string, std::function<const ToolDefinition&()>>> cases{
        {"ToolGetPerformance.json", &GetPerformanceTool::definition},
        {"ToolRunMaintenanceTasks.json", &RunMaintenanceTasksTool::definition},
        {"ToolRemovePerformanceItems.json", &RemovePerformanceItemsTool::definition},
    };
    for (const auto& [file, definition] : cases) {
        EXPECT_EQ(ToolGoldens::written(definition()), ToolGoldens::toolGolden(file)) << file;
    }
}

// The kind comes from the id prefixes, and a value is returned when all ids share one known
// prefix. Otherwise the result is empty, so a caller has to handle the missing kind before
// removing anything.
TEST(PerformanceToolTests, KindOfItemIDs) {
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        std::optional<DoneKind> expected;
    };
    // One stray id spoils the whole list: "login.a" with "other" gives no kind. The match is
    // case-sensitive and includes the dot, so "Login.a" and plain "login" both fail, and an empty
    // list has no kind either.
    const std::vector<Case> cases{
        {"all login", {"login.a", "login.b"}, DoneKind::loginItem},
        {"all background", {"background.x"}, DoneKind::backgroundItem},
        {"mixed", {"login.a", "background.x"}, std::nullopt},
        {"login and no prefix", {"login.a", "other"}, std::nullopt},
        {"no prefix", {"com.example.agent", "x"}, std::nullopt},
        {"another case", {"Login.a"}, std::nullopt},
        {"prefix without its dot", {"login"}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RemovePerformanceItemsTool::kind(c.ids), c.expected) << c.name;
    }
}

TEST(PerformanceToolTests, CountLines) {
    struct Case {
        std::int64_t done;
        std::int64_t asked;
        DoneKind kind;
        std::string expected;
    };
    // The kind picks both the verb and the noun: maintenance tasks are "Ran", the other kinds
    // "Removed". The noun stays plural even for one, as in "1 of 1 apps".
    const std::vector<Case> cases{
        {2, 3, DoneKind::maintenanceTask, "Ran 2 of 3 maintenance tasks."},
        {2, 3, DoneKind::loginItem, "Removed 2 of 3 login items."},
        {0, 12, DoneKind::backgroundItem, "Removed 0 of 12 background items."},
        {1, 1, DoneKind::app, "Removed 1 of 1 apps."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PerformanceActionTexts::countLine(c.done, c.asked, c.kind), c.expected);
    }
}

TEST(PerformanceToolTests, Reasons) {
    // These two lists are declared before the table because its rows keep references to them; a
    // temporary in a row's place could dangle.
    const std::vector<std::string> none;
    const std::vector<std::string> open{"Mail", "Safari"};
    struct Case {
        ReasonKind kind;
        const std::vector<std::string>& names;
        std::string expected;
    };
    // Names matter for appsOpen alone among these rows: with Mail and Safari they are joined by
    // commas, and without names a general sentence is used. The notFound row passes names to show
    // that they leave its text unchanged.
    const std::vector<Case> cases{
        {ReasonKind::helperNotAllowed, none, "needs Sparrowick's helper"},
        {ReasonKind::noPermission, none, "needs Full Disk Access for Ruvo"},
        {ReasonKind::appsOpen, none, "an app is open"},
        {ReasonKind::appsOpen, open, "Mail, Safari must be quit first"},
        {ReasonKind::notApplicable, none, "does not apply to this Mac"},
        {ReasonKind::notFound, open, "not found"},
        {ReasonKind::timedOut, none, "timed out"},
        {ReasonKind::unknown, none, "failed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PerformanceActionTexts::reason(c.kind, c.names), c.expected);
    }
}

// The last argument decides the advice for the next call. Without a list the same arguments are to
// be repeated; with one, the text names just those ids and tells the caller to leave out
// `list_id`.
TEST(PerformanceToolTests, HelperNotAllowed) {
    const std::vector<std::string> needing{"A", "B"};
    EXPECT_EQ(PerformanceActionTexts::helperNotAllowed(CapabilityID::removePerformanceItems, needing, std::nullopt),
              "These need Sparrowick's helper, which is not allowed: A, B. Once it is allowed, call "
              "`remove_performance_items` again with the same arguments.");
    // The parameter name in the sentence follows the capability: `tasks` for maintenance and
    // `items` for removal. The names that need the helper (A, B) and the ids to repeat (x, y) are
    // separate lists and are not mixed.
    EXPECT_EQ(PerformanceActionTexts::helperNotAllowed(CapabilityID::runMaintenanceTasks, needing,
                                                       std::vector<std::string>{"x", "y"}),
              "These need Sparrowick's helper, which is not allowed: A, B. Once it is allowed, call "
              "`run_maintenance_tasks` again with only these `tasks`: x, y, and no `list_id`.");
    EXPECT_EQ(PerformanceActionTexts::helperNotAllowed(CapabilityID::removePerformanceItems, needing,
                                                       std::vector<std::string>{"login.a"}),
              "These need Sparrowick's helper, which is not allowed: A, B. Once it is allowed, call "
              "`remove_performance_items` again with only these `items`: login.a, and no `list_id`.");
}

TEST(PerformanceToolTests, Texts) {
    using G = GetPerformanceTool::Texts;
    using R = RemovePerformanceItemsTool::Texts;
    using P = PerformanceActionTexts;
    // The second id has no known prefix, yet both are listed in the order given.
    const std::vector<std::string> ids{"login.a", "x"};
    struct Case {
        // Held as std::string so that constants and the results of functions fit in one table; the
        // constants are converted explicitly.
        std::string actual;
        std::string expected;
    };
    // Some rows are the opening words of longer texts: "Nothing matches" starts the sentence about
    // Zoom, the unknown-ids reason starts the unknown-ids text, and the helper lead starts the
    // sentences checked in the test above. Rewording one without the other would make them drift
    // apart.
    const std::vector<Case> cases{
        {std::string(G::cardFact), "Ruvo shows this list to the user as a card with checkboxes."},
        {std::string(G::noCardNotice), "Ruvo shows no card for this list: the rows above are for you."},
        {std::string(G::emptyStepFact), "This step's list is empty."},
        {std::string(G::rebuiltListFact),
         "This list was rebuilt: Sparrowick's default selection, then this call's changes."},
        {std::string(G::nothingMatchesLead), "Nothing matches"},
        {G::nothingMatches("Zoom", "login items"), "Nothing matches Zoom among the login items."},
        {G::ignoredIDs(ids), "Ignored, cannot be selected in this list: login.a, x."},
        {std::string(RunMaintenanceTasksTool::Texts::runRefusedFact),
         "The user did not allow the run, so nothing changed."},
        {std::string(R::removeRefusedFact), "The user did not allow the removal, so nothing was removed."},
        {std::string(R::unknownIDsReason), "Sparrowick does not know these ids"},
        {R::unknownIDsText(),
         "Sparrowick does not know these ids. Call `get_performance` with the same `scope` and `as_table: true`, "
         "without `list_id` and without `query`. If its result lists the ids, repeat this call unchanged. If it does "
         "not, tell the user the item is gone."},
        {R::oneKindReason(), "one kind of ids per call, all starting with `login.` or all with `background.`"},
        {std::string(P::stoppedFact), "The run was stopped before the other tasks started."},
        {std::string(P::removalStoppedFact), "The removal was stopped before the other items started."},
        {std::string(P::helperNotAllowedLead), "These need Sparrowick's helper, which is not allowed:"},
        {std::string(P::freedLabel), "Freed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

} // namespace
