/*
 * Checks that the file, search and shell tools keep to their limits on size, time and memory when
 * the input could block, grow or match without end. Tests put their files in the fixture's work
 * folder and call tools through `run`, which passes the same context parts on every call, so
 * recorded reads and a raised interrupt carry over within one test. Calls that could hang go
 * through `started`, and the test waits on the future with a bound before it takes the result.
 * Where memory matters, the peak is sampled before and after, and the growth is compared.
 */
#include "ToolTestSupport.hpp"

#include <RuvoHarness/Tools/BashTool.hpp>
#include <RuvoHarness/Tools/EditTool.hpp>
#include <RuvoHarness/Tools/GlobTool.hpp>
#include <RuvoHarness/Tools/GrepTool.hpp>
#include <RuvoHarness/Tools/ReadTool.hpp>
#include <RuvoHarness/Tools/TextFiles.hpp>
#include <RuvoHarness/Tools/WriteTool.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace RuvoHarness {
namespace {

using namespace Testing;
namespace fs = std::filesystem;
using Testing::Kind;

// `ru_maxrss` is the highest value the process has reached, in kilobytes on Linux, and it does not
// fall when memory is freed. Callers therefore take it before and after their work and compare the
// difference.
long peakResidentKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/// Runs `call` on a thread of its own and returns what it threw or answered, failing only on a hang.
std::future<ToolOutcome> started(std::function<ToolOutcome()> call, pthread_t* thread = nullptr) {
    std::promise<pthread_t> handle;
    auto running = handle.get_future();
    // `std::launch::async` forces a real thread. A deferred call would run only inside `get()`,
    // and `wait_for` would answer `deferred`, not `ready`.
    auto result = std::async(std::launch::async, [call = std::move(call), &handle] {
        handle.set_value(::pthread_self());
        return call();
    });
    // Blocks until the new thread has published its handle, so `*thread` is filled in before the
    // caller goes on to use it.
    const pthread_t self = running.get();
    if (thread) {
        *thread = self;
    }
    return result;
}

/// Waits until `thread` has spent `cpu` of processor time, so a search is known to be inside its match.
void waitForWork(pthread_t thread, std::chrono::milliseconds cpu) {
    // This clock counts processor time of that one thread, not elapsed time, so a thread still
    // waiting to be scheduled on a loaded machine does not pass for one that is working.
    clockid_t clock{};
    ASSERT_EQ(::pthread_getcpuclockid(thread, &clock), 0);
    for (;;) {
        timespec spent{};
        ASSERT_EQ(::clock_gettime(clock, &spent), 0);
        if (std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec) >= cpu) {
            return;
        }
        std::this_thread::yield();
    }
}

constexpr auto hangBound = std::chrono::seconds(120); // only turns a hang into a failure, on a loaded machine

// Each test gets a new fixture, and so its own folder, session and signal. Relative work starts in
// that folder because `cwd` is set before any tool runs.
struct Bounded : testing::Test {
    WorkFolder folder;
    ContextParts parts;
    Bounded() { parts.cwd = folder.path(); }

    ToolOutcome run(const BaseTool& tool, JSONValue::Object arguments) const {
        return tool.execute(arguments, parts.context());
    }
};

// Opening a pipe for reading normally waits for a writer, and `/dev/zero` has no end, so both must
// be refused for their file type before any read. The sparse and small files are refused by size.
TEST_F(Bounded, FilesThatAreNotRegularOrTooLargeFailToReadWithoutBlocking) {
    const long before = peakResidentKilobytes();
    const std::string fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string sparse = folder / "sparse.txt";
    {
        const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // Extends the file to 1 << 30 = 1073741824 bytes without writing data, twice the default
        // limit of 536870912 that the expected message names.
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
        ::close(fd);
    }
    const std::string small = folder.write("small.txt", "one\ntwo\n");
    struct Case {
        std::string path;
        ReadTool::Settings settings;
        std::string description;
    };
    const Case cases[] = {
        {fifo, {}, "not a regular file"},
        {"/dev/zero", {}, "not a regular file"},
        {sparse, {}, "the file is 1073741824 bytes, over the limit of 536870912 bytes"},
        {small, {4}, "the file is 8 bytes, over the limit of 4 bytes"},
    };
    for (const auto& c : cases) {
        const ReadTool tool(c.settings);
        // `answer` is declared after `tool`, so it is destroyed first. Its destructor waits for
        // the thread, which uses `tool` by reference.
        auto answer = started([&] { return run(tool, {{"file_path", c.path}}); });
        ASSERT_EQ(answer.wait_for(hangBound), std::future_status::ready) << c.path;
        const auto failure = failureOf(answer.get());
        EXPECT_EQ(failure.kind(), Kind::unknown) << c.path;
        EXPECT_TRUE(failure.recoverable()) << c.path;
        EXPECT_EQ(failure.message(), "Failed to read " + c.path + ": " + c.description);
        // A failed read must not count as a read of the file in the session.
        EXPECT_FALSE(parts.session->hasRead(c.path)) << c.path;
    }
    // At the limit the file still reads whole.
    EXPECT_EQ(successText(run(ReadTool({8}), {{"file_path", small}})), "     1\tone\n     2\ttwo\n     3\t");
    // The final newline opens an empty third line that gets a number of its own. An offset past
    // that line succeeds with empty text.
    EXPECT_EQ(successText(run(ReadTool(), {{"file_path", small}, {"offset", 3}})), "     3\t");
    EXPECT_EQ(successText(run(ReadTool(), {{"file_path", small}, {"offset", 4}})), "");

    // Grep passes over what it cannot read, and an edit of what is not a file fails at its read.
    folder.write("hit.txt", "zero\n");
    // `hit.txt` has 5 bytes and `small.txt` 8, both over the limit of 4 given here, so neither is
    // searched although both contain a match.
    EXPECT_EQ(successText(run(GrepTool(GrepTool::Settings{4, 5000, 0}), {{"pattern", "zero|two"}})), "(no matches)");
    // The failed read above recorded nothing, so the pipe is marked as read by hand. The edit then
    // has to fail on its own attempt to read it.
    parts.session->recordRead(fifo);
    EXPECT_EQ(failureOf(run(EditTool(), {{"file_path", fifo}, {"old_string", "a"}, {"new_string", "b"}})).message(),
              "Failed to read " + fifo + ": not a regular file");
    // The bound is 100 MiB, far below the 1 GiB length of the sparse file, so loading that file
    // whole would show.
    EXPECT_LT(peakResidentKilobytes() - before, 100 * 1024);
}

TEST_F(Bounded, SmallFilesReadIntoAReusedBufferGiveTheSameBytesAsAMapping) {
    std::string scratch;
    const std::string big(5000, 'b');
    // Longest first, so a shorter file after it must not show the earlier bytes.
    for (const std::string& text : {big, std::string("short\n"), std::string(), std::string(4096, 'x')}) {
        const std::string path = folder.write("f" + std::to_string(text.size()) + ".txt", text);
        // With 4096 as the last argument, the lengths 5000, 6, 0 and 4096 fall above it, below it
        // and exactly on it. The overload without a buffer must give the same bytes each time.
        const auto read = TextFiles::MappedFile::open(path, 1 << 20, scratch, 4096);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->bytes(), text);
        EXPECT_EQ(TextFiles::MappedFile::open(path, 1 << 20)->bytes(), text);
    }
    const std::string path = folder.write("limit.txt", big);
    // The size limit holds whatever the last argument allows: 5000 bytes are refused at 4999
    // although 1 << 20 is far larger.
    EXPECT_EQ(TextFiles::MappedFile::open(path, 4999, scratch, 1 << 20).error(),
              "the file is 5000 bytes, over the limit of 4999 bytes");
    EXPECT_EQ(TextFiles::MappedFile::open(folder / "none.txt", 10, scratch, 10).error(), "No such file or directory");
}

TEST_F(Bounded, EditAndWriteThroughALinkChangeItsTargetAndKeepTheLink) {
    const std::string target = folder.write("real/target.txt", "alpha beta\n");
    const std::string link = folder / "link.txt";
    fs::create_symlink(target, link);

    EXPECT_EQ(successText(run(ReadTool(), {{"file_path", link}})), "     1\talpha beta\n     2\t");
    // The session records the path as the caller gave it, not the resolved target, so the edit
    // below must use the link's path too.
    EXPECT_TRUE(parts.session->hasRead(link));
    EXPECT_FALSE(parts.session->hasRead(target));
    EXPECT_EQ(successText(run(EditTool(), {{"file_path", link}, {"old_string", "beta"}, {"new_string", "gamma"}})),
              "Edited " + link + " (1 replacement)");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TextFiles::readUTF8(target).value(), "alpha gamma\n");

    // The text has no newline, yet it counts as one line.
    EXPECT_EQ(successText(run(WriteTool(), {{"file_path", link}, {"content", "new"}})),
              "Wrote 3 bytes (1 lines) to " + link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TextFiles::readUTF8(target).value(), "new");
    // Nothing is left beside the link or the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "real"), fs::directory_iterator()), 1);

    const std::string dangling = folder / "dangling.txt";
    const std::string missing = folder / "gone/missing.txt";
    // A link can be created before its target exists. This one points into a directory that does
    // not exist either.
    fs::create_symlink(missing, dangling);
    const std::string loop = folder / "loop.txt";
    fs::create_symlink(loop, loop);
    struct Case {
        std::string path;
        std::string readDescription;
        std::string writeDescription;
    };
    const Case cases[] = {
        {dangling, "No such file or directory", "the link's target " + missing + " does not exist"},
        {loop, "Too many levels of symbolic links", "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        parts.session->recordRead(c.path);
        const auto edited =
            failureOf(run(EditTool(), {{"file_path", c.path}, {"old_string", "a"}, {"new_string", "b"}}));
        EXPECT_EQ(edited.message(), "Failed to read " + c.path + ": " + c.readDescription);
        const auto written = failureOf(run(WriteTool(), {{"file_path", c.path}, {"content", "x"}}));
        EXPECT_EQ(written.message(), "Failed to write " + c.path + ": " + c.writeDescription);
        EXPECT_EQ(written.kind(), Kind::unknown);
        // A failed write must not replace the link with a regular file, and the check after the
        // loop shows that it does not create the target's parent directory.
        EXPECT_TRUE(fs::is_symlink(c.path)) << c.path;
    }
    EXPECT_FALSE(fs::exists(folder / "gone"));
}

TEST_F(Bounded, ARunawayMatchEndsOnInterruptOrAtItsTimeLimit) {
    // The closing `b` makes `$` fail after the run of `a`. A backtracking matcher can split 34
    // letters into groups in 2^33 ways, and would try them before giving up.
    folder.write("runaway.txt", std::string(34, 'a') + "b\n");
    const JSONValue::Object arguments{{"pattern", "^(a+)+$"}};

    pthread_t thread{};
    auto answer = started(
        [&] {
            // The time limit is set to the largest value, so only the interrupt can end this
            // search.
            const ToolOutcome never = run(GrepTool(GrepTool::Settings{std::uint64_t{1} << 20, INT32_MAX, 0}), arguments);
            return never;
        },
        &thread);
    // Raising the signal earlier could end the call before matching began, and the test would then
    // not show that a running match can be interrupted.
    waitForWork(thread, std::chrono::milliseconds(200));
    parts.signal->raise(true);
    ASSERT_EQ(answer.wait_for(hangBound), std::future_status::ready);
    EXPECT_THROW((void)answer.get(), Platform::Concurrency::CancellationError);

    // The signal in `parts` stays raised, so the second search needs new parts to end by its time
    // limit of 20.
    ContextParts fresh;
    fresh.cwd = folder.path();
    const GrepTool limited(GrepTool::Settings{std::uint64_t{1} << 20, 20});
    const auto failure = failureOf(limited.execute(arguments, fresh.context()));
    EXPECT_EQ(failure.kind(), Kind::validationFailure);
    EXPECT_TRUE(failure.recoverable());
    EXPECT_EQ(failure.message(), "The pattern ^(a+)+$ took too long to match");
}

// The name of 200 `a` has no `b`, so the match must fail. Trying every placement of twelve `*a`
// pieces would mean more than 10^18 combinations. Grep's `glob` argument is held to the same
// bound.
TEST_F(Bounded, AGlobWithManyStarsIsLinearInTheName) {
    std::string pattern;
    for (int i = 0; i < 12; ++i) {
        pattern += "*a";
    }
    pattern += "*b";
    const std::string name = std::string(200, 'a');
    folder.write(name, "text\n");
    const std::string matched = folder.write(std::string(199, 'a') + "b", "text\n");
    auto globbed = started([&] { return run(GlobTool(), {{"pattern", pattern}}); });
    ASSERT_EQ(globbed.wait_for(hangBound), std::future_status::ready);
    EXPECT_EQ(successText(globbed.get()), matched);
    auto grepped = started([&] {
        return run(GrepTool(), {{"pattern", "text"}, {"glob", pattern}, {"output_mode", "files_with_matches"}});
    });
    ASSERT_EQ(grepped.wait_for(hangBound), std::future_status::ready);
    EXPECT_EQ(successText(grepped.get()), matched);
}

TEST_F(Bounded, ShellOutputPastItsLimitStopsTheCommand) {
    BashTool::Settings settings;
    settings.outputLimitBytes = std::size_t{1} << 20;
    // Answers that no variable is set, so the result does not depend on the environment of the
    // test run.
    settings.environment = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    const BashTool tool(settings, nullptr);
    const long before = peakResidentKilobytes();
    // Three bytes a line, so the limit falls inside a character.
    auto answer = started([&] { return run(tool, {{"command", "yes \xC3\xA9"}, {"required_escalation", false}}); });
    ASSERT_EQ(answer.wait_for(hangBound), std::future_status::ready);
    const auto failure = failureOf(answer.get());
    EXPECT_EQ(failure.kind(), Kind::unknown);
    EXPECT_TRUE(failure.recoverable());
    const std::string note = "\n[output limit reached; the command was stopped]";
    const std::string& text = failure.message();
    ASSERT_TRUE(text.ends_with(note));
    const std::string_view output = std::string_view(text).substr(0, text.size() - note.size());
    // Each line is two bytes of one character plus a newline. 1048576 = 3 * 349525 + 1, so the
    // limit leaves one byte of a split character, and that byte is dropped.
    EXPECT_EQ(output.size(), (std::size_t{1} << 20) - 1);
    EXPECT_TRUE(Platform::Foundation::isValidUTF8(output));
    EXPECT_TRUE(output.ends_with("\n\xC3\xA9\n"));
    // These bytes encode U+FFFD. The split character has to be removed, not turned into a
    // replacement character.
    EXPECT_EQ(output.find("\xEF\xBF\xBD"), std::string_view::npos);
    EXPECT_LT(peakResidentKilobytes() - before, 100 * 1024);
}

} // namespace
} // namespace RuvoHarness
