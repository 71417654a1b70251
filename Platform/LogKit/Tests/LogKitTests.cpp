/*
 * Checks the log writers at two levels. The typed LogKitContract tests run the same calls against
 * LogKit over a keeping sink and against RecordingLogKit, through the adapters OnOSLog and
 * OnRecorder, which reduce both outputs to one comparable form. The plain tests cover what belongs
 * to one writer alone: text layout, threads and destruction for LogKit, the kept line and the
 * flush count for the recorder. Lines written asynchronously are read back only after a flush, a
 * later synchronous line or the writer's destruction.
 */
#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/LogKit/LogKit.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Platform::LogKit {
namespace {

// The form both writers are compared in. LogKit's text includes the file tag and context while the
// recorder's is the bare message, so the shared tests pass an empty file and context 0 to make the
// two equal.
struct Written {
    std::string category;
    LogLevel level;
    std::string text;
    friend bool operator==(const Written&, const Written&) = default;
};

/// A system-log sink that keeps copies of its entries and drops types below a minimum.
class KeepingSink final : public OSLog::LogSink {
public:
    explicit KeepingSink(OSLog::LogType minimum) : minimum_(minimum) {}
    // Compares enumerators, so it counts on LogType being ordered from least to most severe.
    bool isEnabled(std::string_view, std::string_view, OSLog::LogType type) const override { return type >= minimum_; }
    void write(const OSLog::LogEntry& entry) override {
        std::lock_guard lock(mutex);
        // Copies the strings, because the text composed in writeNow() is a local that ends soon
        // after this call.
        entries.push_back({std::string(entry.subsystem), std::string(entry.category), entry.type,
                           std::string(entry.message)});
    }
    struct Entry {
        std::string subsystem, category;
        OSLog::LogType type;
        std::string message;
    };
    std::vector<Entry> copy() const {
        std::lock_guard lock(mutex);
        return entries;
    }

private:
    OSLog::LogType minimum_;
    mutable std::mutex mutex;
    std::vector<Entry> entries;
};

// The inverse of LogKit::logType(), so default_ reads back as warning.
LogLevel levelOf(OSLog::LogType type) {
    switch (type) {
    case OSLog::LogType::debug:
        return LogLevel::debug;
    case OSLog::LogType::info:
        return LogLevel::info;
    case OSLog::LogType::default_:
        return LogLevel::warning;
    case OSLog::LogType::error:
        break;
    }
    return LogLevel::error;
}

struct OnOSLog {
    // Declared before writer, whose initialiser uses it.
    std::shared_ptr<KeepingSink> sink;
    std::shared_ptr<LogKit> writer;
    explicit OnOSLog(LogLevel minimum)
        : sink(std::make_shared<KeepingSink>(LogKit::logType(minimum))), writer(std::make_shared<LogKit>("app", sink)) {}
    std::vector<Written> written() const {
        std::vector<Written> out;
        for (const auto& e : sink->copy()) {
            out.push_back({e.category, levelOf(e.type), e.message});
        }
        return out;
    }
};

struct OnRecorder {
    std::shared_ptr<Testing::RecordingLogKit> writer;
    explicit OnRecorder(LogLevel minimum) : writer(std::make_shared<Testing::RecordingLogKit>(minimum)) {}
    std::vector<Written> written() const {
        std::vector<Written> out;
        for (const auto& line : writer->lines()) {
            out.push_back({line.category, line.level, line.message});
        }
        return out;
    }
};

// A type under test needs a constructor from a minimum level, a `writer` member and written().
template <typename T> class LogKitContract : public ::testing::Test {};
using Writers = ::testing::Types<OnOSLog, OnRecorder>;
TYPED_TEST_SUITE(LogKitContract, Writers);

TYPED_TEST(LogKitContract, LevelsNotWrittenNeverBuildTheirMessage) {
    TypeParam target(LogLevel::warning);
    const LogCategory category("gmail.scan", target.writer);
    std::vector<std::string> built;
    // Returns a builder that notes its text when run, so `built` shows which messages were really
    // asked for.
    const auto message = [&](std::string text) {
        return [&built, text] {
            built.push_back(text);
            return text;
        };
    };
    logDebug(category, message("d"), 0, true, "");
    logInfo(category, message("i"), 0, true, "");
    logWarning(category, message("w"), 0, true, "");
    logError(category, message("e"), 0, true, "");
    target.writer->flush();
    EXPECT_EQ(built, (std::vector<std::string>{"w", "e"}));
    EXPECT_EQ(target.written(), (std::vector<Written>{{"gmail.scan", LogLevel::warning, "w"},
                                                      {"gmail.scan", LogLevel::error, "e"}}));
}

TYPED_TEST(LogKitContract, LinesOfOneCategoryKeepTheirOrderAcrossAsynchronousAndSynchronous) {
    TypeParam target(LogLevel::debug);
    const LogCategory scan("gmail.scan", target.writer);
    const LogCategory quota("gmail.quota", target.writer);
    std::vector<Written> expected;
    for (int i = 0; i < 200; ++i) {
        // Multiples of 3 go to quota, 67 of the 200 lines, so the order is checked across two
        // interleaved categories as well.
        const auto& category = i % 3 == 0 ? quota : scan;
        logInfo(category, [i] { return std::to_string(i); }, 0, true, "");
        expected.push_back({category.name(), LogLevel::info, std::to_string(i)});
    }
    // A synchronous line is written by the time the call returns, after everything before it.
    logError(scan, [] { return "last"; }, 0, false, "");
    expected.push_back({"gmail.scan", LogLevel::error, "last"});
    // No flush is needed here: the synchronous call returned only once its line and those queued
    // before it were written.
    EXPECT_EQ(target.written(), expected);
}

TEST(LogKit, TextCarriesTheFileTagAndANonZeroContext) {
    OnOSLog target(LogLevel::debug);
    const LogCategory category("email.cleanup", target.writer);
    logInfo(category, [] { return "🧹 Email cleanup started"; }, 0, true, "InboxSweepModule/MailCleanupTask");
    logDebug(category, [] { return "x"; }, 7, true, "A/B");
    logWarning(category, [] { return "bare"; }, 0, true, "");
    target.writer->flush();
    const auto entries = target.sink->copy();
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].subsystem, "app");
    EXPECT_EQ(entries[0].category, "email.cleanup");
    EXPECT_EQ(entries[0].message, "InboxSweepModule/MailCleanupTask: 🧹 Email cleanup started");
    // File "A/B" and context 7 give the prefix "A/B#7: "; the next entry, with no file and context
    // 0, has no prefix at all.
    EXPECT_EQ(entries[1].message, "A/B#7: x");
    EXPECT_EQ(entries[2].message, "bare");
    EXPECT_EQ(entries[2].type, OSLog::LogType::default_);
}

TEST(LogKit, LinesFromManyThreadsKeepEachThreadsOrderAndAreAllWrittenByFlush) {
    OnOSLog target(LogLevel::debug);
    {
        // A jthread joins on destruction, so by the end of this block each thread has queued its
        // 100 lines and the flush below covers them all.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                const LogCategory category("c" + std::to_string(t), target.writer);
                for (int i = 0; i < 100; ++i) {
                    logDebug(category, [i] { return std::to_string(i); }, 0, true, "");
                }
            });
        }
    }
    target.writer->flush();
    std::vector<int> next(4, 0);
    for (const auto& w : target.written()) {
        // Category "c2" gives index 2; one digit is read, enough for threads 0 to 3.
        const auto t = static_cast<std::size_t>(w.category[1] - '0');
        // next[t] is the number due from thread t; lines of different threads may interleave
        // freely.
        EXPECT_EQ(w.text, std::to_string(next[t]++));
    }
    EXPECT_EQ(next, (std::vector<int>{100, 100, 100, 100}));
}

TEST(LogKit, DestructionWritesWhatIsQueued) {
    auto sink = std::make_shared<KeepingSink>(OSLog::LogType::debug);
    {
        auto writer = std::make_shared<LogKit>("app", sink);
        // The category shares ownership of the writer, so LogKit's destructor runs only when both
        // have left this block.
        const LogCategory category("NotificationCenter", writer);
        for (int i = 0; i < 50; ++i) {
            logInfo(category, [] { return "line"; }, 0, true, "");
        }
    }
    EXPECT_EQ(sink->copy().size(), 50U);
}

TEST(RecordingLogKit, KeepsTheWholeLineAndCountsFlushes) {
    auto fake = std::make_shared<Testing::RecordingLogKit>();
    const LogCategory category("gmail.auth", fake);
    logError(category, [] { return "denied"; }, 3, false, "Auth/Broker");
    fake->flush();
    EXPECT_EQ(fake->lines(), (std::vector<LogLine>{{LogLevel::error, "gmail.auth", "denied", 3, false, "Auth/Broker"}}));
    EXPECT_EQ(fake->flushes(), 1);
}

} // namespace
} // namespace Platform::LogKit
