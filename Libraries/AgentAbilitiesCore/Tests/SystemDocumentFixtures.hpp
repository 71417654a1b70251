/*
 * Builds the fixed battery, performance and performance-action documents that the tests compare
 * with golden JSON files. The builders are inline functions that return a fresh value on each
 * call, so a test can change its copy without touching another test; the date shared by the
 * performance documents is const. Between them the fixtures hold optional members both filled and
 * empty, which exercises both written forms. The golden texts repeat these values, so a change
 * here needs the same change there, and in the tests that edit those texts by literal fragments
 * such as "cycles":312.
 */
#pragma once

#include "ResultDocumentFixtures.hpp"

#include <AgentAbilitiesCore/ResultSchema/Battery.hpp>
#include <AgentAbilitiesCore/ResultSchema/Performance.hpp>
#include <AgentAbilitiesCore/ResultSchema/PerformanceAction.hpp>

namespace SystemDocumentFixtures {

namespace R = AgentAbilitiesCore::ResultSchemaV2;
using B = R::Battery;
using P = R::Performance;
using PA = R::PerformanceAction;
using Platform::Foundation::Date;

/// A Mac without a battery and without energy data.
inline R::Battery noBattery() {
    // Just the status is set; the remaining state members keep their defaults, so the empty
    // optionals among them are what the encoder has to write as nulls.
    return R::Battery{.battery = B::State{.status = B::State::Status::noBattery},
                      .consumers = B::Consumers{},
                      .sinceLastCharge = B::SinceLastCharge{},
                      .keepingAwake = {},
                      .notes = {B::Note::noBattery, B::Note::noHistory, B::Note::noConsumers}};
}

/// History consumers, a stretch on battery with its own consumers and two wake holds.
inline R::Battery onBattery() {
    using App = B::App;
    // With the other share of 14 passed to the first consumers record, the shares add up to 61 +
    // 22 + 3 + 14 = 100. Each of the first two optional gaps sits in a different app: sync has no
    // value in the sixth place, viewer none in the fifth.
    const App editor{"Editor", "com.example.editor", 61, true, 95, 1, App::Action::none, App::Reason::inUse};
    const App sync{
        "Sync", "com.example.sync", 22, true, 2, std::nullopt, App::Action::quit, App::Reason::worksInBackground};
    const App viewer{"Viewer", "com.example.viewer", 3, false, std::nullopt, 0, App::Action::none, App::Reason::minor};
    // The adapter watts stay empty even in this filled document, so it still has a null to write
    // in the battery state. The two wake holds cover both forms as well: backupd has neither
    // bundle ID nor minutes, Player has both.
    return R::Battery{.battery = B::State{.status = B::State::Status::present,
                                          .chargePercent = 64,
                                          .charging = B::State::Charging::onBattery,
                                          .minutesRemaining = 250,
                                          .healthPercent = 91,
                                          .checkBattery = false,
                                          .cycles = 312,
                                          .designCycles = 1000,
                                          .temperatureCelsius = 30.0,
                                          .lowPowerMode = false,
                                          .adapterWatts = std::nullopt},
                      .consumers = B::Consumers{B::Consumers::Source::history, 24, {editor, sync, viewer}, 14, 9},
                      .sinceLastCharge =
                          B::SinceLastCharge{B::SinceLastCharge::Status::onBatteryNow, 95, 95, 100, std::nullopt, true,
                                             B::Consumers{B::Consumers::Source::history, 2, {sync}, 0, 31}},
                      .keepingAwake = {{"backupd", std::nullopt, B::WakeHold::Prevents::systemSleep, std::nullopt},
                                       {"Player", "com.example.player", B::WakeHold::Prevents::displaySleep, 42}},
                      .notes = {}};
}

// Must be a whole second. The written date has no fraction, so a document listed at a fractional
// time would not equal itself after a round trip.
inline const Date listedAt = Date::fromTimeIntervalSince1970(1'715'430'600); // 2024-05-11T12:30:00Z

/// Every optional member present.
inline R::Performance fullListing() {
    // Both lists need at least one entry, because this constructor turns an empty list into an
    // absent member, which would leave a gap in the full listing. The missing list repeats one of
    // the two needs.
    const P::Task task(AgentAbilitiesCore::PerformanceTaskKey::thinLocalSnapshots, "Thin Local Snapshots", false,
                       P::Task::NotApplicable::noLocalSnapshots, true, 2'000'000'000,
                       std::vector<P::Need>{P::Need::helper, P::Need::fullDiskAccess},
                       std::vector<P::Need>{P::Need::fullDiskAccess});
    // Unlike a task, an item keeps an empty needs list, so this one is written as "needs":[] and
    // not left out. The process date is 3600 seconds before the listing, 11:30:00Z on the same
    // day, and so is a whole second too.
    const P::Item login{.id = "login-1",
                        .name = "Sync",
                        .identifier = "com.example.sync.login",
                        .bundleID = "com.example.sync",
                        .path = "/Applications/Sync.app/Contents/Library/LoginItems/Helper.app",
                        .needs = std::vector<P::Need>{},
                        .label = "com.example.sync.helper",
                        .state = P::Item::State::running,
                        .usage = P::Usage{1.25, 52'000'000, 0.5, 4'096, 1'024},
                        .process =
                            P::Process{412, "user", P::ProcessName{1, "launchd"}, 2, listedAt.addingTimeInterval(-3600),
                                       "/Applications/Sync.app/Contents/MacOS/Sync", "inefficient"},
                        .launch = P::Launch{"/Applications/Sync.app/Contents/MacOS/Sync", 2}};
    // Sets an ID, a name and a path and leaves the rest absent, so the full document also holds an
    // item in its shortest form.
    const P::Item background{.id = "bg-1", .name = "Updater", .path = "/Library/LaunchAgents/updater.plist"};
    // The three counts of 1 are given by hand and match the single task, login item and background
    // item below; adding an entry means raising its count as well. The selected ID refers to the
    // login item above.
    return R::Performance{.listID = "list-3",
                          .listedAt = listedAt,
                          .scope = P::Scope::all,
                          .query = "sync",
                          .subject = P::Subject{"Sync Pro", "Sync", "com.example.sync"},
                          .presentation = R::Level::Presentation::table,
                          .step = R::Scan::Step{1, 2, "run-4"},
                          .selectedIDs = {"login-1"},
                          .summary = P::Summary{1, 1, 1, 80'000'000},
                          .maintenanceTasks = std::vector<P::Task>{task},
                          .loginItems = std::vector<P::Item>{login},
                          .backgroundItems = std::vector<P::Item>{background},
                          .backgroundUsage = P::Usage{.cpuPercent = 0.0, .energyImpact = 12.75}};
}

// The lists are absent here, not empty, and the two are written differently. The selected IDs and
// the summary are not optional: left at their defaults, they are still written, as [] and zero
// counts.
inline R::Performance minimalListing() {
    return R::Performance{.listID = "list-4", .listedAt = listedAt, .scope = P::Scope::loginItems};
}

// The flag sets the list ID and the step together, so the two results differ in exactly these
// members.
inline R::PerformanceAction action(bool listed) {
    using Status = R::Clean::Outcome::Status;
    // The optional types are spelled out because a string literal and std::nullopt have no common
    // type for the conditional operator. The outcomes show the reason in three forms: absent, with
    // app names, and with a kind alone. Their freed bytes, 1'500'000'000 + 0 + 0, give the
    // document's total.
    return R::PerformanceAction{.listID = listed ? std::optional<std::string>("list-3") : std::nullopt,
                                .done = R::Done{R::CleanupAction::run, R::Done::Kind::maintenanceTask, 2},
                                .freedBytes = 1'500'000'000,
                                .wasStopped = false,
                                .outcomes = {{"free_up_purgeable_space", "Free Up Purgeable Space", Status::succeeded,
                                              1'500'000'000, std::nullopt},
                                             {"speed_up_mail", "Speed Up Mail", Status::failed, 0,
                                              PA::Reason{PA::Reason::Kind::appsOpen, std::vector<std::string>{"Mail"}}},
                                             {"reindex_spotlight", "Reindex Spotlight", Status::partial, 0,
                                              PA::Reason{PA::Reason::Kind::timedOut, std::nullopt}}},
                                .step =
                                    listed ? std::optional<R::Scan::Step>(R::Scan::Step{2, 2, "run-4"}) : std::nullopt};
}

} // namespace SystemDocumentFixtures
