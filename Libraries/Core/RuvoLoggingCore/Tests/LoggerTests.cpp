/*
 * Checks how loggers choose destinations, filter by level, and prefix lines with the current turn.
 * Most tests build destinations through the fixture; these append to one shared journal, which the
 * test then compares with the lines it expects, order included. The process-wide destination list
 * outlives a single test, so the fixture empties it around each one. The test for lines logged at
 * exit runs its body in a separate process and therefore reports through standard error instead of
 * the journal.
 */
#include <RuvoLoggingCore/LogContext.hpp>
#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/TaskGroup.hpp>
#include <Platform/Core/Error.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace RuvoLoggingCore {
namespace {

// One line as a destination took it. The defaulted comparison lets a test compare whole lists with
// `EXPECT_EQ`.
struct Received {
    std::string destination;
    std::string system;
    LogLevel level;
    std::string message;
    bool operator==(const Received&) const = default;
};

/// Every destination of a test writes here, so the order across destinations shows.
class Journal {
public:
    void add(Received line) {
        std::lock_guard guard(lock_);
        lines_.push_back(std::move(line));
    }
    // Returns a copy made under the lock, so callers can walk the lines while other threads keep
    // adding.
    std::vector<Received> lines() {
        std::lock_guard guard(lock_);
        return lines_;
    }
    std::vector<std::string> destinations() {
        std::vector<std::string> names;
        for (const auto& line : lines()) {
            names.push_back(line.destination);
        }
        return names;
    }

private:
    std::mutex lock_;
    std::vector<Received> lines_;
};

// Records its lines in the journal under `name_`, then runs `afterLine_`, which lets a test act in
// the middle of a logger's walk over its destinations.
class RecordingDestination final : public LoggerDestination {
public:
    RecordingDestination(std::string name, LogLevel minimum, Journal& journal, std::function<void()> afterLine)
        : name_(std::move(name)), minimum_(minimum), journal_(journal), afterLine_(std::move(afterLine)) {}

    // The same for each instance on purpose: if loggers dropped destinations with equal
    // identifiers, expected lines would go missing.
    std::string identifier() const override { return "same-for-all"; }
    LogLevel minimumLogLevel() const override { return minimum_; }
    void log(std::string_view system, LogLevel level, std::string_view message) override {
        journal_.add({name_, std::string(system), level, std::string(message)});
        // Called after `add` has released the journal's lock, so the callback may itself log. The
        // check is needed because calling an empty `std::function` throws.
        if (afterLine_) {
            afterLine_();
        }
    }

private:
    std::string name_;
    LogLevel minimum_;
    // Not owned: the journal has to outlive each destination that may still receive a line.
    Journal& journal_;
    std::function<void()> afterLine_;
};

class LoggerTests : public ::testing::Test {
protected:
    void SetUp() override { Logger::bootstrap({}); }
    // Makes the process-wide list let go of destinations that refer to this fixture's `journal`,
    // which is destroyed after this runs.
    void TearDown() override { Logger::bootstrap({}); }

    std::shared_ptr<LoggerDestination> destination(std::string name, LogLevel minimum = LogLevel::verbose,
                                                   std::function<void()> afterLine = nullptr) {
        return std::make_shared<RecordingDestination>(std::move(name), minimum, journal, std::move(afterLine));
    }

    Journal journal;
};

// `shared` is in both the own list and the process-wide list, so the line "after" reaches it
// twice. `first` receives nothing because the second `bootstrap` replaces its list before any line
// is logged.
TEST_F(LoggerTests, OwnDestinationsComeBeforeTheProcessWideOnesAndNothingIsDeduplicated) {
    const auto own = destination("own");
    const auto shared = destination("shared");
    const auto first = destination("first");
    const auto second = destination("second");
    const Logger logger("Sys", {own, shared});

    // `SetUp` left the process-wide list empty, so this line reaches the two own destinations
    // only.
    logger.log(LogLevel::info, "before bootstrap");
    Logger::bootstrap({first});
    Logger::bootstrap({second, shared});
    logger.log(LogLevel::info, "after");
    Logger::root().log(LogLevel::info, "from root");

    const auto process = Logger::root().system();
    EXPECT_EQ(journal.lines(), (std::vector<Received>{
                                   {"own", "Sys", LogLevel::info, "before bootstrap"},
                                   {"shared", "Sys", LogLevel::info, "before bootstrap"},
                                   {"own", "Sys", LogLevel::info, "after"},
                                   {"shared", "Sys", LogLevel::info, "after"},
                                   {"second", "Sys", LogLevel::info, "after"},
                                   {"shared", "Sys", LogLevel::info, "after"},
                                   {"second", process, LogLevel::info, "from root"},
                                   {"shared", process, LogLevel::info, "from root"},
                               }));
}

TEST_F(LoggerTests, ALineKeepsItsSnapshotWhenADestinationReplacesTheProcessWideList) {
    // Deadlocks if the list's lock were held while a destination runs.
    const auto later = destination("later");
    // The list passed here holds the only references to its two destinations, and the first one
    // replaces that list while it is still running. The line in progress therefore needs a
    // snapshot that keeps both alive: "second" still gets the first line, and "later" gets only
    // the next one.
    Logger::bootstrap(
        {destination("replacing", LogLevel::verbose, [&] { Logger::bootstrap({later}); }), destination("second")});
    Logger::root().log(LogLevel::info, "first line");
    Logger::root().log(LogLevel::info, "next line");
    std::vector<std::string> received;
    for (const auto& line : journal.lines()) {
        received.push_back(line.destination + ": " + line.message);
    }
    EXPECT_EQ(received, (std::vector<std::string>{"replacing: first line", "second: first line", "later: next line"}));
}

TEST_F(LoggerTests, RootIsNamedAfterTheProcess) {
    // Holds only while the test executable carries this name, since the root logger is named after
    // the process.
    EXPECT_EQ(Logger::root().system(), "RuvoLoggingCoreTests");
}

TEST_F(LoggerTests, SubLoggersNestNamesAndChooseTheirDestinations) {
    Logger::bootstrap({destination("global")});
    const Logger parent("Root", {destination("parent")});
    // Has "iso" as its own destination and leaves out the process-wide ones; the case built from
    // it below checks that this choice is passed on.
    const Logger isolatedParent = parent.subLogger("Iso", {destination("iso")}, false);
    struct Case {
        std::string label;
        Logger logger;
        std::string system;
        std::vector<std::string> destinations;
    };
    // Inheriting copies the parent's choice about the process-wide list: the child of
    // `isolatedParent` gets "iso" and "deep" but not "global". An empty name still adds the dot,
    // so "Root" becomes "Root.".
    const Case cases[] = {
        {"inheriting",
         parent.subLogger("Chat", {destination("child")}, true),
         "Root.Chat",
         {"parent", "child", "global"}},
        {"not inheriting", parent.subLogger("Chat", {destination("child")}, false), "Root.Chat", {"child"}},
        {"not inheriting, no destinations", parent.subLogger("Chat", {}, false), "Root.Chat", {}},
        {"inheriting from a parent that does not",
         isolatedParent.subLogger("Deep", {destination("deep")}, true),
         "Root.Iso.Deep",
         {"iso", "deep"}},
        {"nested", parent.subLogger("A", {}, true).subLogger("B", {}, true), "Root.A.B", {"parent", "global"}},
        {"empty name", parent.subLogger("", {}, true), "Root.", {"parent", "global"}},
    };
    for (const auto& c : cases) {
        // The journal keeps growing across the cases, so the count taken here marks where this
        // case's lines start.
        const auto before = journal.lines().size();
        c.logger.log(LogLevel::warning, "x");
        const auto lines = journal.lines();
        std::vector<std::string> names;
        for (auto i = before; i < lines.size(); ++i) {
            names.push_back(lines[i].destination);
            EXPECT_EQ(lines[i].system, c.system) << c.label;
        }
        // Checked on the logger as well, because a case without destinations produces no line on
        // which to check the name.
        EXPECT_EQ(c.logger.system(), c.system) << c.label;
        EXPECT_EQ(names, c.destinations) << c.label;
    }
}

TEST_F(LoggerTests, EachDestinationFiltersByItsOwnMinimum) {
    // The minimum is inclusive: level 3 reaches "warning" while level 2 does not. Five lines for
    // "verbose" and two for "warning" make the seven expected entries, and within one level the
    // order is that of this list.
    const Logger logger("Sys", {destination("warning", LogLevel::warning), destination("verbose")});
    for (auto level : {LogLevel::verbose, LogLevel::info, LogLevel::valuableInfo, LogLevel::warning, LogLevel::error}) {
        logger.log(level, std::to_string(rawValue(level)));
    }
    std::vector<std::string> received;
    for (const auto& line : journal.lines()) {
        received.push_back(line.destination + ":" + line.message);
    }
    EXPECT_EQ(received, (std::vector<std::string>{"verbose:0", "verbose:1", "verbose:2", "warning:3", "verbose:3",
                                                  "warning:4", "verbose:4"}));
}

// Guards the early rejection of lines that no destination takes. The threshold has to follow the
// process-wide list as it changes, for loggers that already exist, and has to be worked out anew
// for a sub-logger's own destinations.
TEST_F(LoggerTests, TheLowestLevelTakenFollowsBootstrapAndSubLoggers) {
    const Logger logger("Sys", {destination("own", LogLevel::error)});
    const Logger isolated = logger.subLogger("Iso", {}, false);
    // Does not inherit the "own" destination, so that one's `error` minimum must not hold back the
    // verbose lines "wide" takes.
    const Logger widened = logger.subLogger("Wide", {destination("wide")}, false);
    // Logs one line and returns the names of the destinations that got it, each followed by ";".
    // An empty result means the line went nowhere.
    const auto lineAt = [&](const Logger& from, LogLevel level) {
        const auto before = journal.lines().size();
        from.log(level, "x");
        std::string received;
        for (std::size_t i = before; i < journal.lines().size(); ++i) {
            received += journal.lines()[i].destination + ";";
        }
        return received;
    };
    EXPECT_EQ(lineAt(logger, LogLevel::info), "");
    Logger::bootstrap({destination("global", LogLevel::info)});
    // The same logger dropped this level two statements earlier; only the process-wide list has
    // changed since.
    EXPECT_EQ(lineAt(logger, LogLevel::info), "global;");
    // Below both minimums, `error` for "own" and `info` for "global".
    EXPECT_EQ(lineAt(logger, LogLevel::verbose), "");
    EXPECT_EQ(lineAt(isolated, LogLevel::info), "");
    EXPECT_EQ(lineAt(widened, LogLevel::verbose), "wide;");
    EXPECT_EQ(lineAt(logger, LogLevel::error), "own;global;");
    Logger::bootstrap({});
    // With the list emptied, the lowest level taken is back to the `error` of "own".
    EXPECT_EQ(lineAt(logger, LogLevel::info), "");
}

struct DescribedError : Platform::Core::Error {
    std::string description() const override { return "disk full"; }
};

TEST_F(LoggerTests, TurnPrefixAndErrorTexts) {
    const Logger logger("Sys", {destination("d")});
    using Turn = std::optional<std::string>;
    // Without a turn the body runs with no binding at all, which differs from binding
    // `std::nullopt`; the next test covers that.
    const auto inTurn = [](Turn turn, auto body) {
        if (turn) {
            LogContext::turnLocal().withValue(turn, body);
        } else {
            body();
        }
    };
    struct Case {
        Turn turn;
        std::function<void()> log;
        std::string expected;
    };
    const auto error = std::make_exception_ptr(DescribedError{});
    // An empty turn id still counts as a turn and gives "[turn ] ". The thrown `int` in the last
    // case is not a `std::exception`, so it has no text to offer and the fallback "unknown error"
    // is expected.
    const Case cases[] = {
        {"42", [&] { logger.log(LogLevel::info, "done"); }, "[turn 42] done"},
        {"", [&] { logger.log(LogLevel::info, "done"); }, "[turn ] done"},
        {std::nullopt, [&] { logger.log(LogLevel::info, "done"); }, "done"},
        {"7", [&] { logger.log(error, "msg"); }, "[turn 7] msg: disk full"},
        {"7", [&] { logger.log(error, std::nullopt); }, "[turn 7] disk full"},
        {std::nullopt, [&] { logger.log(std::runtime_error("bad input"), "parse"); }, "parse: bad input"},
        {std::nullopt, [&] { logger.log(DescribedError{}, std::nullopt); }, "disk full"},
        {std::nullopt, [&] { logger.log(std::make_exception_ptr(42), std::nullopt); }, "unknown error"},
    };
    for (const auto& c : cases) {
        inTurn(c.turn, c.log);
    }
    std::vector<std::string> received;
    for (const auto& line : journal.lines()) {
        received.push_back(line.message);
    }
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        expected.push_back(c.expected);
    }
    EXPECT_EQ(received, expected);
    EXPECT_EQ(journal.lines()[3].level, LogLevel::error);
}

// Tasks and group children take over the turn bound where they are started, while detached tasks
// and plain threads start without one. Each is waited for before the next begins, which fixes the
// order of lines in the journal and keeps the captured references valid.
TEST_F(LoggerTests, TasksStartedInsideATurnCarryItsPrefixExceptDetachedOnes) {
    using Platform::Concurrency::Task;
    const Logger logger("Sys", {destination("d")});
    LogContext::turnLocal().withValue("9", [&] {
        Task<>::child([&] { logger.log(LogLevel::info, "child"); }).value();
        Task<>([&] { Task<>::child([&] { logger.log(LogLevel::info, "grandchild"); }).value(); }).value();
        Task<>([&] { logger.log(LogLevel::info, "unstructured"); }).value();
        Platform::Concurrency::withTaskGroup<void>([&](Platform::Concurrency::TaskGroup<void>& group) {
            group.addTask([&] { logger.log(LogLevel::info, "group child"); });
            group.waitForAll();
        });
        Task<>::detached([&] { logger.log(LogLevel::info, "detached"); }).value();
        // The child takes its turn from the detached task that starts it, not from the enclosing
        // `withValue`, so it has none either.
        Task<>::detached([&] {
            Task<>::child([&] { logger.log(LogLevel::info, "detached's child"); }).value();
        }).value();
        std::thread([&] { logger.log(LogLevel::info, "plain thread"); }).join();
        // The inner binding hides "9" only while its body runs; the checks after these two calls
        // see "9" again.
        LogContext::turnLocal().withValue("10", [&] { logger.log(LogLevel::info, "rebound"); });
        // Binding `std::nullopt` hides the outer turn, so the line has no prefix at all rather
        // than an empty one.
        LogContext::turnLocal().withValue(std::nullopt, [&] {
            EXPECT_EQ(LogContext::turn(), std::nullopt);
            logger.log(LogLevel::info, "unbound");
        });
        EXPECT_EQ(LogContext::turn(), "9");
        logger.log(LogLevel::info, "after rebinding");
    });
    EXPECT_EQ(LogContext::turn(), std::nullopt);
    logger.log(LogLevel::info, "outside");

    std::vector<std::string> received;
    for (const auto& line : journal.lines()) {
        received.push_back(line.message);
    }
    EXPECT_EQ(received,
              (std::vector<std::string>{"[turn 9] child", "[turn 9] grandchild", "[turn 9] unstructured",
                                        "[turn 9] group child", "detached", "detached's child", "plain thread",
                                        "[turn 10] rebound", "unbound", "[turn 9] after rebinding", "outside"}));
}

// Exercises swapping the list while four threads read it. The number of lines is not checked,
// because it depends on timing and lines logged before the first `bootstrap` reach no destination.
TEST_F(LoggerTests, BootstrapWhileOtherThreadsLog) {
    const auto a = destination("a");
    const auto b = destination("b");
    std::atomic<bool> stop = false;
    std::vector<std::thread> loggers;
    for (int i = 0; i < 4; ++i) {
        loggers.emplace_back([&] {
            const Logger logger("Sys", {});
            while (!stop) {
                logger.log(LogLevel::info, "line");
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        // Even rounds install `a` and odd rounds `b`, so each list holds one destination and a
        // line can come from no other.
        Logger::bootstrap({i % 2 == 0 ? a : b});
    }
    stop = true;
    for (auto& thread : loggers) {
        // The threads use `stop` and the journal by reference, and destroying a `std::thread` that
        // is still joinable ends the process, so all must be joined first.
        thread.join();
    }
    for (const auto& line : journal.lines()) {
        EXPECT_TRUE(line.destination == "a" || line.destination == "b");
        EXPECT_EQ(line.message, "line");
    }
}

// Writes straight to the file descriptor, without a stream buffer that would need flushing, so it
// can still be used while the process exits. The newline goes out in the same `write` call as the
// text.
class StandardErrorDestination final : public LoggerDestination {
public:
    std::string identifier() const override { return "stderr"; }
    LogLevel minimumLogLevel() const override { return LogLevel::verbose; }
    void log(std::string_view, LogLevel, std::string_view message) override {
        const std::string line = std::string(message) + "\n";
        static_cast<void>(::write(STDERR_FILENO, line.data(), line.size()));
    }
};

TEST(LoggerDeathTests, LinesLoggedAtExitStillReachTheProcessWideDestinations) {
    // The threadsafe style runs the body in a fresh process, where the logger's process-wide objects are made only
    // after the handler is registered, so the handler runs after their destructors would have.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // `std::atexit` takes a plain function pointer, so the handler captures nothing and finds its
    // destination through `root()`. `std::exit` is what runs the handler, and the pattern is
    // matched against the child process's standard error.
    EXPECT_EXIT(
        {
            std::atexit([] { Logger::root().subLogger("Exit", {}, true).log(LogLevel::error, "logged at exit"); });
            LogContext::turnLocal().withValue("1", [] {
                // The process-wide list gets the only reference to this destination, so the line
                // logged at exit arrives only if the list and the destination both still exist.
                Logger::bootstrap({std::make_shared<StandardErrorDestination>()});
                Logger::root().log(LogLevel::info, "running");
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "\\[turn 1\\] running\n(.|\n)*logged at exit");
}

} // namespace
} // namespace RuvoLoggingCore
