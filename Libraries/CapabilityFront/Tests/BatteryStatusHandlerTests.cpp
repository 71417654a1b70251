/*
 * Drives BatteryStatusHandler from a prepared reading to its two results, a structured document
 * and a text, and checks both. A test builds a Reading, batteryOutput wraps it in a BatteryCall
 * with a fake port and a fixed clock, and the returned BatteryToolOutput is compared by field, by
 * line or with golden files. Ages are measured back from the fixed now, so the figures do not
 * depend on the day. Several text tests find a line by its position, so a new line in the text can
 * shift what they look at.
 */
#include "CleanupFixtures.hpp"

#include <CapabilityFront/System/BatteryStatusHandler.hpp>
#include <CapabilityFront/Testing/FakeBatteryStatusPort.hpp>

#include <AgentAbilitiesCore/Definitions/GetBatteryStatusTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <AgentAbilitiesCore/Testing/CapabilityArgumentsAccess.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace CapabilityFront;
using namespace AgentAbilitiesCore;
using Platform::Foundation::Date;
using Battery = ResultSchemaV2::Battery;
using Reading = BatteryStatusReading;
using Charging = Battery::State::Charging;
using Source = Battery::Consumers::Source;
using ChargeStatus = Battery::SinceLastCharge::Status;
using Note = Battery::Note;
using Action = Battery::App::Action;
using Reason = Battery::App::Reason;

constexpr double minute = 60;
constexpr double oneDay = 86'400;
const Date now = Date::fromTimeIntervalSince1970(1'766'750'000);

// Takes fractions and negative values: 75.9 gives 4554 seconds before now, and -10 gives ten
// minutes after now, which stands for a stretch that starts in the future.
Date minutesAgo(double minutes) {
    return now.addingTimeInterval(-minutes * minute);
}

// name is read for bundleID before it is moved, since the braces are evaluated in order. A fresh
// app has no foreground minutes and is not running, so its use is unknown to the offer rule.
EnergyConsumerSignals app(std::string name, double energy) {
    return {.bundleID = "com.example." + name, .name = std::move(name), .energy = energy};
}

Battery::State present(Charging charging) {
    return {.status = Battery::State::Status::present, .charging = charging};
}

/// Runs the handler once on `reading` and checks that it asked once and read the clock once, after the reading.
class BatteryCall {
public:
    // The clock given to handler_ captures this, so the object must stay where it was built: a
    // copied clock would still write to the first object.
    explicit BatteryCall(Reading reading, CleanupToolNames names = CleanupToolNames::bare)
        : port_(std::make_shared<FakeBatteryStatusPort>(std::move(reading))), handler_(port_, std::move(names), [this] {
              // Stores how many periods the port had been asked for when the clock was read. A
              // single entry of 1 therefore proves both count and order: a read before the port
              // call would store 0, and a second read would add an entry.
              clockReads_.push_back(port_->periods().size());
              return now;
          }) {}

    BatteryToolOutput run(CapabilityArgumentMap arguments = {}) {
        // Built first, because the next statement moves arguments away. The handler gets the
        // arguments twice, with the invocation and as the access object.
        const CapabilityInvocation invocation{Platform::Foundation::UUID(), handler_.id(), arguments,
                                              CapabilityCaller::rSkill};
        const auto result = handler_.handle(invocation, CapabilityArgumentsAccess::make(std::move(arguments)), {});
        EXPECT_EQ(clockReads_, std::vector<std::size_t>{1}) << "one clock read, after the one port call";
        clockReads_.clear();
        // A gtest ASSERT needs a function that returns void, so a wrong payload is recorded with
        // ADD_FAILURE and an empty output is returned. The caller's checks then go on, where
        // std::get on another alternative would throw.
        if (result.payload() == nullptr || !std::holds_alternative<BatteryToolOutput>(result.payload()->value())) {
            ADD_FAILURE() << "not a battery output";
            return {};
        }
        return std::get<BatteryToolOutput>(result.payload()->value());
    }
    [[nodiscard]] std::vector<std::int64_t> periods() const { return port_->periods(); }
    [[nodiscard]] const BatteryStatusHandler& handler() const { return handler_; }

private:
    // The order of the members matters: they are built from top to bottom, and handler_ takes
    // port_ and a clock that writes to clockReads_, so both come before it.
    std::shared_ptr<FakeBatteryStatusPort> port_;
    std::vector<std::size_t> clockReads_;
    BatteryStatusHandler handler_;
};

// Uses a new BatteryCall for each reading, so the check for one port call and one clock read
// starts from zero each time.
BatteryToolOutput batteryOutput(Reading reading, CleanupToolNames names = CleanupToolNames::bare) {
    return BatteryCall(std::move(reading), std::move(names)).run();
}

// A newline at the very end adds no entry, whereas an empty line in the middle gives an empty
// string and empty text an empty list. The tests that count, index or erase lines depend on that.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> split;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        split.push_back(line);
    }
    return split;
}

// Compares whole lines, not parts, so extra words on a line make it fail.
bool hasLine(const std::string& text, const std::string& line) {
    const auto all = lines(text);
    return std::ranges::find(all, line) != all.end();
}

/// The text and the document of one call, checked against Golden/<name>.txt and .json; the golden documents are
/// checked against the battery schema too.
void expectBatteryGolden(const std::string& name, const BatteryToolOutput& output) {
    EXPECT_EQ(output.text, CleanupFixtures::golden(name + ".txt", output.text)) << name;
    const auto document = CleanupFixtures::handlerEncoder(true).encode(output.structured) + "\n";
    EXPECT_EQ(document, CleanupFixtures::golden(name + ".json", document)) << name;
}

// The six energies of the period add up to 1000. By the rules in BatterySharesTests Safari gets
// 30, Editor 25, Sync*Tool 20, Old Game 15 and Helper 9.5 rounded to 10, while Tiny at 0.5 goes
// unnamed into the others as 1; the system has 100 of 1100, hence 9. The named rows each meet
// another branch of the offer rule: Apple's app, in use, background work, unused and unknown use.
Reading fullHistoryReading() {
    auto safari = app("Safari", 300);
    safari.bundleID = "com.apple.Safari";
    safari.isApple = true;
    safari.isFrontmost = true;
    safari.isRunning = true;
    safari.foregroundMinutes = 120;
    auto editor = app("Editor", 250);
    editor.foregroundMinutes = 45;
    editor.isRunning = true;
    auto sync = app("Sync*Tool", 200);
    sync.foregroundMinutes = 2;
    sync.isRunning = true;
    sync.lastOpened = now.addingTimeInterval(-3 * oneDay);
    sync.startupItems = 2;
    auto game = app("Old Game", 150);
    game.foregroundMinutes = 1;
    game.lastOpened = now.addingTimeInterval(-300 * oneDay);
    auto helper = app("Helper", 95);
    helper.isRunning = true;
    auto mail = app("Mail", 10);
    mail.bundleID = "com.apple.mail";
    mail.isApple = true;
    // The apps are not given in order of energy, so a sorted list is the handler's doing. sync
    // appears in the period and in the stretch; in the stretch it has 200 of 210, hence 95, and
    // mail 10 of 210, hence 5. The stretch runs from 140 to 40 minutes ago, and its 100 minutes
    // are enough for the foreground minutes to count.
    return Reading{
        .battery = {.status = Battery::State::Status::present,
                    .chargePercent = 76,
                    .charging = Charging::charging,
                    .minutesRemaining = 65,
                    .healthPercent = 91,
                    .cycles = 312,
                    .designCycles = 1000,
                    .temperatureCelsius = 30.6,
                    .lowPowerMode = true,
                    .adapterWatts = 96},
        .consumers = Reading::History{.apps = {app("Tiny", 5), sync, game, safari, editor, helper},
                                      .systemEnergy = 100,
                                      .windowHours = 24},
        .sinceLastCharge =
            Reading::ChargeStretch{
                .start = minutesAgo(140),
                .end = minutesAgo(40),
                .chargeAtStart = 95,
                .chargeAtEnd = 41,
                .energy = Reading::ChargeStretch::Energy{.apps = {sync, mail}, .systemEnergy = 5, .windowHours = 2}},
        .keepingAwake = {{.name = "Video Player",
                          .bundleID = "com.example.video",
                          .prevents = Battery::WakeHold::Prevents::displaySleep,
                          .minutes = 45},
                         {.name = "backupd"}},
    };
}

TEST(BatteryStatusReadingTests, ComparesFieldByFieldInOrder) {
    const Reading::History history{{app("A", 1), app("B", 2)}, 3, 24, false};
    auto swapped = history;
    std::swap(swapped.apps[0], swapped.apps[1]);
    EXPECT_EQ((Reading{.consumers = history}), (Reading{.consumers = history}));
    EXPECT_NE((Reading{.consumers = history}), (Reading{.consumers = swapped}));
    // The apps are the same, but a history and a current reading are different alternatives and so
    // never equal.
    EXPECT_NE((Reading{.consumers = history}), (Reading{.consumers = Reading::Current{history.apps}}));
    // A figure that is not a number is never equal to itself.
    const auto lost = app("Lost", std::numeric_limits<double>::quiet_NaN());
    // A reading that holds such a figure is therefore unequal to its own copy and has to be
    // checked field by field.
    EXPECT_NE(lost, lost);
    const Reading::ChargeStretch open{.start = minutesAgo(5)};
    auto closed = open;
    closed.end = now;
    EXPECT_NE((Reading{.sinceLastCharge = open}), (Reading{.sinceLastCharge = closed}));
}

TEST(BatteryStatusHandlerTests, AsksForThePeriodAsGivenOr24Hours) {
    struct Case {
        // The handler puts no range on whole numbers: 500 and 0 reach the port unchanged. A
        // missing argument, the fraction 2.5 and the string "12" all give 24 with a normal output,
        // so nothing is rounded or parsed.
        CapabilityArgumentMap arguments;
        std::int64_t period;
    };
    const Case cases[] = {
        {{}, 24},
        {{{"period_hours", CapabilityJSON(6)}}, 6},
        {{{"period_hours", CapabilityJSON(500)}}, 500},
        {{{"period_hours", CapabilityJSON(0)}}, 0},
        {{{"period_hours", CapabilityJSON(2.5)}}, 24},
        {{{"period_hours", CapabilityJSON("12")}}, 24},
    };
    for (const auto& c : cases) {
        // A new call for each case, since run expects the port to have been asked exactly once. An
        // empty reading will do, as the output is not looked at.
        BatteryCall call(Reading{});
        EXPECT_EQ(call.handler().id(), CapabilityID::getBatteryStatus);
        (void)call.run(c.arguments);
        EXPECT_EQ(call.periods(), std::vector<std::int64_t>{c.period});
    }
}

TEST(BatteryStatusHandlerTests, ConsumersAndNotesFollowTheReading) {
    struct Case {
        const char* description;
        Reading reading;
        Source source;
        // Set for a history only; a current reading or no data leaves this and the system share
        // empty. A history with system energy 0 gives a share of 0, not an empty one.
        std::optional<std::int64_t> windowHours;
        std::optional<std::int64_t> systemSharePercent;
        // The order counts, as vectors are compared: a note on the battery comes first, then those
        // on the consumers, with noHistory ahead of currentReading or noConsumers.
        std::vector<Note> notes;
    };
    // Worker has 3 of 4, hence 75 in each case with apps. System energy 2 is 2 of 6, hence 33, and
    // 1 is 1 of 5, hence 20.
    const auto named = std::vector{app("Worker", 3), app("Other", 1)};
    const Case cases[] = {
        {"a full history",
         {.battery = present(Charging::charged), .consumers = Reading::History{named, 2, 24, false}},
         Source::history,
         24,
         33,
         {}},
        {"a shortened history",
         {.battery = present(Charging::charged), .consumers = Reading::History{named, 0, 6, true}},
         Source::history,
         6,
         0,
         {Note::windowShortened}},
        {"a current reading",
         {.battery = present(Charging::charged), .consumers = Reading::Current{named}},
         Source::current,
         std::nullopt,
         std::nullopt,
         {Note::noHistory, Note::currentReading}},
        {"no consumer data",
         {.battery = present(Charging::charged), .consumers = Reading::NoConsumers{}},
         Source::none,
         std::nullopt,
         std::nullopt,
         {Note::noHistory, Note::noConsumers}},
        {"no battery and a current reading",
         {.battery = {.status = Battery::State::Status::noBattery}, .consumers = Reading::Current{named}},
         Source::current,
         std::nullopt,
         std::nullopt,
         {Note::noBattery, Note::noHistory, Note::currentReading}},
        {"an unreadable battery and a shortened history",
         {.battery = {.status = Battery::State::Status::unavailable}, .consumers = Reading::History{named, 1, 3, true}},
         Source::history,
         3,
         20,
         {Note::batteryStateUnavailable, Note::windowShortened}},
    };
    for (const auto& c : cases) {
        const auto document = batteryOutput(c.reading).structured;
        EXPECT_EQ(document.schemaVersion, 2) << c.description;
        EXPECT_EQ(document.kind, ResultSchemaV2::Kind::battery) << c.description;
        EXPECT_EQ(document.battery, c.reading.battery) << c.description;
        EXPECT_EQ(document.consumers.source, c.source) << c.description;
        EXPECT_EQ(document.consumers.windowHours, c.windowHours) << c.description;
        EXPECT_EQ(document.consumers.systemSharePercent, c.systemSharePercent) << c.description;
        EXPECT_EQ(document.notes, c.notes) << c.description;
        if (c.source == Source::none) {
            EXPECT_TRUE(document.consumers.apps.empty()) << c.description;
            EXPECT_EQ(document.consumers.otherSharePercent, 0) << c.description;
        } else {
            // The rows are indexed below, so a wrong size has to stop here; this ends the whole
            // test, later cases included.
            ASSERT_EQ(document.consumers.apps.size(), 2u) << c.description;
            EXPECT_EQ(document.consumers.apps[0].name, "Worker") << c.description;
            EXPECT_EQ(document.consumers.apps[0].sharePercent, 75) << c.description;
        }
    }
}

TEST(BatteryStatusHandlerTests, RowsCarryTheAppAsReadAndTheOfferRule) {
    auto worker = app("Worker", 10);
    worker.foregroundMinutes = 50;
    worker.isRunning = true;
    worker.startupItems = 3;
    auto stretchReading =
        Reading{.battery = present(Charging::onBattery),
                .sinceLastCharge = Reading::ChargeStretch{.start = minutesAgo(20),
                                                          .energy = Reading::ChargeStretch::Energy{{worker}, 0, 1}}};
    // The same worker also goes into the period. A current reading has no window, so its 50
    // minutes are taken as given and the reason is inUse.
    stretchReading.consumers = Reading::Current{{worker}};
    const auto document = batteryOutput(stretchReading).structured;
    const Battery::App expected{.name = "Worker",
                                .bundleID = "com.example.Worker",
                                .sharePercent = 100,
                                .running = true,
                                .foregroundMinutes = 50,
                                .startupItems = 3,
                                .suggestedAction = Action::none,
                                .reason = Reason::inUse};
    EXPECT_EQ(document.consumers.apps, std::vector{expected});
    // Twenty minutes on battery say too little of the 50 minutes in front, which the row still shows.
    auto distrusted = expected;
    // What decides is the 20 minutes the stretch has lasted, not the 1 in windowHours: that hour,
    // taken as 60 minutes, would pass the 30-minute limit and leave inUse.
    distrusted.reason = Reason::unknownUse;
    EXPECT_EQ(document.sinceLastCharge.consumers.source, Source::history);
    EXPECT_EQ(document.sinceLastCharge.consumers.windowHours, 1);
    EXPECT_EQ(document.sinceLastCharge.consumers.apps, std::vector{distrusted});
}

// An end settles the status: a closed stretch is the last time on battery even if the Mac is on
// battery now. Without an end the charging state decides: charging, charged or plugged in mean
// that the stretch is over, while on battery, unknown or no battery state mean that it still runs.
TEST(BatteryStatusHandlerTests, TheStretchBecomesTheSinceLastChargeSection) {
    struct Case {
        const char* description;
        Battery::State battery;
        Reading::SinceLastCharge since;
        ChargeStatus status;
        // Minutes are cut to whole ones, so 75.9 gives 75. A start after now gives 0 for both
        // figures, and an end before the start gives 0 on battery while the start stays 10 minutes
        // ago.
        std::optional<std::int64_t> startedMinutesAgo;
        std::optional<std::int64_t> minutesOnBattery;
        Source consumers;
    };
    // One app at 0 plus system energy 40 leaves no app to list. Such energy is reported only once
    // the stretch is long enough: at 20 minutes the source is none, at 30 it is history. oneNamed
    // has an app to list and is reported at 20 minutes and even at 0.
    const auto smallOnly = Reading::ChargeStretch::Energy{{app("Zero", 0)}, 40, 1};
    const auto oneNamed = Reading::ChargeStretch::Energy{{app("Named", 4)}, 0, 1};
    const Case cases[] = {
        {"an open stretch while charging", present(Charging::charging), Reading::ChargeStretch{.start = minutesAgo(75)},
         ChargeStatus::lastTimeOnBattery, 75, 75, Source::none},
        {"an open stretch while charged", present(Charging::charged), Reading::ChargeStretch{.start = minutesAgo(75)},
         ChargeStatus::lastTimeOnBattery, 75, 75, Source::none},
        {"an open stretch while plugged in", present(Charging::pluggedIn),
         Reading::ChargeStretch{.start = minutesAgo(75)}, ChargeStatus::lastTimeOnBattery, 75, 75, Source::none},
        {"an open stretch on battery", present(Charging::onBattery), Reading::ChargeStretch{.start = minutesAgo(75.9)},
         ChargeStatus::onBatteryNow, 75, 75, Source::none},
        {"an open stretch, charging unknown", present(Charging::unknown),
         Reading::ChargeStretch{.start = minutesAgo(75)}, ChargeStatus::onBatteryNow, 75, 75, Source::none},
        {"an open stretch, no battery state",
         {.status = Battery::State::Status::unavailable},
         Reading::ChargeStretch{.start = minutesAgo(75)},
         ChargeStatus::onBatteryNow,
         75,
         75,
         Source::none},
        {"a closed stretch of 100 minutes that ended 40 ago", present(Charging::onBattery),
         Reading::ChargeStretch{.start = minutesAgo(140), .end = minutesAgo(40)}, ChargeStatus::lastTimeOnBattery, 140,
         100, Source::none},
        {"20 minutes with only unnamed energy", present(Charging::onBattery),
         Reading::ChargeStretch{.start = minutesAgo(20), .energy = smallOnly}, ChargeStatus::onBatteryNow, 20, 20,
         Source::none},
        {"30 minutes with only unnamed energy", present(Charging::onBattery),
         Reading::ChargeStretch{.start = minutesAgo(30), .energy = smallOnly}, ChargeStatus::onBatteryNow, 30, 30,
         Source::history},
        {"20 minutes with a named app", present(Charging::onBattery),
         Reading::ChargeStretch{.start = minutesAgo(20), .energy = oneNamed}, ChargeStatus::onBatteryNow, 20, 20,
         Source::history},
        {"a stretch that starts after now", present(Charging::onBattery),
         Reading::ChargeStretch{.start = minutesAgo(-10), .energy = oneNamed}, ChargeStatus::onBatteryNow, 0, 0,
         Source::history},
        {"a stretch that ends before it starts", present(Charging::charging),
         Reading::ChargeStretch{.start = minutesAgo(10), .end = minutesAgo(50)}, ChargeStatus::lastTimeOnBattery, 10, 0,
         Source::none},
        {"no time on battery found", present(Charging::charging), Reading::NotFound{}, ChargeStatus::notFound,
         std::nullopt, std::nullopt, Source::none},
        {"an unreadable history", present(Charging::charging), Reading::Unavailable{}, ChargeStatus::unavailable,
         std::nullopt, std::nullopt, Source::none},
    };
    for (const auto& c : cases) {
        const auto section =
            batteryOutput({.battery = c.battery, .sinceLastCharge = c.since}).structured.sinceLastCharge;
        EXPECT_EQ(section.status, c.status) << c.description;
        EXPECT_EQ(section.startedMinutesAgo, c.startedMinutesAgo) << c.description;
        EXPECT_EQ(section.minutesOnBattery, c.minutesOnBattery) << c.description;
        EXPECT_EQ(section.consumers.source, c.consumers) << c.description;
        if (c.consumers == Source::none) {
            // Comparing with a default Consumers shows that no window, share or row is left behind
            // when the source is none.
            EXPECT_EQ(section.consumers, Battery::Consumers{}) << c.description;
        }
    }
}

TEST(BatteryStatusHandlerTests, TheStretchKeepsItsChargesAndItsStart) {
    const auto section = batteryOutput({.battery = present(Charging::onBattery),
                                        .sinceLastCharge = Reading::ChargeStretch{.start = minutesAgo(10),
                                                                                  .chargeAtStart = 100,
                                                                                  .chargeAtEnd = 93,
                                                                                  .beganBeforeHistory = true}})
                             .structured.sinceLastCharge;
    EXPECT_EQ(section.chargeFromPercent, 100);
    EXPECT_EQ(section.chargeToPercent, 93);
    EXPECT_TRUE(section.beganBeforeHistory);
}

TEST(BatteryStatusHandlerTests, FiguresThatAreNotFiniteGiveAFiniteDocument) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    auto battery = present(Charging::onBattery);
    battery.healthPercent = 88;
    battery.temperatureCelsius = notANumber;
    // Lost and Endless are dropped, which leaves Plain, and the infinite system energy counts as
    // 0. In the stretch a start that is not a number gives 0 minutes, and the two huge energies
    // add up past the largest double, so they count as no app energy.
    const auto result = batteryOutput({
        .battery = battery,
        .consumers =
            Reading::History{{app("Lost", notANumber), app("Endless", infinity), app("Plain", 2)}, infinity, 24},
        .sinceLastCharge =
            Reading::ChargeStretch{
                .start = Date(notANumber),
                .energy = Reading::ChargeStretch::Energy{{app("Huge", 1.7e308), app("Huger", 1.7e308)}, notANumber, 2}},
    });
    EXPECT_EQ(result.structured.battery.temperatureCelsius, std::nullopt);
    EXPECT_EQ(result.structured.consumers.apps.size(), 1u);
    EXPECT_EQ(result.structured.consumers.systemSharePercent, 0);
    EXPECT_EQ(result.structured.sinceLastCharge.minutesOnBattery, 0);
    EXPECT_EQ(result.structured.sinceLastCharge.startedMinutesAgo, 0);
    // hasLine wants the whole line, so this also shows that no temperature follows the health.
    EXPECT_TRUE(hasLine(result.text, "Health 88%.")) << result.text;
    expectBatteryGolden("battery_not_finite", result);

    // This start is finite, but 1e300 seconds are about 1.7e298 minutes, far more than an int64
    // holds. Converting such a double directly is undefined in C++, so the value has to be capped
    // before the conversion, and the largest int64 is expected.
    const auto farBack = batteryOutput({.battery = present(Charging::onBattery),
                                        .sinceLastCharge = Reading::ChargeStretch{.start = Date(-1e300)}})
                             .structured.sinceLastCharge;
    EXPECT_EQ(farBack.minutesOnBattery, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(farBack.startedMinutesAgo, std::numeric_limits<std::int64_t>::max());
}

TEST(BatteryStatusHandlerTests, GoldenTextsAndDocuments) {
    expectBatteryGolden("battery_full_history", batteryOutput(fullHistoryReading(), CleanupToolNames{"sparrowick_"}));

    // Browser is not running and its use is unknown, so the 50-minute hold alone leads to quit.
    // Quiet has no energy and gets no row, which leaves Browser at 100.
    auto browser = app("Browser", 12);
    browser.wakeHoldMinutes = 50;
    auto quiet = app("Quiet", 0);
    expectBatteryGolden(
        "battery_current_reading",
        batteryOutput({.battery = {.status = Battery::State::Status::present,
                                   .chargePercent = 54,
                                   .charging = Charging::onBattery,
                                   .minutesRemaining = 200,
                                   .healthPercent = 79,
                                   .adapterWatts = 60},
                       .consumers = Reading::Current{{browser, quiet}},
                       .sinceLastCharge = Reading::ChargeStretch{
                           .start = minutesAgo(95), .chargeAtStart = 100, .beganBeforeHistory = true}}));

    expectBatteryGolden("battery_no_battery", batteryOutput({.battery = {.status = Battery::State::Status::noBattery},
                                                             .consumers = Reading::NoConsumers{},
                                                             .sinceLastCharge = Reading::NotFound{}}));

    auto finder = app("Finder", 40);
    finder.bundleID = "com.apple.finder";
    finder.isApple = true;
    // In the stretch below, renderer has 30 of 70, hence 43, and finder 57. With 3 minutes in
    // front over 50 and still running, renderer counts as working in the background, whereas
    // finder is Apple's and gets no offer.
    auto renderer = app("Renderer", 30);
    renderer.foregroundMinutes = 3;
    renderer.isRunning = true;
    // The battery is charging and the stretch has no end, so it is reported as the last time on
    // battery, with 50.5 minutes cut to 50.
    expectBatteryGolden("battery_open_stretch",
                        batteryOutput({.battery = {.status = Battery::State::Status::present,
                                                   .chargePercent = 80,
                                                   .charging = Charging::charging},
                                       .consumers = Reading::History{{finder}, 10, 6, true},
                                       .sinceLastCharge = Reading::ChargeStretch{
                                           .start = minutesAgo(50.5),
                                           .chargeAtStart = 64,
                                           .energy = Reading::ChargeStretch::Energy{{renderer, finder}, 7, 1}}}));

    // The period is a history without apps, while the stretch, from 300 to 125 minutes ago and so
    // 175 minutes long, has Game at 100.
    expectBatteryGolden("battery_closed_stretch",
                        batteryOutput({.battery = {.status = Battery::State::Status::present,
                                                   .chargePercent = 99,
                                                   .charging = Charging::onBattery,
                                                   .cycles = 12},
                                       .consumers = Reading::History{{}, 0, 1, false},
                                       .sinceLastCharge = Reading::ChargeStretch{
                                           .start = minutesAgo(300),
                                           .end = minutesAgo(125),
                                           .chargeAtStart = 100,
                                           .chargeAtEnd = 20,
                                           .energy = Reading::ChargeStretch::Energy{{app("Game", 8)}, 0, 3}}}));
}

TEST(BatteryStatusTextTests, BatteryLines) {
    struct Case {
        const char* description;
        Battery::State battery;
        std::vector<std::string> lines;
    };
    auto with = [](Charging charging, auto change) {
        auto state = present(charging);
        change(state);
        return state;
    };
    const Case cases[] = {
        {"no battery", {.status = Battery::State::Status::noBattery}, {"This Mac has no battery."}},
        {"no battery state, whatever it holds",
         {.status = Battery::State::Status::unavailable, .chargePercent = 50, .lowPowerMode = true},
         {"The battery's state could not be read now."}},
        {"nothing known", present(Charging::unknown), {"Battery: ."}},
        {"on battery with no time left and an adapter",
         with(Charging::onBattery,
              [](auto& s) {
                  // With no minutesRemaining the line gives no time, and the adapter, which the
                  // charging case names, is left out on battery.
                  s.chargePercent = 40;
                  s.adapterWatts = 96;
              }),
         {"Battery: 40%, on battery."}},
        {"on battery for 45 minutes",
         with(Charging::onBattery, [](auto& s) { s.minutesRemaining = 45; }),
         {"Battery: on battery, about 45 min left."}},
        {"charging for two hours",
         with(Charging::charging, [](auto& s) { s.minutesRemaining = 120; }),
         {"Battery: charging, full in about 2 h."}},
        {"charging for no minutes",
         with(Charging::charging, [](auto& s) { s.minutesRemaining = 0; }),
         {"Battery: charging, full in about 0 min."}},
        {"charging without a time",
         with(Charging::charging, [](auto& s) { s.adapterWatts = 30; }),
         {"Battery: charging, on a 30 W adapter."}},
        {"charged", with(Charging::charged, [](auto& s) { s.chargePercent = 100; }), {"Battery: 100%, charged."}},
        {"plugged in", with(Charging::pluggedIn, [](auto&) {}), {"Battery: plugged in, not charging."}},
        {"cycles without a rating, a temperature just under zero",
         with(Charging::unknown,
              [](auto& s) {
                  s.cycles = 312;
                  // Rounds to 0 and is printed without a minus sign.
                  s.temperatureCelsius = -0.4;
              }),
         {"Battery: .", "312 cycles, 0 \u00B0C."}},
        {"a rating without cycles, temperatures round halves away from zero",
         with(Charging::unknown,
              [](auto& s) {
                  // A rating alone prints nothing; the count of cycles has to be known.
                  s.designCycles = 1000;
                  s.temperatureCelsius = -2.5;
              }),
         {"Battery: .", "-3 \u00B0C."}},
        {"an infinite temperature is left out",
         with(Charging::unknown, [](auto& s) { s.temperatureCelsius = std::numeric_limits<double>::infinity(); }),
         {"Battery: ."}},
        {"health below 80",
         with(Charging::unknown, [](auto& s) { s.healthPercent = 79; }),
         {"Battery: .", "Health 79%.", std::string(GetBatteryStatusTool::Texts::healthBelow80)}},
        {"health 80", with(Charging::unknown, [](auto& s) { s.healthPercent = 80; }), {"Battery: .", "Health 80%."}},
        {"service needed says only that",
         with(Charging::unknown,
              [](auto& s) {
                  // The same 79 as two cases above, but with checkBattery set the service text
                  // takes the place of the one for health below 80. lowPowerMode as false adds no
                  // line.
                  s.healthPercent = 79;
                  s.checkBattery = true;
                  s.lowPowerMode = false;
              }),
         {"Battery: .", "Health 79%.", std::string(GetBatteryStatusTool::Texts::serviceNeeded)}},
    };
    for (const auto& c : cases) {
        // These readings have no consumer data and no stretch, so one fixed line follows the
        // battery lines. The full list is compared, so a line too many fails as well.
        auto expected = c.lines;
        expected.emplace_back("Sparrowick cannot see which apps use energy now.");
        EXPECT_EQ(lines(batteryOutput({.battery = c.battery}).text), expected) << c.description;
    }
}

TEST(BatteryStatusTextTests, ConsumersLines) {
    auto quoted = app("x", 6);
    quoted.name = "Say \"Hi\" [beta]";
    auto longName = app("x", 5);
    // Of these 100 characters the text keeps 80, the 79 letters and one star. The cut is made
    // before the escaping: the backslash in front of the star comes on top of the 80.
    longName.name = std::string(79, 'a') + std::string(21, '*');
    struct Case {
        const char* description;
        Reading::Consumers consumers;
        std::string line;
    };
    // In the first case 40 of 50 is 80, and the system has 25 of 75, hence 33. With no app to
    // list, the system share is not printed either, although the 48-hour case has system energy 5.
    // In the current reading 6 and 5 of 11 are 54.5 and 45.5 when cut to one more digit, but 5/11
    // is 45.45, so they print as 55 and 45.
    const Case cases[] = {
        {"one hour of history with a system share", Reading::History{{app("A", 40), app("B", 10)}, 25, 1, false},
         "Energy used by apps over the last hour, from macOS's history: \"A\" 80%, \"B\" 20%. Processes of no app "
         "used 33% of all energy."},
        {"no app over the history", Reading::History{{app("A", 0)}, 5, 48, false},
         "macOS recorded no app using much energy over the last 48 hours."},
        {"a current reading", Reading::Current{{quoted, longName}},
         "Energy apps are using right now \u2014 a current reading, not history: \"Say \\\"Hi\\\" \\[beta\\]\" 55%, "
         "\"" +
             std::string(79, 'a') + "\\*\" 45%."},
        {"a current reading with nothing", Reading::Current{},
         "No app is using much energy right now (a current reading, not history)."},
    };
    for (const auto& c : cases) {
        // A missing battery takes exactly one line, which puts the consumers line at index 1.
        const auto text =
            batteryOutput({.battery = {.status = Battery::State::Status::noBattery}, .consumers = c.consumers}).text;
        ASSERT_GE(lines(text).size(), 2u) << c.description;
        EXPECT_EQ(lines(text)[1], c.line) << c.description;
    }
}

TEST(BatteryStatusTextTests, SinceLastChargeLines) {
    struct Case {
        const char* description;
        Battery::State battery;
        Reading::SinceLastCharge since;
        std::vector<std::string> lines;
    };
    // Durations are cut to whole minutes: from 100.5 to 0.5 minutes ago is 100, written 1 h 40
    // min, and an end 0.5 minutes ago is just now. A charge of 50 at the start alone is not
    // printed, while 90 and 81 together are. If energy is known but no app used much, the two
    // closing lines on offers follow; if it is not known, they do not.
    const Case cases[] = {
        {"ended less than a minute ago",
         present(Charging::charging),
         Reading::ChargeStretch{.start = minutesAgo(100.5), .end = minutesAgo(0.5)},
         {"Last time on battery: 1 h 40 min, until just now.", "Which apps used energy then is not known."}},
        {"ended 125 minutes ago",
         present(Charging::charging),
         Reading::ChargeStretch{.start = minutesAgo(130), .end = minutesAgo(125), .chargeAtStart = 50},
         {"Last time on battery: 5 min, until 2 h 5 min ago.", "Which apps used energy then is not known."}},
        {"on battery now, from a charge to a charge",
         present(Charging::onBattery),
         Reading::ChargeStretch{.start = minutesAgo(45),
                                .chargeAtStart = 90,
                                .chargeAtEnd = 81,
                                .energy = Reading::ChargeStretch::Energy{{app("A", 0)}, 2, 1}},
         {"On battery now for 45 min, from 90% to 81%.", "No app used much energy since it was unplugged.",
          std::string(GetBatteryStatusTool::Texts::noOfferLine), std::string(GetBatteryStatusTool::Texts::howToSay)}},
        {"no time on battery with a battery",
         present(Charging::charging),
         Reading::NotFound{},
         {"macOS's history shows no time on battery recently: the Mac stayed on power."}},
        {"no time on battery without a battery state",
         {.status = Battery::State::Status::unavailable},
         Reading::NotFound{},
         {}},
        {"an unreadable history", present(Charging::charging), Reading::Unavailable{}, {}},
    };
    for (const auto& c : cases) {
        auto text = lines(batteryOutput({.battery = c.battery, .sinceLastCharge = c.since}).text);
        // Drops the battery line and the consumers line. This works as long as a case's battery
        // prints just one line: health or cycles would add another and shift the rest. erase also
        // needs two lines to be there.
        text.erase(text.begin(), text.begin() + 2);
        EXPECT_EQ(text, c.lines) << c.description;
    }
}

TEST(BatteryStatusTextTests, OfferLines) {
    auto uninstall = app("Old", 5);
    uninstall.foregroundMinutes = 1;
    uninstall.lastOpened = now.addingTimeInterval(-190 * oneDay);
    auto awake = app("Awake", 5);
    // foregroundMinutes stays empty: with unknown use the hold is enough for an app that is not
    // running, and the offer says nothing about time in front.
    awake.wakeHoldMinutes = 95;
    auto background = app("Background", 5);
    background.foregroundMinutes = 0;
    background.isRunning = true;
    // 0 and 1 startup items are the two sides of the extra sentence about starting on its own.
    // starting is a copy and keeps the name Background.
    background.startupItems = 0;
    auto starting = background;
    starting.startupItems = 1;
    const CleanupToolNames names{"sw_"};
    struct Case {
        EnergyConsumerSignals app;
        std::string line;
    };
    // The expected offers are built with the Texts functions of the tool, so these cases check
    // which offer is chosen and with which arguments, not its wording.
    const Case cases[] = {
        {uninstall, GetBatteryStatusTool::Texts::uninstallOffer("\"Old\"", " (in front 1 min)", names)},
        {awake, GetBatteryStatusTool::Texts::keepsAwakeOffer("\"Awake\"", names)},
        {background, GetBatteryStatusTool::Texts::backgroundOffer("\"Background\"", " (in front 0 min)", names)},
        {starting, GetBatteryStatusTool::Texts::backgroundOffer("\"Background\"", " (in front 0 min)", names) +
                       " It starts on its own: Performance \u203A Login Items lists it."},
    };
    for (const auto& c : cases) {
        // The single app has 100 percent whatever its energy, so its share is never minor. The
        // four lines are the battery, the consumers, the offer and howToSay, in that order.
        const auto text = lines(batteryOutput({.battery = {.status = Battery::State::Status::noBattery},
                                               .consumers = Reading::Current{{c.app}}},
                                              names)
                                    .text);
        ASSERT_EQ(text.size(), 4u) << c.line;
        EXPECT_EQ(text[2], c.line);
        EXPECT_EQ(text[3], GetBatteryStatusTool::Texts::howToSay);
    }
}

TEST(BatteryStatusTextTests, TheStretchOffersOnlyWhenThePeriodDoesNot) {
    auto background = app("Background", 5);
    // 0 minutes in front count here because the stretches below last 60 and 55 minutes, more than
    // the 30 needed, and with the app running they give the background offer.
    background.foregroundMinutes = 0;
    background.isRunning = true;
    const auto offer =
        GetBatteryStatusTool::Texts::backgroundOffer("\"Background\"", " (in front 0 min)", CleanupToolNames::bare);
    struct Case {
        Charging charging;
        std::optional<Date> end;
        std::string from;
    };
    // The words follow the status of the stretch: open and on battery, it is the time since the
    // Mac was unplugged; while charging it is the last time on battery. The third case is on
    // battery too, but its stretch ended 5 minutes ago, so it is also the last time.
    for (const auto& c : {Case{Charging::onBattery, std::nullopt, "the time since the Mac was unplugged"},
                          Case{Charging::charging, std::nullopt, "the last time on battery"},
                          Case{Charging::onBattery, minutesAgo(5), "the last time on battery"}}) {
        // The period has no consumer data, so the offer can come only from the stretch, and its
        // line has to say so.
        const auto text =
            batteryOutput({.battery = present(c.charging),
                           .consumers = Reading::NoConsumers{},
                           .sinceLastCharge =
                               Reading::ChargeStretch{.start = minutesAgo(60),
                                                      .end = c.end,
                                                      .energy = Reading::ChargeStretch::Energy{{background}, 0, 1}}})
                .text;
        EXPECT_TRUE(hasLine(text, offer + " This comes from " + c.from + ", not from the period above.")) << text;
    }
}

} // namespace
