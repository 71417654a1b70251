/*
 * Checks the numeric and JSON forms of log levels, then how a destination writes to the system
 * log, using a sink that keeps entries in memory. The sink can report chosen types as disabled and
 * can call back into the test during a write, which is how logging from inside a write is tried.
 * The last tests compare platform loggers by pointer to show that copies share a cache while
 * separately built destinations do not.
 */
#include <RuvoLoggingCore/LogLevel.hpp>
#include <RuvoLoggingCore/OSLogDestination.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONEncoder.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace RuvoLoggingCore {
namespace {

using Platform::OSLog::LogEntry;
using Platform::OSLog::LogType;

struct RecordingSink final : Platform::OSLog::LogSink {
    struct Written {
        std::string subsystem;
        std::string category;
        LogType type;
        std::string message;
        bool operator==(const Written&) const = default;
    };
    std::vector<LogType> disabled;
    std::function<void(const LogEntry&)> whileWriting;
    std::mutex lock;
    // Tests read this without taking `lock`, so they do it only once no thread is writing any
    // more.
    std::vector<Written> written;

    bool isEnabled(std::string_view, std::string_view, LogType type) const override {
        return std::find(disabled.begin(), disabled.end(), type) == disabled.end();
    }
    void write(const LogEntry& entry) override {
        {
            std::lock_guard guard(lock);
            written.push_back(
                {std::string(entry.subsystem), std::string(entry.category), entry.type, std::string(entry.message)});
        }
        // Runs after `lock` is released, because the callback may log again and re-enter `write`,
        // which would block on a mutex still held by this thread.
        if (whileWriting) {
            whileWriting(entry);
        }
    }
};

TEST(LogLevelTests, RawValuesOrderAndConstruction) {
    const LogLevel ordered[] = {LogLevel::verbose, LogLevel::info, LogLevel::valuableInfo, LogLevel::warning,
                                LogLevel::error};
    for (int raw = 0; raw < 5; ++raw) {
        EXPECT_EQ(rawValue(ordered[raw]), raw);
        EXPECT_EQ(logLevel(raw), ordered[raw]);
        if (raw > 0) {
            EXPECT_LT(ordered[raw - 1], ordered[raw]);
        }
    }
    // -1 and 5 lie just outside the valid range of 0 to 4.
    for (int raw : {-1, 5, 100}) {
        EXPECT_EQ(logLevel(raw), std::nullopt) << raw;
    }
}

TEST(LogLevelTests, JSONFormIsTheRawValue) {
    const Platform::Foundation::JSONEncoder encoder;
    const Platform::Foundation::JSONDecoder decoder;
    EXPECT_EQ(encoder.encode(std::vector<LogLevel>{LogLevel::verbose, LogLevel::warning, LogLevel::error}), "[0,3,4]");
    EXPECT_EQ(decoder.decode<LogLevel>("2"), LogLevel::valuableInfo);
    // Numbers outside the range and level names are both refused with an error; neither falls back
    // to some level.
    for (const char* text : {"5", "-1", "\"info\""}) {
        EXPECT_THROW(static_cast<void>(decoder.decode<LogLevel>(text)), Platform::Foundation::DecodingError) << text;
    }
}

TEST(OSLogDestinationTests, WritesEveryLevelWithItsTypeUnderTheSystemAsCategory) {
    auto sink = std::make_shared<RecordingSink>();
    // The minimum is `error`, yet all five levels are expected in the sink, since the destination
    // itself does not filter by it.
    OSLogDestination destination("com.example.Sub", LogLevel::error, sink);
    EXPECT_EQ(destination.identifier(), "oslog");
    EXPECT_EQ(destination.minimumLogLevel(), LogLevel::error);

    struct Case {
        LogLevel level;
        LogType type;
    };
    const Case cases[] = {
        {LogLevel::verbose, LogType::debug},         {LogLevel::info, LogType::info},
        {LogLevel::valuableInfo, LogType::default_}, {LogLevel::warning, LogType::default_},
        {LogLevel::error, LogType::error},
    };
    std::vector<RecordingSink::Written> expected;
    for (const auto& c : cases) {
        // The format specifier has to arrive unchanged, which shows that the message is passed on
        // as text and not read as a format string.
        const std::string message = "line " + std::to_string(rawValue(c.level)) + " %{public}s";
        destination.log("Proc.Chat", c.level, message);
        expected.push_back({"com.example.Sub", "Proc.Chat", c.type, message});
    }
    EXPECT_EQ(sink->written, expected);
}

TEST(OSLogDestinationTests, ADisabledTypeWritesNothing) {
    auto sink = std::make_shared<RecordingSink>();
    // Types are disabled, not levels: `warning` is dropped because it maps to `default_`, while
    // `info` has a type of its own and passes.
    sink->disabled = {LogType::debug, LogType::default_};
    OSLogDestination destination("sub", LogLevel::verbose, sink);
    destination.log("A", LogLevel::verbose, "dropped");
    destination.log("A", LogLevel::warning, "dropped");
    destination.log("A", LogLevel::info, "kept");
    EXPECT_EQ(sink->written, (std::vector<RecordingSink::Written>{{"sub", "A", LogType::info, "kept"}}));
}

TEST(OSLogDestinationTests, TheCacheIsFreeWhileAnEntryIsWritten) {
    // Deadlocks if the cache's lock were held while the sink writes.
    auto sink = std::make_shared<RecordingSink>();
    OSLogDestination destination("sub", LogLevel::verbose, sink);
    // The nested line uses a category not seen before, so it has to insert into the cache during
    // the outer write. Testing for "A" ends the recursion, as the write for "B" logs nothing
    // further.
    sink->whileWriting = [&](const LogEntry& entry) {
        if (entry.category == "A") {
            destination.log("B", LogLevel::error, "from inside");
        }
    };
    destination.log("A", LogLevel::info, "outer");
    EXPECT_EQ(sink->written, (std::vector<RecordingSink::Written>{{"sub", "A", LogType::info, "outer"},
                                                                  {"sub", "B", LogType::error, "from inside"}}));
}

TEST(OSLogDestinationTests, CopiesShareOnePlatformLoggerPerCategory) {
    auto sink = std::make_shared<RecordingSink>();
    const OSLogDestination destination("sub", LogLevel::info, sink);
    const OSLogDestination copy = destination;

    const auto first = destination.osLogger("Chat");
    EXPECT_EQ(first->subsystem(), "sub");
    EXPECT_EQ(first->category(), "Chat");
    EXPECT_EQ(copy.osLogger("Chat"), first);
    EXPECT_EQ(destination.osLogger("Chat"), first);
    EXPECT_NE(copy.osLogger("Other"), first);

    // Built from equal arguments but not copied, so it has its own cache and makes its own logger
    // for "Chat".
    const OSLogDestination separate("sub", LogLevel::info, sink);
    EXPECT_NE(separate.osLogger("Chat"), first);
}

TEST(OSLogDestinationTests, CopiesOnSeveralThreadsMakeEachCategoryOnce) {
    auto sink = std::make_shared<RecordingSink>();
    const OSLogDestination destination("sub", LogLevel::verbose, sink);
    constexpr int threads = 4;
    constexpr int categories = 50;
    // One slot per thread and category, at `t * categories + c`: thread 2 and category 7 use slot
    // 107. No two threads share a slot, so the vector needs no lock.
    std::vector<std::shared_ptr<const Platform::OSLog::Logger>> seen(threads * categories);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // Each thread works on its own copy, so only the shared cache links them. `mutable` is
        // needed because `log` is not const.
        workers.emplace_back([&, t, copy = destination]() mutable {
            for (int c = 0; c < categories; ++c) {
                const std::string category = "C" + std::to_string(c);
                copy.log(category, LogLevel::info, "x");
                seen[t * categories + c] = copy.osLogger(category);
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    for (int c = 0; c < categories; ++c) {
        for (int t = 1; t < threads; ++t) {
            // `seen[c]` is thread 0's slot for the category, and the other three threads must have
            // got the same pointer.
            EXPECT_EQ(seen[t * categories + c], seen[c]) << c;
        }
    }
    // 4 threads times 50 categories gives 200 entries; `log` writes one each time, while
    // `osLogger` writes none.
    EXPECT_EQ(sink->written.size(), static_cast<std::size_t>(threads * categories));
}

} // namespace
} // namespace RuvoLoggingCore
