/*
 * Pins down how the Performance records compare and how the two fake ports behave, since tests
 * built on the fakes rely on both. A fake is given its lists, then scripted with failures, stops
 * or freed sizes, then run; its outcomes and its call log are checked afterwards. A run that goes
 * wrong for one item still returns a value with a failed outcome, while a run that fails as a
 * whole returns an error. Each test makes its own port, because the log and the scripting live in
 * it.
 */
#include <CapabilityFront/Testing/FakeBackgroundItemUsagePort.hpp>
#include <CapabilityFront/Testing/FakePerformancePort.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityProgress;
using AgentAbilitiesCore::PerformanceTaskKey;
using Performance = AgentAbilitiesCore::ResultSchemaV2::Performance;
using Status = AgentAbilitiesCore::ResultSchemaV2::Clean::Outcome::Status;
using Reason = FakePerformancePort::Reason;
using Operation = FakePerformancePort::Operation;

// Every item gets the same path, so outcomes can be told apart only by id and name.
PerformanceItem item(std::string id, std::string name) {
    return PerformanceItem{.id = std::move(id), .name = std::move(name), .path = "/Library/LaunchAgents/x.plist"};
}

// The task applies and is recommended, and its needs and missing lists are absent, not empty.
Performance::Task task(PerformanceTaskKey key, std::string title, std::optional<std::int64_t> estimate) {
    return Performance::Task(key, std::move(title), true, std::nullopt, true, estimate, std::nullopt, std::nullopt);
}

TEST(PerformanceRecords, EqualityIsFieldByFieldWithAbsentEqualToAbsent) {
    auto a = item("background.a", "A");
    auto b = a;
    EXPECT_EQ(a, b);
    // Equal records must have equal hashes, or a hash container would lose them. Nothing is asked
    // of the hashes of unequal records.
    EXPECT_EQ(std::hash<PerformanceItem>{}(a), std::hash<PerformanceItem>{}(b));
    // The optional count goes through each case: absent against 2, then 3 against 2, then 2
    // against 2, and only the last pair is equal.
    b.argumentCount = 2;
    EXPECT_NE(a, b);
    a.argumentCount = 3;
    EXPECT_NE(a, b);
    a.argumentCount = 2;
    EXPECT_EQ(a, b);

    const PerformanceApp app{"Mail", std::nullopt, "com.example.mail", "/Applications/Mail.app"};
    auto shorter = app;
    // An absent short name is not filled in from the name: absent and "Mail" differ although the
    // name is "Mail" as well.
    shorter.shortName = "Mail";
    EXPECT_NE(app, shorter);

    const PerformanceRun run{{{.id = "login.a", .title = "A"}, {.id = "login.b", .title = "B"}}, false};
    auto reordered = run;
    // Outcomes compare in order, so the same two swapped make a different run.
    std::swap(reordered.outcomes[0], reordered.outcomes[1]);
    EXPECT_NE(run, reordered);
    auto stopped = run;
    stopped.wasStopped = true;
    EXPECT_NE(run, stopped);

    BackgroundItemUsage usage{.state = Performance::Item::State::notRunning};
    auto withProcess = usage;
    withProcess.process = Performance::Process{.pid = 7};
    EXPECT_NE(usage, withProcess);
}

TEST(FakePerformancePort, ListsAreAnsweredAndEveryCallIsLogged) {
    FakePerformancePort port({task(PerformanceTaskKey::flushDNSCache, "Flush", std::nullopt)}, {}, {});
    port.addApp("mail", PerformanceApp{"Mail", std::nullopt, "com.example.mail", "/Applications/Mail.app"});

    // These checks are themselves the calls being logged. Adding, removing or moving one changes
    // the sequence expected below.
    EXPECT_EQ(port.maintenanceTasks().size(), 1U);
    EXPECT_TRUE(port.loginItems().empty());
    EXPECT_TRUE(port.backgroundItems().empty());
    EXPECT_EQ(port.app("mail")->bundleID, "com.example.mail");
    // Lookup words match exactly, including case. The miss is logged all the same, as the fifth
    // call, which is what calls()[4] reads.
    EXPECT_FALSE(port.app("Mail").has_value());
    EXPECT_EQ(port.operations(), (std::vector{Operation::maintenanceTasks, Operation::loginItems,
                                              Operation::backgroundItems, Operation::app, Operation::app}));
    EXPECT_EQ(port.calls()[4].words, "Mail");
}

TEST(FakePerformancePort, RunsAnswerScriptedOutcomesStopsAndFailures) {
    FakePerformancePort port(
        {task(PerformanceTaskKey::flushDNSCache, "Flush it", 0), task(PerformanceTaskKey::freeUpRAM, "RAM", 4096)},
        {item("login.a", "Alpha")}, {item("background.b", "Beta")});
    // Failures are scripted by the task's raw key name, the same text its outcome carries as id.
    port.failOutcome("flush_dns_cache", Reason{.kind = Reason::Kind::helperNotAllowed});

    std::vector<double> fractions;
    // speedUpMail is not in this port's list but still gets an outcome, with id and title taken
    // from the key. The listed RAM task takes its title from the list and its freed bytes, 4096,
    // from its estimate.
    const auto run = port.runMaintenanceTasks(
        {PerformanceTaskKey::flushDNSCache, PerformanceTaskKey::freeUpRAM, PerformanceTaskKey::speedUpMail},
        [&](const CapabilityProgress& progress) { fractions.push_back(progress.fraction()); });
    ASSERT_TRUE(run.has_value());
    ASSERT_EQ(run->outcomes.size(), 3U);
    EXPECT_EQ(run->outcomes[0].status, Status::failed);
    EXPECT_EQ(run->outcomes[0].reason->kind, Reason::Kind::helperNotAllowed);
    EXPECT_EQ(run->outcomes[1].title, "RAM");
    EXPECT_EQ(run->outcomes[1].freedBytes, 4096);
    EXPECT_EQ(run->outcomes[2].id, "speed_up_mail");
    EXPECT_EQ(run->outcomes[2].title, "Speed Up Mail");
    EXPECT_FALSE(run->wasStopped);
    EXPECT_EQ(fractions.back(), 1.0);

    // A limit of 0 stops the run before its first item: there are no outcomes, yet the run is a
    // value marked as stopped, not an error.
    port.stopAfter(0);
    const auto stopped = port.removePerformanceItems({"login.a"}, {});
    ASSERT_TRUE(stopped.has_value());
    EXPECT_TRUE(stopped->wasStopped);
    EXPECT_TRUE(stopped->outcomes.empty());

    // Five is more than the single id each run below takes, so the limit cuts neither of them
    // short.
    port.stopAfter(5);
    port.setFreedBytes("background.b", 12);
    // The failure is used up by one run: the first removal returns busy, and the same removal
    // repeated succeeds with the 12 bytes set above.
    port.failNextRun(CapabilityFailure::busy());
    const auto failed = port.removePerformanceItems({"background.b"}, {});
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error(), CapabilityFailure::busy());
    const auto removed = port.removePerformanceItems({"background.b"}, {});
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->outcomes,
              (std::vector<FakePerformancePort::Outcome>{{.id = "background.b", .title = "Beta", .freedBytes = 12}}));

    // Four runs were made and all are logged, including the stopped one at index 1 and the failed
    // one at index 2. The scripting calls leave no entry.
    const auto calls = port.calls();
    ASSERT_EQ(calls.size(), 4U);
    EXPECT_EQ(calls[0].tasks.size(), 3U);
    EXPECT_EQ(calls[1].ids, std::vector<std::string>{"login.a"});
    EXPECT_EQ(calls[3].operation, Operation::removeItems);
}

TEST(FakePerformancePort, ActingOnItsListsRemovesItemsAndFailsUnknownOrInapplicableOnes) {
    auto inapplicable = Performance::Task(PerformanceTaskKey::thinLocalSnapshots, "Thin", false,
                                          Performance::Task::NotApplicable::noLocalSnapshots, false, std::nullopt,
                                          std::nullopt, std::nullopt);
    // With actsOnItsLists the port checks its lists: a task that does not apply fails with
    // notApplicable, and an id it does not hold fails with notFound.
    FakePerformancePort port({task(PerformanceTaskKey::freeUpRAM, "RAM", 4096), inapplicable},
                             {item("login.a", "Alpha")}, {item("background.b", "Beta")}, {.actsOnItsLists = true});

    const auto tasks = port.runMaintenanceTasks({PerformanceTaskKey::freeUpRAM, PerformanceTaskKey::thinLocalSnapshots},
                                                {});
    ASSERT_TRUE(tasks.has_value());
    EXPECT_EQ(tasks->outcomes,
              (std::vector<FakePerformancePort::Outcome>{
                  {.id = "free_up_ram", .title = "RAM", .freedBytes = 4096},
                  {.id = "thin_local_snapshots",
                   .title = "Thin",
                   .status = Status::failed,
                   .reason = Reason{.kind = Reason::Kind::notApplicable}}}));

    // The unknown id does not spoil the run: the other item is removed, and the missing one gets
    // its id as title because no name is known.
    const auto removed = port.removePerformanceItems({"login.a", "login.missing"}, {});
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->outcomes, (std::vector<FakePerformancePort::Outcome>{
                                     {.id = "login.a", .title = "Alpha"},
                                     {.id = "login.missing",
                                      .title = "login.missing",
                                      .status = Status::failed,
                                      .reason = Reason{.kind = Reason::Kind::notFound}}}));
    EXPECT_TRUE(port.loginItems().empty());
    EXPECT_EQ(port.backgroundItems().size(), 1U);
    // The first removal took the item off the list, so the same id is now unknown.
    const auto again = port.removePerformanceItems({"login.a"}, {});
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->outcomes[0].reason, Reason{.kind = Reason::Kind::notFound});

    // Without the setting a removal leaves the lists as they are.
    FakePerformancePort scripted({}, {item("login.a", "Alpha")}, {});
    ASSERT_TRUE(scripted.removePerformanceItems({"login.a", "login.missing"}, {}).has_value());
    EXPECT_EQ(scripted.loginItems().size(), 1U);
}

TEST(FakeBackgroundItemUsagePort, AnswersItsMapAndLogsTheItemsAsked) {
    FakeBackgroundItemUsagePort port(std::nullopt);
    // A port built with nullopt gives no answer at all, which differs from an answer that lacks
    // some items.
    EXPECT_FALSE(port.usage({item("background.a", "A")}, 4).has_value());
    port.set(BackgroundItemUsagePort::UsageMap{{"background.a", {.state = Performance::Item::State::running}}});
    const auto answer = port.usage({item("background.a", "A"), item("background.b", "B")}, 4);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->at("background.a").state, Performance::Item::State::running);
    // An item without figures is left out of the answer, not given a default entry, so callers
    // must look before they read. The log below still names both ids asked for, together with the
    // seconds.
    EXPECT_FALSE(answer->contains("background.b"));
    EXPECT_EQ(port.calls().back(),
              (FakeBackgroundItemUsagePort::Call{.ids = {"background.a", "background.b"}, .seconds = 4}));
}

} // namespace
