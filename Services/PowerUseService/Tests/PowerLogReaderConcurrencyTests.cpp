#include <PowerUseService/History/PowerLogEnergyHistoryReader.hpp>

#include "PowerLogFixture.hpp"

#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <mutex>
#include <string>
#include <vector>

namespace PowerUseService {
namespace {

using Platform::Concurrency::Task;
using Platform::Foundation::Date;
using Testing::PowerLogFixture;
using Testing::Reason;

// Both main tables are views that count without end, so only the time budget ends a question.
const char* const endlessLog = "CREATE VIEW PLCoalitionAgent_EventInterval_CoalitionInterval AS "
                               "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                               "SELECT x AS timestamp, 'com.a' AS BundleId, 1 AS energy FROM n;"
                               "CREATE VIEW PLBatteryAgent_EventBackward_Battery AS "
                               "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                               "SELECT x AS timestamp, 50 AS Level, 0 AS ExternalConnected FROM n;";

const EnergyWindow anyWindow(Date::fromTimeIntervalSince1970(0), Date::fromTimeIntervalSince1970(3600));

class Lines {
public:
    PowerLogEnergyHistoryReader::Log function() {
        return [this](const std::string& line) {
            std::lock_guard guard(mutex_);
            lines_.push_back(line);
        };
    }
    std::vector<std::string> sorted() {
        std::lock_guard guard(mutex_);
        std::vector<std::string> copy = lines_;
        std::sort(copy.begin(), copy.end());
        return copy;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_; // guarded by mutex_
};

TEST(PowerLogReaderConcurrencyTests, AQuestionPastItsBudgetTimesOutAndEachQuestionReportsIt) {
    const PowerLogFixture fixture(endlessLog);
    Lines lines;
    PowerLogEnergyHistoryReader reader(fixture.path(), 0.2, lines.function());
    EXPECT_EQ(reader.history(anyWindow), EnergyHistory::unavailable(Reason::timedOut));
    EXPECT_EQ(reader.history(anyWindow), EnergyHistory::unavailable(Reason::timedOut));
    EXPECT_EQ(reader.lastOnBattery(), ChargeHistory::unavailable(Reason::timedOut));
    EXPECT_EQ(lines.sorted(), (std::vector<std::string>{"Charge history is unavailable: timed_out",
                                                        "Energy history is unavailable: timed_out"}));
}

TEST(PowerLogReaderConcurrencyTests, ACancelledCallerStillWaitsForTheWholeAnswer) {
    const PowerLogFixture fixture(endlessLog);
    Lines lines;
    PowerLogEnergyHistoryReader reader(fixture.path(), 0.2, lines.function());
    Task energy([&] { return reader.history(anyWindow); });
    Task charge([&] { return reader.lastOnBattery(); });
    energy.cancel();
    charge.cancel();
    EXPECT_EQ(energy.value(), EnergyHistory::unavailable(Reason::timedOut));
    EXPECT_EQ(charge.value(), ChargeHistory::unavailable(Reason::timedOut));
}

TEST(PowerLogReaderConcurrencyTests, FiftyQuestionsAtOnceReportEachReasonOnce) {
    const PowerLogFixture fixture("CREATE TABLE unrelated (x)");
    Lines lines;
    PowerLogEnergyHistoryReader reader(fixture.path(), PowerLogEnergyHistoryReader::defaultTimeout, lines.function());
    constexpr int questions = 50;
    std::latch start(questions);
    std::vector<Task<bool>> tasks;
    for (int index = 0; index < questions; ++index) {
        tasks.emplace_back([&, index] {
            start.arrive_and_wait();
            if (index % 2 == 0) {
                return reader.history(anyWindow) == EnergyHistory::unavailable(Reason::tableMissing);
            }
            return reader.lastOnBattery() == ChargeHistory::unavailable(Reason::tableMissing);
        });
    }
    for (const auto& task : tasks) {
        EXPECT_TRUE(task.value());
    }
    EXPECT_EQ(lines.sorted(), (std::vector<std::string>{"Charge history is unavailable: table_missing",
                                                        "Energy history is unavailable: table_missing"}));
}

} // namespace
} // namespace PowerUseService
