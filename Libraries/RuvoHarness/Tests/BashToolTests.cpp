/*
 * Runs real shell commands through the bash tool and checks outcome text, child environment,
 * confirmation, time limits, cancellation and progress lines. Shell bundles a work folder, the
 * context parts, an invented environment and the tool, and its run method marks a command as
 * needing no escalation. Time limits follow a manual clock: a test starts the command in a task,
 * waits until the watchdog sleeps, then advances the clock. The end of a process is watched in
 * real time through /proc instead. Progress messages tell a test how far a running command has
 * got.
 */
#include "ToolTestSupport.hpp"

#include <RuvoHarness/Tools/BashTool.hpp>
#include <RuvoHarness/Tools/ToolArgumentError.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <condition_variable>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

namespace RuvoHarness {
namespace {

using namespace Testing;
using Platform::Concurrency::Clock;
using Platform::Concurrency::Duration;
using Testing::Kind;

/// A manual clock that also counts the sleeps begun on it and remembers their lengths, so a test knows when the
/// watchdog waits and for how long.
class WatchedClock final : public Clock {
public:
    [[nodiscard]] Instant now() const override { return manual_.now(); }
    void advance(Duration span) { manual_.advance(span); }
    // The count covers the clock's whole life, not the time since this call, so it returns at once
    // if enough sleeps have already begun. A test that wants the next sleep adds to an earlier
    // count.
    void waitForSleeps(std::size_t count) const {
        std::unique_lock lock(lock_);
        changed_.wait(lock, [&] { return lengths_.size() >= count; });
    }
    [[nodiscard]] std::vector<Duration> lengths() const {
        std::lock_guard guard(lock_);
        return lengths_;
    }

private:
    // Records the length before blocking, so a waiting test may advance the clock before
    // sleepUntil is entered. That advance is not lost, because the deadline is an absolute time.
    // The lock is released first; holding it while asleep would block lengths and waitForSleeps.
    void waitUntil(Instant deadline, std::optional<Duration> tolerance) const override {
        {
            std::lock_guard guard(lock_);
            lengths_.push_back(deadline - manual_.now());
        }
        changed_.notify_all();
        manual_.sleepUntil(deadline, tolerance);
    }

    Platform::Concurrency::ManualClock manual_;
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    mutable std::vector<Duration> lengths_; // guarded by lock_
};

/// Collects progress messages and lets a test wait for one.
class ProgressLog {
public:
    // The callback keeps a plain pointer to this log, so the log must outlive any command that
    // reports to it.
    std::shared_ptr<ToolProgressReporter> reporter() {
        return std::make_shared<ToolProgressReporter>([this](const ToolExecutionProgress& progress) {
            std::lock_guard guard(lock_);
            messages_.push_back(progress.message.value_or(""));
            changed_.notify_all();
        });
    }
    /// Waits for a message that begins with `prefix` and returns it.
    std::string waitFor(const std::string& prefix) {
        // The predicate searches all stored messages, so one that arrived before the wait began is
        // found too. There is no time limit: a message that does not come leaves the test hanging.
        std::unique_lock lock(lock_);
        std::string found;
        changed_.wait(lock, [&] {
            for (const auto& message : messages_) {
                if (message.starts_with(prefix)) {
                    found = message;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    std::vector<std::string> messages() {
        std::lock_guard guard(lock_);
        return messages_;
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> messages_; // guarded by lock_
};

// The tool's environment lookup points back into this object, so a Shell has to stay where it was
// built. The clock must remain declared before the tool, whose initializer uses it.
struct Shell {
    WorkFolder folder;
    ContextParts parts;
    std::shared_ptr<WatchedClock> clock = std::make_shared<WatchedClock>();
    std::map<std::string, std::string> environment{{"SSH_AUTH_SOCK", "/tmp/agent.sock"}, {"HOME", "/root"}};
    BashTool tool;

    explicit Shell(BashTool::Settings settings = {}) : tool(withEnvironment(std::move(settings)), clock) {
        parts.cwd = folder.path();
    }

    BashTool::Settings withEnvironment(BashTool::Settings settings) {
        // Lookups go to the map instead of the real process environment, so results do not depend
        // on the machine running the tests.
        settings.environment = [this](const char* name) -> std::optional<std::string> {
            const auto found = environment.find(name);
            return found == environment.end() ? std::nullopt : std::optional(found->second);
        };
        return settings;
    }

    ToolOutcome run(const std::string& command, JSONValue::Object extra = {}) const {
        extra.emplace("command", command);
        // An explicit false is what lets the command run without asking the user; leaving the key
        // out would lead to a confirmation.
        extra.emplace("required_escalation", false);
        return tool.execute(extra, parts.context());
    }
};

bool isAlive(pid_t pid) {
    // An unreadable file means the process is gone. The line looks like "12 (sh) S 1", and the
    // last ')' is the one to find because a command name may contain parentheses itself.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return false;
    }
    // The state follows the parenthesised command name; a zombie has ended.
    const char state = line.at(line.rfind(')') + 2);
    return state != 'Z' && state != 'X';
}

/// True when `pid` ends within a minute: a group member that was sent SIGKILL may still be scheduled for a moment (a
/// long one on a loaded machine), and nobody here can wait for a process that is not our child.
bool endsSoon(pid_t pid) {
    // Real time on purpose: the kernel ends processes regardless of the manual clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!isAlive(pid)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look, for a process that ended during the final sleep.
    return !isAlive(pid);
}

TEST(BashToolTests, OutputAndStatusBecomeTheOutcome) {
    const Shell shell;
    struct Case {
        std::string command;
        std::optional<ToolResultFailure> failure;
        std::string text;
    };
    // Standard output comes before standard error. A failure's message is the output if there is
    // any, otherwise the status, and a shell killed by a signal shows the signal's number, here 9.
    // Byte 0xFF is not valid UTF-8 and becomes the replacement character, EF BF BD. Its literal is
    // split because the following b would be read as another hex digit. The read command gets an
    // empty line, since no input is waiting for it.
    const Case cases[] = {
        {"echo ab", std::nullopt, "ab\n"},
        {"printf out; echo err >&2", std::nullopt, "out\nerr\n"},
        {"echo out; echo err >&2; exit 2", ToolResultFailure(Kind::unknown, "out\nerr\n", true), ""},
        {"exit 3", ToolResultFailure(Kind::unknown, "Command exited with status 3", true), ""},
        {"kill -9 $$", ToolResultFailure(Kind::unknown, "Command exited with status 9", true), ""},
        {"printf 'a\\377b'", std::nullopt,
         "a\xEF\xBF\xBD"
         "b"},
        {"printf '\\377' >&2; exit 1", ToolResultFailure(Kind::unknown, "\xEF\xBF\xBD", true), ""},
        {"   ", std::nullopt, ""},
        {"pwd", std::nullopt, shell.folder.path().string() + "\n"},
        {"read line; echo \"[$line]\"", std::nullopt, "[]\n"},
    };
    for (const auto& c : cases) {
        const auto outcome = shell.run(c.command);
        if (c.failure) {
            EXPECT_EQ(failureOf(outcome), *c.failure) << c.command;
        } else {
            EXPECT_EQ(successText(outcome), c.text) << c.command;
        }
    }
    const auto missing = failureOf(shell.run("ls /no/such/folder"));
    // The wording of the message belongs to ls and can differ between systems, so only the path is
    // looked for.
    EXPECT_NE(missing.message().find("/no/such/folder"), std::string::npos) << missing.message();
    EXPECT_EQ(failureOf(shell.run("")), ToolResultFailure(Kind::validationFailure, "command must not be empty", true));
    EXPECT_TRUE(shell.clock->lengths().size() >= std::size(cases));
    // A missing command or one of the wrong type throws, whereas the empty string above comes back
    // as a failed outcome.
    EXPECT_THROW((void)shell.tool.execute({{"required_escalation", false}}, shell.parts.context()), ToolArgumentError);
    EXPECT_THROW((void)shell.tool.execute({{"command", 1}}, shell.parts.context()), ToolArgumentError);
}

TEST(BashToolTests, TheChildSeesOnlyItsOwnEnvironment) {
    Shell shell;
    // This file shows the environment the shell was started with, so variables it sets for itself
    // later do not appear. Entries are separated by NUL, hence tr, and sort makes the order
    // predictable. HOME is in the fixture's map and must not turn up.
    const std::string command = "tr '\\0' '\\n' < /proc/$$/environ | sort";
    EXPECT_EQ(successText(shell.run(command)), "PATH=/usr/local/bin:/usr/bin:/bin\nZDOTDIR=/var/empty\n");

    // The agent socket reaches only a command that was escalated and confirmed.
    auto user = std::make_shared<ScriptedUser>(UserAnswer::confirmed(true));
    shell.parts.user = user;
    EXPECT_EQ(
        successText(shell.tool.execute({{"command", command}, {"required_escalation", true}}, shell.parts.context())),
        "PATH=/usr/local/bin:/usr/bin:/bin\nSSH_AUTH_SOCK=/tmp/agent.sock\nZDOTDIR=/var/empty\n");
    // The same user agrees again, but without the escalation flag the socket stays hidden:
    // confirmation alone is not enough.
    EXPECT_EQ(successText(shell.tool.execute({{"command", command}}, shell.parts.context())),
              "PATH=/usr/local/bin:/usr/bin:/bin\nZDOTDIR=/var/empty\n");
}

TEST(BashToolTests, UnlessMarkedSafeTheUserConfirmsFirst) {
    Shell shell;
    // The command's only effect is this file, so its absence proves that a refused command did not
    // run.
    const std::string marker = shell.folder / "ran";
    const std::string command = "touch '" + marker + "'";
    const auto denied = ToolResultFailure(Kind::permissionDenied, "User denied permission", true);
    // None of these is the boolean false, so each one calls for a confirmation. No user is set
    // yet, which makes the result a denial.
    const JSONValue escalations[] = {true, "false", 0, nullptr};

    for (const auto& escalation : escalations) {
        EXPECT_EQ(failureOf(shell.tool.execute({{"command", command}, {"required_escalation", escalation}},
                                               shell.parts.context())),
                  denied);
    }
    EXPECT_EQ(failureOf(shell.tool.execute({{"command", command}}, shell.parts.context())), denied);
    shell.parts.user = std::make_shared<ScriptedUser>(UserAnswer::confirmed(false));
    EXPECT_EQ(
        failureOf(shell.tool.execute({{"command", command}, {"required_escalation", true}}, shell.parts.context())),
        denied);
    // A textual "yes" is not a confirmation.
    shell.parts.user = std::make_shared<ScriptedUser>(UserAnswer::text("yes"));
    EXPECT_EQ(failureOf(shell.tool.execute({{"command", command}}, shell.parts.context())), denied);
    // An exception from the delegate must end as a denial, not escape from execute.
    shell.parts.user = std::make_shared<ScriptedUser>(std::make_exception_ptr(std::runtime_error("closed")));
    EXPECT_EQ(failureOf(shell.tool.execute({{"command", command}}, shell.parts.context())), denied);
    // Covers the eight refused calls above at once.
    EXPECT_FALSE(std::filesystem::exists(marker));

    auto user = std::make_shared<ScriptedUser>(UserAnswer::confirmed(true));
    shell.parts.user = user;
    EXPECT_EQ(successText(shell.tool.execute(
                  {{"command", command}, {"required_escalation", true}, {"description", "Create a marker"}},
                  shell.parts.context())),
              "");
    EXPECT_TRUE(std::filesystem::exists(marker));
    ASSERT_EQ(user->questions.size(), 1u);
    EXPECT_NE(user->questions[0].question.find(command), std::string::npos);
    EXPECT_EQ(user->questions[0].options, AskUserOptions::confirmation());
    EXPECT_EQ(user->questions[0].context, "Create a marker");
    (void)shell.run("true");
    // The count stays at one because run passes an explicit false and so asks nothing.
    EXPECT_EQ(user->questions.size(), 1u);
}

TEST(BashToolTests, TimeLimitsAreReadAsWholeSecondsAndClamped) {
    const Shell shell;
    // A number without a fraction counts as whole, so 1.0 is accepted. Values are held between 1
    // and 600, and what is not a whole number, such as 30.5, "30" or true, falls back to 120.
    const std::pair<JSONValue, std::int64_t> cases[] = {
        {1.0, 1}, {0, 1}, {-5, 1}, {1000, 600}, {30.5, 120}, {"30", 120}, {true, 120}, {45, 45}, {nullptr, 120},
    };
    std::size_t sleeps = 0;
    for (const auto& [value, seconds] : cases) {
        (void)shell.run("true", {{"timeout_seconds", value}});
        const auto lengths = shell.clock->lengths();
        ASSERT_GT(lengths.size(), sleeps);
        // The index is the count from before this run, so it picks the run's first sleep, the time
        // limit; later sleeps of the same run are skipped by the update below.
        EXPECT_EQ(lengths[sleeps], Duration::seconds(seconds));
        sleeps = lengths.size();
    }
}

// The commands sleep far longer than any test run, so that only the time limit ends them, however slowly the
// machine gets to it.
TEST(BashToolTests, TheTimeLimitTerminatesThenKills) {
    const Shell shell;
    Platform::Concurrency::Task<ToolOutcome> sleeping([&] { return shell.run("sleep 600", {{"timeout_seconds", 1}}); });
    // Advancing earlier would be useless: the watchdog would take its deadline from the already
    // advanced time and then wait for a second that nobody adds.
    shell.clock->waitForSleeps(1);
    shell.clock->advance(Duration::seconds(std::int64_t{1}));
    // 15 is SIGTERM, and the command printed nothing, so the status becomes the message.
    EXPECT_EQ(failureOf(sleeping.value()), ToolResultFailure(Kind::unknown, "Command exited with status 15", true));

    Shell stubborn;
    ProgressLog log;
    stubborn.parts.reporter = log.reporter();
    const std::size_t before = stubborn.clock->lengths().size();
    Platform::Concurrency::Task<ToolOutcome> ignoring([&] {
        return stubborn.run("trap '' TERM; echo ready; sleep 600", {{"timeout_seconds", 1}});
    });
    // The echo comes after the trap, so once "ready" is seen the shell is known to ignore SIGTERM.
    // A signal sent sooner could end it and the kill would go untested.
    log.waitFor("ready");
    stubborn.clock->waitForSleeps(before + 1);
    stubborn.clock->advance(Duration::seconds(std::int64_t{1}));
    // The second sleep is the grace between SIGTERM and SIGKILL, checked below to be two seconds.
    // Advancing by just that much lets the kill happen.
    stubborn.clock->waitForSleeps(before + 2);
    stubborn.clock->advance(Duration::seconds(std::int64_t{2}));
    EXPECT_EQ(failureOf(ignoring.value()), ToolResultFailure(Kind::unknown, "ready\n", true));
    EXPECT_EQ(stubborn.clock->lengths().at(before + 1), Duration::seconds(std::int64_t{2}));
}

TEST(BashToolTests, CancellationEndsTheWholeGroup) {
    const Shell shell;
    ProgressLog log;
    ContextParts parts = shell.parts;
    parts.reporter = log.reporter();
    // Built before the task and captured by reference, so it must stay alive until the result has
    // been fetched.
    const auto context = parts.context();
    Platform::Concurrency::Task<ToolOutcome> running([&] {
        return shell.tool.execute(
            {{"command", "sleep 100 & echo pids $$ $!; sleep 100"}, {"required_escalation", false}}, context);
    });
    // The progress line is the only way to learn the process numbers while the command still runs;
    // substr(5) drops "pids ". Nobody advances the clock, so the time limit cannot end the command
    // before the cancellation does.
    std::istringstream pids(log.waitFor("pids ").substr(5));
    pid_t leader = 0;
    pid_t background = 0;
    pids >> leader >> background;
    running.cancel();
    const auto result = running.result();
    // Cancellation surfaces as an error of the task and not as a failed outcome.
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(Platform::Core::holds<Platform::Concurrency::CancellationError>(result.error()));
    EXPECT_TRUE(endsSoon(leader));
    // The background sleep is a child of the shell, so it ends only if the signal goes to the
    // whole group.
    EXPECT_TRUE(endsSoon(background));
}

TEST(BashToolTests, ALeaderThatEndsByItselfLeavesSurvivorsAlone) {
    const Shell shell;
    // The call returns although the background sleep has inherited the output pipe and keeps it
    // open.
    const std::string text = successText(shell.run("sleep 600 & echo $!")); // alive until killed below
    const pid_t survivor = static_cast<pid_t>(std::stol(text));
    EXPECT_TRUE(isAlive(survivor));
    ::kill(survivor, SIGKILL);

    // A survivor that keeps writing holds the pipe open; reading stops after the grace.
    const std::string flood = successText(shell.run("echo $$; (while :; do echo x; done) &"));
    // stol stops at the first newline, so the x lines behind the number do no harm.
    const pid_t leader = static_cast<pid_t>(std::stol(flood));
    // The kill below negates this number to reach the process group, which outlives its leader. A
    // zero would aim it at the test's own group.
    ASSERT_GT(leader, 0);
    ::kill(-leader, SIGKILL);
}

TEST(BashToolTests, ProgressReportsTheLastCompleteLine) {
    Shell shell;
    ProgressLog log;
    shell.parts.reporter = log.reporter();
    (void)successText(shell.run("seq 1 10000; printf '%0300d\\n' 7"));
    // Each message is a whole output line, cut to 200 characters; what arrives after the shell has ended is read
    // without reports, so the last line need not be among them.
    const auto messages = log.messages();
    ASSERT_FALSE(messages.empty());
    for (const auto& message : messages) {
        // The length check comes first so that stoi gets at most five digits and cannot overflow.
        const bool number = !message.empty() && message.size() <= 5 &&
                            message.find_first_not_of("0123456789") == std::string::npos && std::stoi(message) >= 1 &&
                            std::stoi(message) <= 10000;
        // The padded number is 299 zeros and a 7; cutting it to 200 characters leaves zeros only.
        EXPECT_TRUE(number || message == std::string(200, '0')) << message;
    }

    using Line = std::optional<std::string>;
    // The second argument is the newest piece of the output. Without a newline in it no line has
    // been completed, so there is nothing to report, even when an earlier line exists.
    EXPECT_EQ(BashTool::progressLine("partial", "partial"), Line());
    EXPECT_EQ(BashTool::progressLine("one\ntwo", "two"), Line());
    EXPECT_EQ(BashTool::progressLine("one\ntwo\n", "two\n"), Line("two"));
    // Lines that are blank after trimming, or not valid UTF-8, are passed over in favour of the
    // one before.
    EXPECT_EQ(BashTool::progressLine("one\n  \r\n", "\r\n"), Line("one"));
    EXPECT_EQ(BashTool::progressLine("ok\n\xFF\n", "\n"), Line("ok"));
    const std::string longTail = "start\n" + std::string(5000, 'x') + "\n";
    // The first piece of the 4096-byte window is a fragment of a longer line and is skipped.
    EXPECT_EQ(BashTool::progressLine(longTail, "\n"), Line());
    // 4095 characters and a newline fill the window exactly, so the line is whole and is cut to
    // 200.
    EXPECT_EQ(BashTool::progressLine(std::string(4095, 'y') + "\n", "\n"), Line(std::string(200, 'y')));
    // The cut counts characters, not bytes: é takes two bytes and the 199 letters after it one
    // each, 201 in all.
    EXPECT_EQ(BashTool::progressLine("é" + std::string(300, 'e') + "\n", "\n")->size(), 201u);
}

TEST(BashToolTests, ALaunchFailureIsAnOutcome) {
    BashTool::Settings settings;
    // The path does not exist, so starting the shell fails and the system's own error text ends up
    // in the message.
    settings.shell = "/no/such/shell";
    const Shell shell(settings);
    EXPECT_EQ(failureOf(shell.run("true")),
              ToolResultFailure(Kind::unknown, "Failed to launch shell: No such file or directory", true));
    EXPECT_FALSE(BashTool().isReadOnly({}));
}

} // namespace
} // namespace RuvoHarness
