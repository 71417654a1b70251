/*
 * Drives GetPerformanceHandler through fake ports and checks both the structured listing and its
 * text. A call passes its argument checks first, then reads the lists, narrows them by the query,
 * asks for usage of the listed background items, works out the selection and records a step in the
 * ledger. The Listing helper holds the fakes and counters in shared pointers, so a test can look
 * at them after the call. Tests change the port or ledger before calling, since the handler is
 * built anew for a call.
 */
#include "PerformanceFixtures.hpp"

#include <AgentAbilitiesCore/Definitions/GetPerformanceTool.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace PerformanceFixtures;
using PortOperation = FakePerformancePort::Operation;
using Step = ResultSchemaV2::Scan::Step;

// A handler's surroundings in one value. Calls on the same Listing share port, usage, ledger and
// counters, so recorded calls add up; tests that count use a fresh one per case.
struct Listing {
    std::shared_ptr<FakePerformancePort> port = mac();
    std::shared_ptr<FakeBackgroundItemUsagePort> usage = std::make_shared<FakeBackgroundItemUsagePort>(usageMap());
    // Null unless a test sets it; a step is then still shown, but without a run id.
    std::shared_ptr<RunLedger> ledger;
    // Counts the list ids the handler had made for it; a call that brings its own list_id leaves
    // this at 0.
    std::shared_ptr<int> made = std::make_shared<int>(0);
    std::shared_ptr<int> clockReads = std::make_shared<int>(0);

    [[nodiscard]] GetPerformanceHandler handler(bool withUsage = true) const {
        // Built from the current members, so replacing port or ledger takes effect at the next
        // call. Without usage the handler gets a null port, which stands for a host that can't
        // measure.
        return GetPerformanceHandler(
            port, withUsage ? usage : nullptr, CleanupHostProfile::rSkill(), ledger,
            [reads = clockReads] {
                // The lambda holds its own share of the counter, so it stays valid however long
                // the handler keeps it.
                ++*reads;
                return listedAt;
            },
            listIDs(made));
    }
    [[nodiscard]] CapabilityResult operator()(CapabilityArgumentMap arguments, bool withUsage = true) const {
        return callPerformanceTool(handler(withUsage), std::move(arguments));
    }
};

// Reduces a list to its ids in listing order. An absent list and an empty one both give an empty
// vector, so tests that care about the difference check has_value themselves.
std::vector<std::string> ids(const std::optional<std::vector<Performance::Item>>& items) {
    std::vector<std::string> result;
    for (const auto& item : items.value_or(std::vector<Performance::Item>{})) {
        result.push_back(item.id);
    }
    return result;
}

// The order is scope, query, list_id, then step and steps. Cases with two bad arguments expect the
// failure of the earlier check, which is what fixes that order.
TEST(GetPerformanceHandler, ChecksRunInOrderBeforeAnyPortCall) {
    const auto scope = CapabilityJSON("login_items");
    struct Case {
        const char* name;
        CapabilityArgumentMap arguments;
        CapabilityFailure failure;
    };
    const auto scopes =
        CapabilityFailure::invalidInput("scope", "one of maintenance_tasks, login_items, background_items, all");
    const auto query = CapabilityFailure::invalidInput("query", "1 to 80 characters");
    const auto listID = CapabilityFailure::invalidInput("list_id", "1 to 64 letters, digits, '.', '_' or '-'");
    const Case cases[] = {
        {"no scope", {}, scopes},
        {"scope of another type", {{"scope", CapabilityJSON(std::int64_t{1})}}, scopes},
        {"scope in capitals", {{"scope", CapabilityJSON("ALL")}}, scopes},
        {"bad scope before a bad query", {{"scope", CapabilityJSON("apps")}, {"query", CapabilityJSON("")}}, scopes},
        {"empty query", {{"scope", scope}, {"query", CapabilityJSON("")}}, query},
        {"81 characters", {{"scope", scope}, {"query", CapabilityJSON(std::string(81, 'q'))}}, query},
        {"bad query before a bad list id",
         {{"scope", scope}, {"query", CapabilityJSON("")}, {"list_id", CapabilityJSON("a b")}},
         query},
        {"list id of 65", {{"scope", scope}, {"list_id", CapabilityJSON(std::string(65, 'l'))}}, listID},
        {"list id with a space", {{"scope", scope}, {"list_id", CapabilityJSON("perf 1")}}, listID},
        {"list id with a non-ASCII letter", {{"scope", scope}, {"list_id", CapabilityJSON("perf-\u00e9")}}, listID},
        {"step without steps",
         {{"scope", scope}, {"step", CapabilityJSON(std::int64_t{1})}},
         CapabilityFailure::invalidInput("steps", "goes with step")},
        {"steps without step",
         {{"scope", scope}, {"steps", CapabilityJSON(std::int64_t{2})}},
         CapabilityFailure::invalidInput("step", "goes with steps")},
        {"steps below step",
         {{"scope", scope}, {"step", CapabilityJSON(std::int64_t{3})}, {"steps", CapabilityJSON(std::int64_t{2})}},
         CapabilityFailure::invalidInput("step", "must not be greater than steps")},
        {"a step with scope all",
         {{"scope", CapabilityJSON("all")},
          {"step", CapabilityJSON(std::int64_t{1})},
          {"steps", CapabilityJSON(std::int64_t{2})}},
         CapabilityFailure::invalidInput("step", "not with scope all")},
    };
    for (const auto& testCase : cases) {
        // A fresh Listing per case keeps a call from an earlier case out of these checks.
        Listing listing;
        // With a real ledger in place, a refused call that had recorded its step would show up as
        // an open run.
        listing.ledger = countingLedger();
        const auto result = listing(testCase.arguments);
        ASSERT_NE(result.failure(), nullptr) << testCase.name;
        EXPECT_EQ(*result.failure(), testCase.failure) << testCase.name;
        // A refusal must come before any effect: no port call, no open run and no list id used up.
        EXPECT_TRUE(listing.port->calls().empty()) << testCase.name;
        EXPECT_FALSE(listing.ledger->runIsOpen()) << testCase.name;
        EXPECT_EQ(*listing.made, 0) << testCase.name;
    }

    // The limits that pass: 80 characters as the user sees them (a flag is one), a list id of 64.
    Listing listing;
    // One flag is two code points and eight UTF-8 bytes, so this query is 80 characters but 160
    // code points and 640 bytes. A limit counted in bytes or code points would refuse it.
    std::string flags;
    for (int index = 0; index < 80; ++index) {
        flags += "\U0001F1EB\U0001F1F7";
    }
    EXPECT_NE(listing({{"scope", scope}, {"query", CapabilityJSON(flags)}}).payload(), nullptr);
    EXPECT_NE(listing({{"scope", scope}, {"list_id", CapabilityJSON(std::string(64, 'l'))}}).payload(), nullptr);
    const auto stepped = listing(
        {{"scope", scope}, {"step", CapabilityJSON(std::int64_t{1})}, {"steps", CapabilityJSON(std::int64_t{2})}});
    ASSERT_NE(stepped.payload(), nullptr);
    // The run id is absent because this Listing has no ledger to give one.
    EXPECT_EQ(listingOf(stepped).structured.step, (Step{1, 2, std::nullopt}));
}

TEST(GetPerformanceHandler, ReadsAllThreeListsAndTheAppOnlyForAQuery) {
    Listing listing;
    const auto tasks = listing({{"scope", CapabilityJSON("maintenance_tasks")}, {"query", CapabilityJSON("Dropbox")}});
    // The three lists are read although the scope names one, and the app lookup comes last, with
    // the query as its words.
    EXPECT_EQ(listing.port->operations(), (std::vector{PortOperation::maintenanceTasks, PortOperation::loginItems,
                                                       PortOperation::backgroundItems, PortOperation::app}));
    EXPECT_EQ(listing.port->calls()[3].words, "Dropbox");
    const auto& document = listingOf(tasks).structured;
    // The tasks are never narrowed; the subject is named though no item is listed.
    EXPECT_EQ(document.maintenanceTasks, eightTasks());
    EXPECT_FALSE(document.loginItems.has_value());
    EXPECT_FALSE(document.backgroundItems.has_value());
    EXPECT_EQ(document.subject, (Performance::Subject{"Dropbox", "Dropbox", "com.getdropbox.dropbox"}));
    // The summary has its figures although two of the lists are left out of the answer, which is
    // why those lists are read as well.
    EXPECT_EQ(document.summary, (Performance::Summary{3, 4, 4, std::nullopt}));
    // Usage is asked for listed background items, and this scope lists none.
    EXPECT_TRUE(listing.usage->calls().empty());

    Listing plain;
    EXPECT_NE(plain({{"scope", CapabilityJSON("login_items")}}).payload(), nullptr);
    // Without a query there is no app to look up, so the fourth call falls away.
    EXPECT_EQ(plain.port->operations(), (std::vector{PortOperation::maintenanceTasks, PortOperation::loginItems,
                                                     PortOperation::backgroundItems}));
}

TEST(GetPerformanceHandler, ItemsMatchByNameIdentifierOrTheQueriedApp) {
    struct Case {
        const char* query;
        bool appFound;
        std::vector<std::string> login;
        std::vector<std::string> background;
    };
    // The first two rows differ just in whether the app is found: with it, background.sync joins
    // through the app, without it only the name and identifier matches stay.
    const Case cases[] = {
        // Name or identifier, ignoring case; the app adds items inside its bundle or with its bundle id, not those
        // in a folder whose name merely begins like it.
        {"Dropbox", true, {"login.dropbox"}, {"background.dropbox", "background.sync"}},
        {"Dropbox", false, {"login.dropbox"}, {"background.dropbox"}},
        {"DROPBOXUPDATER", false, {}, {"background.dropbox"}},
        {"COM.ADOBE", false, {}, {"background.adobe"}},
        {"slack", false, {"login.slack"}, {}},
        {"Nothing", false, {}, {}},
    };
    for (const auto& testCase : cases) {
        Listing listing;
        if (!testCase.appFound) {
            // A port built without an app finds none, so matching falls back to names and
            // identifiers.
            listing.port = std::make_shared<FakePerformancePort>(eightTasks(), loginItems(), backgroundItems());
        }
        const auto result = listing({{"scope", CapabilityJSON("all")}, {"query", CapabilityJSON(testCase.query)}});
        const auto& document = listingOf(result).structured;
        EXPECT_EQ(ids(document.loginItems), testCase.login) << testCase.query;
        EXPECT_EQ(ids(document.backgroundItems), testCase.background) << testCase.query;
        // The subject follows the app lookup, not the matches: a row can list items and still have
        // no subject.
        EXPECT_EQ(document.subject.has_value(), testCase.appFound) << testCase.query;
    }

    // Full case folding over composed text: "STRASSE" finds "Straße", a decomposed "É" finds "é"; accents count.
    Listing unicode;
    // The plain "ecole" entry is a decoy: a search that strips accents would return it too.
    unicode.port = std::make_shared<FakePerformancePort>(
        eightTasks(),
        std::vector{item("login.strasse", "Stra\u00dfe Sync", std::nullopt, std::nullopt, "/a"),
                    item("login.ecole", "\u00e9cole", std::nullopt, std::nullopt, "/b"),
                    item("login.ecole.plain", "ecole", std::nullopt, std::nullopt, "/c")},
        std::vector<PerformanceItem>{});
    // Folding turns "ß" into "ss", so a letter-by-letter lowercase comparison, where the lengths
    // differ, would miss this match.
    const auto strasse = unicode({{"scope", CapabilityJSON("login_items")}, {"query", CapabilityJSON("STRASSE")}});
    EXPECT_EQ(ids(listingOf(strasse).structured.loginItems), std::vector<std::string>{"login.strasse"});
    // The query spells its first letter as E plus a combining accent, two code points, while the
    // stored name holds one. Without bringing both to the same form nothing would match.
    const auto ecole = unicode({{"scope", CapabilityJSON("login_items")}, {"query", CapabilityJSON("E\u0301COLE")}});
    EXPECT_EQ(ids(listingOf(ecole).structured.loginItems), std::vector<std::string>{"login.ecole"});
}

TEST(GetPerformanceHandler, SelectionStartsFromRecommendationsAndTheQuery) {
    struct Case {
        const char* name;
        CapabilityArgumentMap arguments;
        std::vector<std::string> selected;
        // The ids as the text quotes them, in the order of the line; empty means the text must not
        // have the line.
        std::vector<std::string> ignoredLine;
    };
    // The second row traces the rule. It starts from the recommended flush_dns_cache and
    // free_up_purgeable_space, adds speed_up_mail and reindex_spotlight, then removes
    // flush_dns_cache and reindex_spotlight, which leaves two. The result is in list order, not in
    // the order of the arguments. "nope" is in both arguments and is reported once.
    const Case cases[] = {
        {"recommended tasks that apply",
         {{"scope", CapabilityJSON("maintenance_tasks")}},
         {"flush_dns_cache", "free_up_purgeable_space"},
         {}},
        // A task that does not apply is not selectable; unknown ids are named once, selects before deselects.
        {"select and deselect",
         {{"scope", CapabilityJSON("maintenance_tasks")},
          {"select", texts({"speed_up_mail", "free_up_ram", "nope", "free_up_ram", "reindex_spotlight"})},
          {"deselect", texts({"flush_dns_cache", "gone", "nope", "reindex_spotlight"})}},
         {"free_up_purgeable_space", "speed_up_mail"},
         {"\"free_up_ram\"", "\"nope\"", "\"gone\""}},
        {"a query selects every listed item; deselect wins",
         {{"scope", CapabilityJSON("all")},
          {"query", CapabilityJSON("Dropbox")},
          {"deselect", texts({"background.sync"})}},
         {"flush_dns_cache", "free_up_purgeable_space", "login.dropbox", "background.dropbox"},
         {}},
        {"ids of another list are ignored",
         {{"scope", CapabilityJSON("login_items")}, {"select", texts({"login.zoom", "background.adobe"})}},
         {"login.zoom"},
         {"\"background.adobe\""}},
        {"a list holding a number counts as absent",
         {{"scope", CapabilityJSON("login_items")},
          {"select", CapabilityJSON(Platform::Foundation::JSONArray{CapabilityJSON("login.zoom"),
                                                                    CapabilityJSON(std::int64_t{1})})}},
         {},
         {}},
    };
    for (const auto& testCase : cases) {
        Listing listing;
        const auto result = listing(testCase.arguments);
        ASSERT_NE(result.payload(), nullptr) << testCase.name;
        const auto& output = listingOf(result);
        EXPECT_EQ(output.structured.selectedIDs, testCase.selected) << testCase.name;
        // Joins the expected ids as the answer does, with a comma and a space between them.
        std::string ignoredLine;
        for (const auto& id : testCase.ignoredLine) {
            ignoredLine += (ignoredLine.empty() ? "" : ", ") + id;
        }
        // Looked up apart from the exact text, so that a line that appears with nothing to report
        // fails too.
        const bool hasLine = output.text.find("Ignored, cannot be selected") != std::string::npos;
        EXPECT_EQ(hasLine, !testCase.ignoredLine.empty()) << testCase.name;
        if (!testCase.ignoredLine.empty()) {
            // The closing full stop belongs to the search: an additional id at the end of the line
            // would otherwise go unnoticed.
            EXPECT_NE(output.text.find("Ignored, cannot be selected in this list: " + ignoredLine + "."),
                      std::string::npos)
                << testCase.name << "\n"
                << output.text;
        }
    }
}

TEST(GetPerformanceHandler, UsageIsAskedOnceForTheListedBackgroundItems) {
    Listing listing;
    const auto result = listing({{"scope", CapabilityJSON("background_items")}, {"query", CapabilityJSON("Dropbox")}});
    // Must stop the test here if it fails, since the next check reads the first call.
    ASSERT_EQ(listing.usage->calls().size(), 1U);
    // One call carries the ids of the two matched items, not one call per item and not the ids the
    // query left out.
    EXPECT_EQ(listing.usage->calls()[0],
              (FakeBackgroundItemUsagePort::Call{{"background.dropbox", "background.sync"}, 4}));
    const auto& document = listingOf(result).structured;
    ASSERT_EQ(document.backgroundItems->size(), 2U);
    // The label is dropped when it only repeats the identifier; the second item keeps its label
    // because the two differ.
    const auto& running = document.backgroundItems->at(0);
    EXPECT_EQ(running.label, std::nullopt) << "equal to the identifier";
    EXPECT_EQ(running.state, State::running);
    EXPECT_EQ(running.process->pid, 811);
    EXPECT_EQ(running.launch->argumentCount, 1);
    const auto& stopped = document.backgroundItems->at(1);
    EXPECT_EQ(stopped.label, "com.example.sync.agent");
    EXPECT_EQ(stopped.process, std::nullopt) << "only while running";
    EXPECT_EQ(
        document.backgroundUsage,
        (Performance::Usage{.cpuPercent = 0.4, .memoryBytes = 60'000'000, .energyImpact = 1.5, .diskBytes = 4096}));
    // The summary's memory is the same sum as in the listing's usage, 60,000,000 bytes.
    EXPECT_EQ(document.summary.backgroundMemoryBytes, 60'000'000);

    // Non-finite figures are dropped, and with them the whole usage when nothing is left.
    Listing adobe;
    const auto nonFinite = adobe({{"scope", CapabilityJSON("background_items")}, {"query", CapabilityJSON("adobe")}});
    const auto& adobeItem = listingOf(nonFinite).structured.backgroundItems->at(0);
    // The state survives although the figures are dropped: an item without usable usage still
    // tells whether it is loaded.
    EXPECT_EQ(adobeItem.state, State::notLoaded);
    EXPECT_EQ(adobeItem.usage, std::nullopt);
    EXPECT_EQ(adobeItem.needs, std::vector{Need::helper});
    EXPECT_EQ(listingOf(nonFinite).structured.backgroundUsage, std::nullopt);

    // When the usage port is asked at all: it takes a port, a scope that lists background items
    // and at least one item left after the query.
    struct Case {
        const char* name;
        CapabilityArgumentMap arguments;
        bool withPort;
        std::size_t calls;
    };
    const Case cases[] = {
        {"no usage port", {{"scope", CapabilityJSON("background_items")}}, false, 0},
        {"login items never", {{"scope", CapabilityJSON("login_items")}}, true, 0},
        {"nothing matched",
         {{"scope", CapabilityJSON("background_items")}, {"query", CapabilityJSON("Nothing")}},
         true,
         0},
        {"scope all", {{"scope", CapabilityJSON("all")}}, true, 1},
    };
    for (const auto& testCase : cases) {
        Listing each;
        const auto answer = each(testCase.arguments, testCase.withPort);
        EXPECT_EQ(each.usage->calls().size(), testCase.calls) << testCase.name;
        // Where nothing was asked, the state must stay unset. A default such as notLoaded would
        // claim something nobody looked up.
        if (testCase.calls == 0) {
            const auto& items = listingOf(answer).structured.backgroundItems;
            for (const auto& item : items.value_or(std::vector<Performance::Item>{})) {
                EXPECT_EQ(item.state, std::nullopt) << testCase.name;
            }
        }
    }

    // No map at all: no item has usage and the counts line has no memory.
    Listing none;
    // The port is there and answers, but without a map. That must read as unknown, so the text
    // leaves memory out rather than stating zero.
    none.usage->set(std::nullopt);
    const auto bare = none({{"scope", CapabilityJSON("background_items")}});
    EXPECT_EQ(listingOf(bare).structured.backgroundUsage, std::nullopt);
    EXPECT_EQ(listingOf(bare).text.find("of memory"), std::string::npos);
}

TEST(GetPerformanceHandler, SummedUsageSaturatesAndDropsNonFiniteSums) {
    // Makes an item that has usage and nothing else, since the sum looks at no other field here.
    const auto withUsage = [](Performance::Usage usage) {
        Performance::Item item;
        item.usage = usage;
        return item;
    };
    const auto max = std::numeric_limits<std::int64_t>::max();
    const auto huge = std::numeric_limits<double>::max();
    // Memory is max - 1 plus 2, which would overflow, so it stops at max. The two CPU figures are
    // finite but their sum is infinite, so that field is dropped while the others stay. The item
    // without usage in the middle adds nothing, and a field set on one item keeps that value, such
    // as diskBytes 5.
    const auto sum = GetPerformanceHandler::summedUsage(
        {withUsage({.cpuPercent = huge, .memoryBytes = max - 1, .diskBytes = 5}), Performance::Item{},
         withUsage({.cpuPercent = huge, .memoryBytes = 2, .energyImpact = 0.5, .networkBytes = 7})});
    EXPECT_EQ(sum, (Performance::Usage{.memoryBytes = max, .energyImpact = 0.5, .diskBytes = 5, .networkBytes = 7}));
    // No figures at all gives no usage, not a usage full of zeros.
    EXPECT_EQ(GetPerformanceHandler::summedUsage({Performance::Item{}}), std::nullopt);
    // Here the dropped sum was the only field, so the whole usage goes with it.
    EXPECT_EQ(GetPerformanceHandler::summedUsage({withUsage({.cpuPercent = huge}), withUsage({.cpuPercent = huge})}),
              std::nullopt);
    EXPECT_EQ(GetPerformanceHandler::finiteUsage({.cpuPercent = -std::numeric_limits<double>::infinity()}),
              std::nullopt);
    // A CPU figure of 0 is a real measurement and keeps the usage alive; just the NaN beside it is
    // dropped.
    EXPECT_EQ(GetPerformanceHandler::finiteUsage({.cpuPercent = 0, .energyImpact = std::nan("")}),
              (Performance::Usage{.cpuPercent = 0}));
}

// One ledger runs through the whole test and each block builds on the state left by the one
// before, so the order of the blocks matters. The ledger keeps a step under "performance." plus
// the scope, and the outcome depends on whether list_id is given, whether a step is stored and
// whether a run is open.
TEST(GetPerformanceHandler, StepsAreRecordedKeptOrLeftByTheLedger) {
    const auto steps = [](std::int64_t index, std::int64_t count) {
        return CapabilityArgumentMap{{"scope", CapabilityJSON("login_items")},
                                     {"step", CapabilityJSON(index)},
                                     {"steps", CapabilityJSON(count)}};
    };
    // A list_id marks a call that comes from a card already shown, perhaps drawn a second time, so
    // it must not record the same step twice.
    const auto withListID = [](CapabilityArgumentMap arguments) {
        arguments["list_id"] = CapabilityJSON("perf-1");
        return arguments;
    };
    Listing listing;
    listing.ledger = countingLedger();
    // Returns the step by value, because the result it is read from ends with this call.
    const auto stepOf = [&](CapabilityArgumentMap arguments) { return listingOf(listing(arguments)).structured.step; };

    // No step records nothing.
    EXPECT_EQ(stepOf({{"scope", CapabilityJSON("login_items")}}), std::nullopt);
    EXPECT_FALSE(listing.ledger->runIsOpen());
    // A card's list id with no stored step and no open run records.
    EXPECT_EQ(stepOf(withListID(steps(2, 2))), (Step{2, 2, "run-1"}));
    EXPECT_EQ(listing.ledger->step("performance.login_items"), (Step{2, 2, "run-1"}));
    // Without a list id, the step is recorded again.
    EXPECT_EQ(stepOf(steps(2, 2)), (Step{2, 2, "run-1"}));
    // The card's same step is the stored one, recorded again nowhere; another step is recorded.
    listing.ledger->record("performance.login_items", Step{2, 2, std::nullopt}, ResultSchemaV2::Module::junkCleanup);
    EXPECT_EQ(stepOf(withListID(steps(2, 2))), (Step{2, 2, "run-1"}));
    listing.ledger->finish("performance.login_items", std::nullopt, 0, ResultSchemaV2::Run::Outcome::failed);
    EXPECT_EQ(listing.ledger->run().steps.at(0).module, ResultSchemaV2::Module::junkCleanup) << "not recorded again";
    // The card's 1 of 3 differs from the stored 2 of 2, so it is recorded and comes out under a
    // new run. The repeat right after it finds its own step stored and gets the same answer.
    EXPECT_EQ(stepOf(withListID(steps(1, 3))), (Step{1, 3, "run-2"}));
    EXPECT_EQ(stepOf(withListID(steps(1, 3))), (Step{1, 3, "run-2"}));
    // After finish_run dropped the keys while the run is open, the card has no step.
    listing.ledger->dropPerformanceKeys();
    // Nothing is stored here either, as at the first card call, but now a run is open. That is the
    // difference between a card that may record and one whose step is over.
    EXPECT_EQ(stepOf(withListID(steps(1, 3))), std::nullopt);
    EXPECT_EQ(listing.ledger->step("performance.login_items"), std::nullopt);
    // Each scope has its own key.
    EXPECT_EQ(stepOf({{"scope", CapabilityJSON("background_items")},
                      {"step", CapabilityJSON(std::int64_t{2})},
                      {"steps", CapabilityJSON(std::int64_t{3})}}),
              (Step{2, 3, "run-2"}));
    // The login items key was just dropped, yet the background items record into the same open run
    // under their own key.
    EXPECT_EQ(listing.ledger->step("performance.background_items"), (Step{2, 3, "run-2"}));
}

TEST(GetPerformanceHandler, ListIDTimeAndClosingNote) {
    using Texts = GetPerformanceTool::Texts;
    struct Case {
        const char* name;
        CapabilityArgumentMap arguments;
        // Whether the answer is a card, seen in the text by the words " selected.".
        bool card;
        // The expected last line; without a value, the line must begin with "Nothing matches"
        // instead.
        std::optional<std::string_view> note;
    };
    const auto step = CapabilityJSON(std::int64_t{1});
    // Holds a single task that does not apply on this machine and no items, so the list has
    // nothing to select even without a query.
    const auto empty = std::make_shared<FakePerformancePort>(
        std::vector{task(Key::freeUpRAM, false, true, {}, {}, {}, NotApplicable::intelOnly)},
        std::vector<PerformanceItem>{}, std::vector<PerformanceItem>{});
    // The rows show which note wins. A table gets the no-card notice even with a list_id or in a
    // step, while scope all with a list_id gets the rebuilt-list fact. An empty list in a step has
    // its own fact, unless a query emptied it, where the "Nothing matches" line is the last.
    const Case cases[] = {
        {"card", {{"scope", CapabilityJSON("login_items")}}, true, Texts::cardFact},
        {"card rebuilt",
         {{"scope", CapabilityJSON("login_items")}, {"list_id", CapabilityJSON("x")}},
         true,
         Texts::rebuiltListFact},
        {"scope all is never a card", {{"scope", CapabilityJSON("all")}}, false, Texts::noCardNotice},
        {"scope all rebuilt",
         {{"scope", CapabilityJSON("all")}, {"list_id", CapabilityJSON("x")}},
         false,
         Texts::rebuiltListFact},
        {"table",
         {{"scope", CapabilityJSON("login_items")}, {"as_table", CapabilityJSON(true)}},
         false,
         Texts::noCardNotice},
        {"table with a list id",
         {{"scope", CapabilityJSON("login_items")},
          {"as_table", CapabilityJSON(true)},
          {"list_id", CapabilityJSON("x")}},
         false,
         Texts::noCardNotice},
        {"table in a step",
         {{"scope", CapabilityJSON("login_items")},
          {"as_table", CapabilityJSON(true)},
          {"step", step},
          {"steps", step}},
         false,
         Texts::noCardNotice},
        {"nothing selectable",
         {{"scope", CapabilityJSON("background_items")}, {"query", CapabilityJSON("Nothing")}},
         false,
         Texts::noCardNotice},
        {"nothing selectable in a step with a query",
         {{"scope", CapabilityJSON("background_items")},
          {"query", CapabilityJSON("Nothing")},
          {"step", step},
          {"steps", step}},
         false,
         std::nullopt},
        {"nothing selectable in a step",
         {{"scope", CapabilityJSON("maintenance_tasks")}, {"step", step}, {"steps", step}},
         false,
         Texts::emptyStepFact},
    };
    for (const auto& testCase : cases) {
        Listing listing;
        // The port is swapped by the case's name, so renaming that row without this line would run
        // it against the usual tasks, some of which can be selected.
        if (std::string_view(testCase.name) == "nothing selectable in a step") {
            listing.port = empty;
        }
        const auto result = listing(testCase.arguments);
        ASSERT_NE(result.payload(), nullptr) << testCase.name;
        const auto& output = listingOf(result);
        const auto given = testCase.arguments.contains("list_id");
        // A given list_id is returned as it is, and no new one is made; otherwise exactly one is
        // made, the fixture's "perf-1".
        EXPECT_EQ(output.structured.listID, given ? "x" : "perf-1") << testCase.name;
        EXPECT_EQ(*listing.made, given ? 0 : 1) << testCase.name;
        // The clock is read once per answer, so one listing can't carry two different times.
        EXPECT_EQ(*listing.clockReads, 1) << testCase.name;
        EXPECT_EQ(output.structured.listedAt, listedAt) << testCase.name;
        EXPECT_EQ(output.structured.presentation.has_value(), testCase.arguments.contains("as_table")) << testCase.name;
        EXPECT_EQ(output.text.find(" selected.") != std::string::npos, testCase.card) << testCase.name;
        // If the text has no line break, rfind gives npos, npos + 1 wraps to 0 and the whole text
        // is the last line.
        const auto lastLine = output.text.substr(output.text.rfind('\n') + 1);
        if (testCase.note) {
            EXPECT_EQ(lastLine, *testCase.note) << testCase.name;
        } else {
            EXPECT_TRUE(lastLine.starts_with("Nothing matches")) << testCase.name << ": " << lastLine;
        }
    }
}

TEST(GetPerformanceHandler, GoldenListings) {
    // A card of the background items with live figures, one selected and two ids it cannot take.
    Listing card;
    // The two ids it cannot take belong to the tasks and to the login items, one through select
    // and one through deselect, so the ignored line is part of this response.
    expectGoldenResponse("performance_card_listing", card({{"scope", CapabilityJSON("background_items")},
                                                           {"select", texts({"background.adobe", "flush_dns_cache"})},
                                                           {"deselect", texts({"login.slack"})}}));
    // Everything about one app: never a card.
    Listing all;
    expectGoldenResponse("performance_all_query",
                         all({{"scope", CapabilityJSON("all")}, {"query", CapabilityJSON("Dropbox")}}));
}

} // namespace
