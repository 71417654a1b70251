#include <PowerUseService/History/PowerLogEnergyHistoryReader.hpp>

#include <PowerUseService/Database/ReadOnlyDatabase.hpp>

#include <Platform/Concurrency/ConcurrentExecutor.hpp>
#include <Platform/FileKeeper/LinuxFileKeeperService.hpp>
#include <Platform/Foundation/Coding.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace PowerUseService {

using Platform::Foundation::Date;
using Reason = EnergyHistory::UnavailableReason;
using Row = ReadOnlyDatabase::Row;
using ColumnValue = ReadOnlyDatabase::Value;
using Parameter = ReadOnlyDatabase::Parameter;

namespace {

const std::set<std::string>& coalitionColumns() {
    static const std::set<std::string> columns{"timestamp", "BundleId", "energy"};
    return columns;
}
const std::set<std::string>& timeOffsetColumns() {
    static const std::set<std::string> columns{"timestamp", "system"};
    return columns;
}
const std::set<std::string>& frontmostAppColumns() {
    static const std::set<std::string> columns{"timestamp", "BundleID"};
    return columns;
}
const std::set<std::string>& batteryColumns() {
    static const std::set<std::string> columns{"timestamp", "Level", "ExternalConnected"};
    return columns;
}

bool hasColumns(const std::set<std::string>& names, const std::set<std::string>& required) {
    return std::includes(names.begin(), names.end(), required.begin(), required.end());
}

/// The column test of a question's main table: nothing when it passes.
std::optional<Reason> mainTableProblem(ReadOnlyDatabase& database, PowerLogTable table,
                                       const std::set<std::string>& required) {
    const std::set<std::string> names = database.columnNames(table);
    if (names.empty()) {
        return Reason::tableMissing;
    }
    if (!hasColumns(names, required)) {
        return Reason::columnMissing;
    }
    return std::nullopt;
}

std::optional<double> number(const ColumnValue& value) {
    if (const auto* integer = value.integerValue()) {
        return static_cast<double>(*integer);
    }
    if (const auto* real = value.realValue()) {
        return *real;
    }
    return std::nullopt;
}

/// The first value of the first row, when it is a number.
std::optional<double> firstNumber(const std::vector<Row>& rows) {
    if (rows.empty() || rows.front().empty()) {
        return std::nullopt;
    }
    return number(rows.front().front());
}

Date wallClockDate(double logTime, double offset) {
    return Date::fromTimeIntervalSince1970(logTime + offset);
}

/// The energy of one grouped row. Reals beyond the 64-bit range are held at its ends.
std::int64_t amount(const ColumnValue& value) {
    std::int64_t result = 0;
    if (const auto* integer = value.integerValue()) {
        result = *integer;
    } else if (const auto* real = value.realValue()) {
        if (std::isfinite(*real)) {
            constexpr double upper = 9223372036854775808.0; // 2^63
            const double truncated = std::trunc(*real);
            result = truncated >= upper   ? std::numeric_limits<std::int64_t>::max()
                     : truncated < -upper ? std::numeric_limits<std::int64_t>::min()
                                          : static_cast<std::int64_t>(truncated);
        }
    }
    return std::max<std::int64_t>(result, 0);
}

/// Totals saturate rather than wrap; the log is not expected to come near.
std::int64_t saturatingAdd(std::int64_t total, std::int64_t amount) {
    std::int64_t sum = 0;
    return __builtin_add_overflow(total, amount, &sum) ? std::numeric_limits<std::int64_t>::max() : sum;
}

double timeOffset(ReadOnlyDatabase& database) {
    if (!hasColumns(database.columnNames(PowerLogTable::timeOffset), timeOffsetColumns())) {
        return 0;
    }
    return firstNumber(
               database.rows(
                   "SELECT system FROM PLStorageOperator_EventForward_TimeOffset ORDER BY timestamp DESC LIMIT 1"))
        .value_or(0);
}

/// Seconds in front per bundle identifier between two log times; nothing without a usable frontmost-app table.
std::optional<std::unordered_map<std::string, double>> foregroundDurations(ReadOnlyDatabase& database, double from,
                                                                           double to) {
    if (!hasColumns(database.columnNames(PowerLogTable::frontmostApp), frontmostAppColumns())) {
        return std::nullopt;
    }
    std::vector<Row> rows =
        database.rows("SELECT timestamp, BundleID FROM PLApplicationAgent_EventForward_FrontmostApp "
                      "WHERE timestamp < ? ORDER BY timestamp DESC LIMIT 1",
                      {Parameter::real(from)});
    std::vector<Row> inside =
        database.rows("SELECT timestamp, BundleID FROM PLApplicationAgent_EventForward_FrontmostApp "
                      "WHERE timestamp >= ? AND timestamp < ? ORDER BY timestamp",
                      {Parameter::real(from), Parameter::real(to)});
    rows.insert(rows.end(), std::make_move_iterator(inside.begin()), std::make_move_iterator(inside.end()));

    struct Event {
        double time;
        std::optional<std::string> app;
    };
    std::vector<Event> events;
    for (Row& row : rows) {
        if (row.size() < 2) {
            continue;
        }
        const std::optional<double> time = number(row[0]);
        if (!time) {
            continue;
        }
        std::optional<std::string> app;
        if (const auto* text = row[1].textValue()) {
            app = *text;
        }
        events.push_back(Event{*time <= from ? from : *time, std::move(app)});
    }

    constexpr double longestSpan = 3600;
    std::unordered_map<std::string, double> durations;
    for (std::size_t index = 0; index < events.size(); ++index) {
        const Event& event = events[index];
        if (!event.app || event.app->empty()) {
            continue;
        }
        // The next event ends the span even when it names no app.
        const double end = index + 1 < events.size() ? events[index + 1].time : to;
        const double span = end - event.time;
        if (span > 0) {
            durations[*event.app] += std::min(span, longestSpan);
        }
    }
    return durations;
}

EnergyHistory emptyAnswer(const EnergyWindow& asked) {
    return EnergyHistory::available({{}, 0, EnergyWindow(asked.end(), asked.end()), asked.duration() > 0});
}

EnergyHistory readHistory(const EnergyWindow& window, ReadOnlyDatabase& database) {
    if (const auto problem = mainTableProblem(database, PowerLogTable::coalitionInterval, coalitionColumns())) {
        return EnergyHistory::unavailable(*problem);
    }
    const double offset = timeOffset(database);
    const double startWall = window.start().timeIntervalSince1970();
    const double endWall = window.end().timeIntervalSince1970();

    const std::optional<double> firstLog =
        firstNumber(database.rows("SELECT MIN(timestamp) FROM PLCoalitionAgent_EventInterval_CoalitionInterval"));
    if (!firstLog) {
        return emptyAnswer(window);
    }
    const double endLog = endWall - offset;
    if (!(endLog > *firstLog)) {
        return emptyAnswer(window);
    }
    const double startLog = startWall - offset;
    // A log that begins within the window's first hour still counts as covering it.
    const bool shortened = startLog + 3600 < *firstLog;
    const double from = shortened ? *firstLog : startLog;

    const std::vector<Row> sums =
        database.rows("SELECT BundleId, SUM(COALESCE(energy, 0)) FROM PLCoalitionAgent_EventInterval_CoalitionInterval "
                      "WHERE timestamp >= ? AND timestamp < ? GROUP BY BundleId",
                      {Parameter::real(from), Parameter::real(endLog)});
    std::map<std::string, std::int64_t> totals;
    std::int64_t systemEnergy = 0;
    for (const Row& row : sums) {
        if (row.size() < 2) {
            continue;
        }
        const std::int64_t energy = amount(row[1]);
        const auto* bundle = row[0].textValue();
        if (bundle != nullptr && !bundle->empty()) {
            auto& total = totals[*bundle];
            total = saturatingAdd(total, energy);
        } else {
            systemEnergy = saturatingAdd(systemEnergy, energy);
        }
    }

    const auto foreground = foregroundDurations(database, from, endLog);
    std::vector<EnergyConsumer> consumers;
    for (const auto& [bundle, total] : totals) {
        if (total <= 0) {
            continue;
        }
        std::optional<double> duration;
        if (foreground) {
            const auto entry = foreground->find(bundle);
            duration = entry != foreground->end() ? entry->second : 0.0;
        }
        consumers.push_back(EnergyConsumer{bundle, total, duration});
    }
    // The map gives ascending identifiers, which a stable sort keeps among equal totals.
    std::stable_sort(consumers.begin(), consumers.end(), [](const EnergyConsumer& a, const EnergyConsumer& b) {
        return a.attributedEnergy > b.attributedEnergy;
    });

    const EnergyWindow covered = shortened ? EnergyWindow(wallClockDate(*firstLog, offset), window.end()) : window;
    return EnergyHistory::available({std::move(consumers), systemEnergy, covered, shortened});
}

/// A level in whole percent, halves away from zero, held to 0...100.
std::optional<std::int64_t> charge(const std::optional<ColumnValue>& level) {
    const std::optional<double> value = level ? number(*level) : std::nullopt;
    if (!value || std::isnan(*value)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::clamp(std::round(*value), 0.0, 100.0));
}

ChargeHistory readLastOnBattery(ReadOnlyDatabase& database) {
    if (const auto problem = mainTableProblem(database, PowerLogTable::battery, batteryColumns())) {
        return ChargeHistory::unavailable(*problem);
    }
    const std::optional<double> lastOnBatteryTime = firstNumber(
        database.rows("SELECT MAX(timestamp) FROM PLBatteryAgent_EventBackward_Battery WHERE ExternalConnected = 0"));
    if (!lastOnBatteryTime) {
        return ChargeHistory::notFound();
    }
    const std::optional<double> lastOnPowerTime =
        firstNumber(database.rows("SELECT MAX(timestamp) FROM PLBatteryAgent_EventBackward_Battery "
                                  "WHERE ExternalConnected != 0 AND timestamp < ?",
                                  {Parameter::real(*lastOnBatteryTime)}));
    const bool beganBeforeTheLog = !lastOnPowerTime.has_value();

    const std::vector<Row> startRows =
        database.rows("SELECT timestamp, Level FROM PLBatteryAgent_EventBackward_Battery "
                      "WHERE ExternalConnected = 0 AND timestamp > ? ORDER BY timestamp LIMIT 1",
                      {Parameter::real(lastOnPowerTime.value_or(-std::numeric_limits<double>::infinity()))});
    if (startRows.empty() || startRows.front().size() < 2) {
        return ChargeHistory::notFound();
    }
    const std::optional<double> startTime = number(startRows.front()[0]);
    if (!startTime) {
        return ChargeHistory::notFound();
    }
    const ColumnValue startLevel = startRows.front()[1];

    const std::optional<double> endTime =
        firstNumber(database.rows("SELECT timestamp FROM PLBatteryAgent_EventBackward_Battery "
                                  "WHERE ExternalConnected != 0 AND timestamp > ? ORDER BY timestamp LIMIT 1",
                                  {Parameter::real(*lastOnBatteryTime)}));
    const std::vector<Row> endRows =
        database.rows("SELECT Level FROM PLBatteryAgent_EventBackward_Battery WHERE timestamp = ? LIMIT 1",
                      {Parameter::real(*lastOnBatteryTime)});
    std::optional<ColumnValue> endLevel;
    if (!endRows.empty() && !endRows.front().empty()) {
        endLevel = endRows.front().front();
    }

    const double offset = timeOffset(database);
    std::optional<Date> end;
    if (endTime) {
        end = wallClockDate(*endTime, offset);
    }
    return ChargeHistory::found(OnBatteryStretch{wallClockDate(*startTime, offset), end, charge(startLevel),
                                                 charge(endLevel), beganBeforeTheLog});
}

const Platform::FileKeeper::FileKeeperServiceType& defaultFileManager() {
    static const Platform::FileKeeper::LinuxFileKeeperService fileManager;
    return fileManager;
}

/// Opens the log with the question's budget, runs `body` on it and turns every failure into `unavailable`. The
/// database is closed before the answer is returned.
template <typename Answer, typename Body> Answer withDatabase(const std::string& path, double timeout, Body body) {
    try {
        ReadOnlyDatabase database(path, Date::now().addingTimeInterval(timeout), defaultFileManager());
        return body(database);
    } catch (const ReadOnlyDatabase::OpenError& error) {
        switch (error.errorCase()) {
        case ReadOnlyDatabase::OpenError::Case::fileMissing:
            return Answer::unavailable(Reason::fileMissing);
        case ReadOnlyDatabase::OpenError::Case::accessDenied:
            return Answer::unavailable(Reason::accessDenied);
        case ReadOnlyDatabase::OpenError::Case::unreadable:
            break;
        }
        return Answer::unavailable(Reason::unreadable);
    } catch (const ReadOnlyDatabase::QueryError& error) {
        return Answer::unavailable(
            error.errorCase() == ReadOnlyDatabase::QueryError::Case::timedOut ? Reason::timedOut : Reason::unreadable);
    } catch (...) {
        return Answer::unavailable(Reason::unreadable);
    }
}

/// Runs `body` as a detached task of the utility class and waits for it to its end, whatever happens to the
/// calling task meanwhile.
template <typename Body> auto onDetachedUtilityTask(Body body) {
    using Platform::Concurrency::ConcurrentExecutor;
    using Platform::Concurrency::QualityOfService;
    return ConcurrentExecutor::shared(QualityOfService::utility)
        .submitDetached(std::move(body))
        .valueIgnoringCancellation();
}

} // namespace

PowerLogEnergyHistoryReader::PowerLogEnergyHistoryReader(std::string path, double timeout, Log log)
    : path_(std::move(path)), timeout_(timeout), log_(std::move(log)) {}

EnergyHistory PowerLogEnergyHistoryReader::history(const EnergyWindow& window) {
    EnergyHistory answer = onDetachedUtilityTask([path = path_, timeout = timeout_, window] {
        return withDatabase<EnergyHistory>(path, timeout,
                                           [&](ReadOnlyDatabase& database) { return readHistory(window, database); });
    });
    if (const auto reason = answer.unavailableReason()) {
        logUnavailable(*reason, "Energy history", loggedReasons_);
    }
    return answer;
}

ChargeHistory PowerLogEnergyHistoryReader::lastOnBattery() {
    ChargeHistory answer = onDetachedUtilityTask(
        [path = path_, timeout = timeout_] { return withDatabase<ChargeHistory>(path, timeout, &readLastOnBattery); });
    if (const auto reason = answer.unavailableReason()) {
        logUnavailable(*reason, "Charge history", loggedChargeReasons_);
    }
    return answer;
}

void PowerLogEnergyHistoryReader::logUnavailable(Reason reason, std::string_view label, std::set<Reason>& loggedSet) {
    bool isNew = false;
    {
        std::lock_guard guard(lock_);
        isNew = loggedSet.insert(reason).second;
    }
    if (isNew && log_) {
        log_(std::string(label) + " is unavailable: " + std::string(Platform::Foundation::rawValue(reason)));
    }
}

} // namespace PowerUseService
