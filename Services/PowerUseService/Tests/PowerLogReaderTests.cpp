#include <PowerUseService/History/PowerLogEnergyHistoryReader.hpp>

#include "PowerLogFixture.hpp"

#include <Platform/Foundation/Coding.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace PowerUseService {
namespace {

using Platform::Foundation::Date;
using Testing::PowerLogFixture;
using Testing::Reason;

/// Log time plus the fixtures' time offset.
Date wall(double logTime) {
    return Date::fromTimeIntervalSince1970(1'000'000'000 + logTime);
}
EnergyWindow window(double startLog, double endLog) {
    return EnergyWindow(wall(startLog), wall(endLog));
}

// The newest record (by timestamp, not by row order) holds the offset.
const std::string offsetTable = "CREATE TABLE PLStorageOperator_EventForward_TimeOffset "
                                "(ID INTEGER PRIMARY KEY, timestamp REAL, system REAL);"
                                "INSERT INTO PLStorageOperator_EventForward_TimeOffset (timestamp, system) "
                                "VALUES (2, 1000000000), (1, 5);";
const std::string coalitionTable = "CREATE TABLE PLCoalitionAgent_EventInterval_CoalitionInterval "
                                   "(ID INTEGER PRIMARY KEY, timestamp REAL, BundleId TEXT, energy INTEGER);";
const std::string frontmostTable = "CREATE TABLE PLApplicationAgent_EventForward_FrontmostApp "
                                   "(ID INTEGER PRIMARY KEY, timestamp REAL, BundleID TEXT);";
const std::string batteryTable = "CREATE TABLE PLBatteryAgent_EventBackward_Battery "
                                 "(ID INTEGER PRIMARY KEY, timestamp REAL, Level REAL, ExternalConnected INTEGER);";

std::string coalitionRows(const std::string& values) {
    return coalitionTable +
           "INSERT INTO PLCoalitionAgent_EventInterval_CoalitionInterval (timestamp, BundleId, energy) "
           "VALUES " +
           values + ";";
}
std::string frontmostRows(const std::string& values) {
    return frontmostTable + "INSERT INTO PLApplicationAgent_EventForward_FrontmostApp (timestamp, BundleID) VALUES " +
           values + ";";
}
std::string batteryRows(const std::string& values) {
    return batteryTable +
           "INSERT INTO PLBatteryAgent_EventBackward_Battery (timestamp, Level, ExternalConnected) "
           "VALUES " +
           values + ";";
}

/// The lines a reader hands to its log.
class RecordingLog {
public:
    PowerLogEnergyHistoryReader::Log function() {
        return [this](const std::string& line) {
            std::lock_guard guard(mutex_);
            lines_.push_back(line);
        };
    }
    std::vector<std::string> lines() {
        std::lock_guard guard(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_; // guarded by mutex_
};

EnergyHistory available(std::vector<EnergyConsumer> consumers, std::int64_t systemEnergy, EnergyWindow covered,
                        bool isShortened) {
    return EnergyHistory::available({std::move(consumers), systemEnergy, covered, isShortened});
}

TEST(PowerLogEnergyHistoryTests, AnswersFromTheLogAndReportsEachReasonOnce) {
    struct Case {
        const char* name;
        std::string sql;
        EnergyWindow asked;
        EnergyHistory expected;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no coalition table",
         offsetTable,
         window(10000, 17200),
         EnergyHistory::unavailable(Reason::tableMissing),
         {"Energy history is unavailable: table_missing"}},
        {"no energy column",
         "CREATE TABLE PLCoalitionAgent_EventInterval_CoalitionInterval (ID INTEGER PRIMARY KEY, timestamp REAL, "
         "BundleId TEXT, Energy INTEGER);",
         window(10000, 17200),
         EnergyHistory::unavailable(Reason::columnMissing),
         {"Energy history is unavailable: column_missing"}},
        {"coalition bundle column spelt as the frontmost table's",
         "CREATE TABLE PLCoalitionAgent_EventInterval_CoalitionInterval (timestamp REAL, BundleID TEXT, energy);",
         window(10000, 17200),
         EnergyHistory::unavailable(Reason::columnMissing),
         {"Energy history is unavailable: column_missing"}},
        {"frontmost bundle column spelt as the coalition table's",
         offsetTable + coalitionRows("(10100, 'com.a', 5)") +
             "CREATE TABLE PLApplicationAgent_EventForward_FrontmostApp (timestamp REAL, BundleId TEXT);"
             "INSERT INTO PLApplicationAgent_EventForward_FrontmostApp VALUES (10100, 'com.a');",
         window(10000, 17200),
         available({{"com.a", 5, std::nullopt}}, 0, window(10000, 17200), false),
         {}},
        {"log begins 30 minutes into the window",
         offsetTable + coalitionRows("(11800, 'com.a', 40), (13600, 'com.b', 10), (17210, 'com.a', 99)") +
             frontmostRows("(11800, 'com.a'), (15400, 'com.b')"),
         window(10000, 17200),
         available({{"com.a", 40, 3600.0}, {"com.b", 10, 1800.0}}, 0, window(10000, 17200), false),
         {}},
        // The app in front before the log's first record counts from that record only.
        {"log begins 2 hours into the window",
         offsetTable + coalitionRows("(17200, 'com.a', 5), (17300, 'com.f', 1)") +
             frontmostRows("(11000, 'com.f'), (18000, 'com.a')"),
         window(10000, 24400),
         available({{"com.a", 5, 3600.0}, {"com.f", 1, 800.0}}, 0, window(17200, 24400), true),
         {}},
        {"empty coalition table",
         offsetTable + coalitionTable,
         window(10000, 17200),
         available({}, 0, window(17200, 17200), true),
         {}},
        {"first record at the window's end",
         offsetTable + coalitionRows("(17200, 'com.a', 5)"),
         window(10000, 17200),
         available({}, 0, window(17200, 17200), true),
         {}},
        {"non-positive totals, system energy and truncated reals",
         offsetTable + frontmostTable +
             coalitionRows("(10100, 'com.neg', -5), (10100, 'com.neg', 2), (10100, 'com.zero', 0), "
                           "(10100, 'com.pos', 10), (10100, NULL, 7), (10100, '', 3), (10200, 'com.real', 2.9), "
                           "(10300, 'com.real', 2.9), (10100, 'com.inf', 1e999), (10100, 'com.none', NULL)"),
         window(10000, 17200),
         available({{"com.pos", 10, 0.0}, {"com.real", 5, 0.0}}, 10, window(10000, 17200), false),
         {}},
        {"equal totals by bundle identifier",
         offsetTable + frontmostTable + coalitionRows("(10100, 'com.b', 5), (10100, 'com.a', 5), (10100, 'com.c', 9)"),
         window(10000, 17200),
         available({{"com.c", 9, 0.0}, {"com.a", 5, 0.0}, {"com.b", 5, 0.0}}, 0, window(10000, 17200), false),
         {}},
        {"no frontmost table",
         offsetTable + coalitionRows("(10100, 'com.a', 5)"),
         window(10000, 17200),
         available({{"com.a", 5, std::nullopt}}, 0, window(10000, 17200), false),
         {}},
        // y from the window's start to x; x until the event without an app; z's two hours capped; y again.
        {"frontmost spans",
         offsetTable + coalitionRows("(10050, 'com.x', 1), (10050, 'com.y', 1), (10050, 'com.z', 1)") +
             frontmostRows("(9500, 'com.y'), (10100, 'com.x'), (11100, NULL), (11500, ''), (12000, 'com.z'), "
                           "(19200, 'com.y')"),
         window(10000, 24400),
         available({{"com.x", 1, 1000.0}, {"com.y", 1, 3700.0}, {"com.z", 1, 3600.0}}, 0, window(10000, 24400), false),
         {}},
        {"no time-offset table",
         coalitionRows("(10100, 'com.a', 5)"),
         EnergyWindow(Date::fromTimeIntervalSince1970(10000), Date::fromTimeIntervalSince1970(17200)),
         available({{"com.a", 5, std::nullopt}}, 0,
                   EnergyWindow(Date::fromTimeIntervalSince1970(10000), Date::fromTimeIntervalSince1970(17200)), false),
         {}},
        {"newest time offset not a number",
         "CREATE TABLE PLStorageOperator_EventForward_TimeOffset (timestamp REAL, system);"
         "INSERT INTO PLStorageOperator_EventForward_TimeOffset VALUES (1, 1000000000), (2, 'soon');" +
             coalitionRows("(10100, 'com.a', 5)"),
         EnergyWindow(Date::fromTimeIntervalSince1970(10000), Date::fromTimeIntervalSince1970(17200)),
         available({{"com.a", 5, std::nullopt}}, 0,
                   EnergyWindow(Date::fromTimeIntervalSince1970(10000), Date::fromTimeIntervalSince1970(17200)), false),
         {}},
        {"empty asked window over records",
         offsetTable + coalitionRows("(10100, 'com.a', 5), (15000, 'com.b', 5)"),
         window(13600, 13600),
         available({}, 0, window(13600, 13600), false),
         {}},
        {"empty asked window over an empty table",
         offsetTable + coalitionTable,
         window(13600, 13600),
         available({}, 0, window(13600, 13600), false),
         {}},
    };
    for (const Case& c : cases) {
        const PowerLogFixture fixture(c.sql);
        RecordingLog log;
        PowerLogEnergyHistoryReader reader(fixture.path(), PowerLogEnergyHistoryReader::defaultTimeout, log.function());
        EXPECT_EQ(reader.history(c.asked), c.expected) << c.name;
        EXPECT_EQ(reader.history(c.asked), c.expected) << c.name;
        EXPECT_EQ(log.lines(), c.lines) << c.name;
    }
}

TEST(PowerLogChargeHistoryTests, FindsTheLastStretchOnBattery) {
    struct Case {
        const char* name;
        std::string sql;
        ChargeHistory expected;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"never on battery", offsetTable + batteryRows("(100, 80, 1), (200, 81, 1)"), ChargeHistory::notFound(), {}},
        {"still on battery",
         offsetTable + batteryRows("(100, 80, 1), (200, 57.5, 0), (300, 50, 0)"),
         ChargeHistory::found({wall(200), std::nullopt, 58, 50, false}),
         {}},
        {"plugged in again",
         offsetTable + batteryRows("(50, 70, 0), (100, 90, 1), (200, 100.4, 0), (300, 40, 0), (400, -2, 1), "
                                   "(500, 60, 1)"),
         ChargeHistory::found({wall(200), wall(400), 100, 40, false}),
         {}},
        {"began before the log",
         offsetTable + batteryRows("(100, NULL, 0), (200, 57.49, 0)"),
         ChargeHistory::found({wall(100), std::nullopt, std::nullopt, 57, true}),
         {}},
        {"levels beyond the range",
         offsetTable + batteryRows("(100, 50, 1), (200, 130, 0), (300, -2, 0), (400, 50, 1)"),
         ChargeHistory::found({wall(200), wall(400), 100, 0, false}),
         {}},
        {"no time-offset table",
         batteryRows("(100, 80, 1), (200, 57.5, 0)"),
         ChargeHistory::found({Date::fromTimeIntervalSince1970(200), std::nullopt, 58, 58, false}),
         {}},
        {"no ExternalConnected column",
         "CREATE TABLE PLBatteryAgent_EventBackward_Battery (ID INTEGER PRIMARY KEY, timestamp REAL, Level REAL);",
         ChargeHistory::unavailable(Reason::columnMissing),
         {"Charge history is unavailable: column_missing"}},
        {"no battery table",
         offsetTable,
         ChargeHistory::unavailable(Reason::tableMissing),
         {"Charge history is unavailable: table_missing"}},
    };
    for (const Case& c : cases) {
        const PowerLogFixture fixture(c.sql);
        RecordingLog log;
        PowerLogEnergyHistoryReader reader(fixture.path(), PowerLogEnergyHistoryReader::defaultTimeout, log.function());
        EXPECT_EQ(reader.lastOnBattery(), c.expected) << c.name;
        EXPECT_EQ(reader.lastOnBattery(), c.expected) << c.name;
        EXPECT_EQ(log.lines(), c.lines) << c.name;
    }
}

TEST(PowerLogReaderTests, OpeningFailuresAreReasonsOfTheirOwnForEachQuestion) {
    const PowerLogFixture text("not a database, only text\n", PowerLogFixture::Contents::bytes);
    struct Case {
        const char* name;
        std::string path;
        Reason reason;
    };
    const Case cases[] = {
        {"the system's log, which Linux lacks", std::string(PowerLogEnergyHistoryReader::systemPowerLogPath),
         Reason::fileMissing},
        {"a text file", text.path(), Reason::unreadable},
    };
    for (const Case& c : cases) {
        RecordingLog log;
        PowerLogEnergyHistoryReader reader(c.path, PowerLogEnergyHistoryReader::defaultTimeout, log.function());
        const std::string raw(Platform::Foundation::rawValue(c.reason));
        EXPECT_EQ(reader.history(window(0, 3600)), EnergyHistory::unavailable(c.reason)) << c.name;
        EXPECT_EQ(reader.history(window(0, 3600)), EnergyHistory::unavailable(c.reason)) << c.name;
        EXPECT_EQ(reader.lastOnBattery(), ChargeHistory::unavailable(c.reason)) << c.name;
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"Energy history is unavailable: " + raw,
                                                         "Charge history is unavailable: " + raw}))
            << c.name;
    }
}

} // namespace
} // namespace PowerUseService
