/*
 * Measures the harness's grep, glob, read and shell tools on generated data, the first two beside
 * command-line programs doing comparable work. `tree()` and `largeFile()` make their data on first
 * use and keep it for the rest of the process; the benchmarks ask for it ahead of their timing
 * loops, so making it is not timed. Grep runs inside the process go through `grepTool`, while GNU
 * grep and ripgrep go through `peer`, which builds a shell command. Peak memory is a mark for the
 * whole process, so the growth figures depend on which benchmarks ran before.
 */
#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Tools/BashTool.hpp>
#include <RuvoHarness/Tools/GlobTool.hpp>
#include <RuvoHarness/Tools/GrepTool.hpp>
#include <RuvoHarness/Tools/InterruptionSignal.hpp>
#include <RuvoHarness/Tools/ReadTool.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace {

using namespace RuvoHarness;
namespace fs = std::filesystem;

/// 20,000 files of 10 KB (200 MB) in 200 folders, made once per run and removed at exit; one line in a hundred
/// holds "needle" and a number, one in fifty an error code.
const fs::path& tree() {
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static keeps those calls from writing 20,000 files again.
    static const fs::path root = [] {
        fs::path path = fs::temp_directory_path() / fmt::format("ruvo-bench-tree-{}", ::getpid());
        const std::string line = "The quick brown fox jumps over the lazy dog; caches and logs pile up over time.\n";
        for (int folder = 0; folder < 200; ++folder) {
            const fs::path dir = path / fmt::format("dir{:03}", folder);
            fs::create_directories(dir);
            for (int file = 0; file < 100; ++file) {
                std::string text;
                text.reserve(10 * 1024);
                // Stops at the first line that reaches 10,240 bytes. With 80 bytes to a plain line
                // that makes 131 lines, so each file gets one needle line (n = 42) and three error
                // lines (n = 7, 57 and 107).
                for (int n = 0; text.size() < 10 * 1024; ++n) {
                    // The needle's number is unique in the tree: folder 3, file 7 gives 307. The
                    // error codes are 259, 2109 and 3959 plus the file's number, so they end in 5
                    // just in files whose number ends in 6.
                    text += n % 100 == 42  ? fmt::format("needle {} found here\n", folder * 100 + file)
                            : n % 50 == 7 ? fmt::format("an error code {} was logged \n", n * 37 + file)
                                          : line;
                }
                // Odd files are .txt and even ones .log, 10,000 of each, which the glob and find
                // benchmarks rely on. The temporary stream closes at the end of the statement, so
                // a file is complete before the next is begun.
                std::ofstream(dir / fmt::format("file{:03}.{}", file, file % 2 ? "txt" : "log")) << text;
            }
        }
        // std::atexit takes a plain function pointer, so the lambda can't capture `path` and
        // builds the name again from the process id. The two format strings must stay alike, or
        // the tree stays on disk.
        std::atexit([] { fs::remove_all(fs::temp_directory_path() / fmt::format("ruvo-bench-tree-{}", ::getpid())); });
        return path;
    }();
    return root;
}

// Makes new session state, a new interruption signal and a new registry on every call, so
// benchmarks don't share them.
ToolExecutionContext context(const fs::path& cwd) {
    return ToolExecutionContext(Platform::Foundation::URL::fileURL(cwd, true), "bench", Model("Anthropic", "m", 200000),
                                std::make_shared<ToolSessionState>(), {}, nullptr,
                                std::make_shared<InterruptionSignal>(), std::make_shared<ToolRegistry>(), nullptr,
                                std::make_shared<const ToolConcurrencyConfig>(ToolConcurrencyConfig::defaultConfig()));
}

// The highest resident size the process has ever had, which Linux gives in kilobytes. It doesn't
// fall when memory is freed, so a difference of two readings shows growth past the earlier peak
// and may be 0 after a hungrier benchmark.
long peakResidentKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/// The processor time, user and system, of this process's threads or of its waited-for children, in milliseconds.
double processorMilliseconds(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    // One second and 250,000 microseconds give 1250 ms.
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A negative result means that no child could be made, and that alone aborts; a command that runs
// and exits with an error passes. In a pipeline the redirection added here applies to the last
// program.
void runQuietly(const std::string& command) {
    if (std::system((command + " > /dev/null").c_str()) < 0) {
        std::abort();
    }
}

/// Runs a search program with its output in a file: with its output on /dev/null GNU grep stops at a file's first
/// match, even when counting.
void runToFile(const std::string& command) {
    // The name is fixed on the first call. The shell's > empties the file each time, so output
    // doesn't pile up over the iterations.
    static const std::string out = (fs::temp_directory_path() / fmt::format("ruvo-bench-out-{}", ::getpid())).string();
    if (std::system(fmt::format("{} > '{}'", command, out).c_str()) < 0) {
        std::abort();
    }
}

// A round nominal size, not a sum over the files. The grep benchmarks share it, so their byte
// rates can be compared with one another.
constexpr std::int64_t treeBytes = 200LL * 1024 * 1024;
constexpr const char* literal = "needle";
// The space after the 5 makes it the last digit: 265 in file 6 matches, 259 in file 0 does not.
// Ten files a folder match with three lines each, 6,000 lines in the tree.
constexpr const char* regex = "err[a-z]+ code [0-9]+5 ";

void grepTool(benchmark::State& state, const char* pattern, const char* mode) {
    const auto ctx = context(tree());
    GrepTool::Settings settings;
    settings.threads = static_cast<std::size_t>(state.range(0));
    const GrepTool tool(settings);
    std::size_t bytes = 0;
    // Both readings come after `tree()` has run, so the cost of writing the files is in neither.
    const long before = peakResidentKilobytes();
    const double processorBefore = processorMilliseconds(RUSAGE_SELF);
    for (auto _ : state) {
        // The head limit is far above the 20,000 lines that hold a needle, so it doesn't cut the
        // output short.
        auto outcome = tool.execute({{"pattern", pattern}, {"output_mode", mode}, {"head_limit", 10000000}}, ctx);
        bytes = outcome.content().size();
        benchmark::DoNotOptimize(outcome);
    }
    // All threads' time: the column "CPU" counts the calling thread's only.
    state.counters["processorMs"] = (processorMilliseconds(RUSAGE_SELF) - processorBefore) /
                                    static_cast<double>(state.iterations());
    state.counters["outputKB"] = static_cast<double>(bytes) / 1e3;
    state.counters["peakGrowthMB"] = static_cast<double>(peakResidentKilobytes() - before) / 1e3;
    state.SetBytesProcessed(state.iterations() * treeBytes);
}

// Runs an outside search program over the same tree. The single quotes keep the shell from
// splitting the pattern at its spaces or expanding its brackets, so a pattern must not hold a
// single quote itself.
void peer(benchmark::State& state, const std::string& options, const char* pattern) {
    const std::string command = fmt::format("{} '{}' '{}'", options, pattern, tree().string());
    // Children's time is added once they have been waited for, along with that of their own
    // waited-for children. std::system waits for the shell and the shell for the search program,
    // so the figure is complete when `runToFile` returns.
    const double processorBefore = processorMilliseconds(RUSAGE_CHILDREN);
    for (auto _ : state) {
        runToFile(command);
    }
    state.counters["processorMs"] = (processorMilliseconds(RUSAGE_CHILDREN) - processorBefore) /
                                    static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * treeBytes);
}

// The argument is the most threads; no more are used than the cores the process may run on.
void BM_GrepToolLiteralCount(benchmark::State& state) { grepTool(state, literal, "count"); }
// Real time sets the iteration count and the byte rate, because work on other threads is missing
// from the calling thread's processor time.
BENCHMARK(BM_GrepToolLiteralCount)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_GrepToolRegexCount(benchmark::State& state) { grepTool(state, regex, "count"); }
BENCHMARK(BM_GrepToolRegexCount)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_GrepToolLiteralContent(benchmark::State& state) { grepTool(state, literal, "content"); }
BENCHMARK(BM_GrepToolLiteralContent)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_GrepToolRegexContent(benchmark::State& state) { grepTool(state, regex, "content"); }
BENCHMARK(BM_GrepToolRegexContent)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
// No required literal: every line goes through the matcher.
void BM_GrepToolNoLiteralCount(benchmark::State& state) { grepTool(state, "(?:needle) \\d+", "count"); }
// This pattern matches the same 20,000 lines as `literal`, since a space and a number follow every
// needle, so the two counts differ in the way of searching and not in the result.
BENCHMARK(BM_GrepToolNoLiteralCount)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GNUGrepLiteralCount(benchmark::State& state) { peer(state, "grep -r -c -F", literal); }
// The search happens in a child process, so this process's own processor time would say next to
// nothing about it.
BENCHMARK(BM_GNUGrepLiteralCount)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_GNUGrepRegexCount(benchmark::State& state) { peer(state, "grep -r -c -E", regex); }
BENCHMARK(BM_GNUGrepRegexCount)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_GNUGrepLiteralContent(benchmark::State& state) { peer(state, "grep -r -n -F", literal); }
BENCHMARK(BM_GNUGrepLiteralContent)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_GNUGrepRegexContent(benchmark::State& state) { peer(state, "grep -r -n -E", regex); }
BENCHMARK(BM_GNUGrepRegexContent)->Unit(benchmark::kMillisecond)->UseRealTime();

// ripgrep on one thread and on all (0); absent, it fails quickly and says so on stderr.
void BM_RipgrepLiteralCount(benchmark::State& state) {
    peer(state, fmt::format("rg -j{} -c -F", state.range(0)), literal);
}
BENCHMARK(BM_RipgrepLiteralCount)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_RipgrepRegexCount(benchmark::State& state) { peer(state, fmt::format("rg -j{} -c", state.range(0)), regex); }
BENCHMARK(BM_RipgrepRegexCount)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_RipgrepLiteralContent(benchmark::State& state) {
    peer(state, fmt::format("rg -j{} -n -F", state.range(0)), literal);
}
BENCHMARK(BM_RipgrepLiteralContent)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_RipgrepRegexContent(benchmark::State& state) { peer(state, fmt::format("rg -j{} -n", state.range(0)), regex); }
BENCHMARK(BM_RipgrepRegexContent)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

/// One 400 MB file of short lines, made once per run and removed at exit.
const fs::path& largeFile() {
    static const fs::path file = [] {
        fs::path path = fs::temp_directory_path() / fmt::format("ruvo-bench-large-{}.txt", ::getpid());
        std::string block;
        // The block ends with a whole line just past 1 MiB, so copies can follow one another
        // without a broken line; the line numbers start at 0 again in each copy.
        for (int n = 0; block.size() < 1024 * 1024; ++n) {
            block += fmt::format("line {} of a large log file, with some words after it\n", n);
        }
        std::ofstream out(path, std::ios::binary);
        // The block is less than 60 bytes over 1 MiB, so the loop writes exactly 400 copies.
        for (std::size_t written = 0; written < 400u * 1024 * 1024; written += block.size()) {
            out << block;
        }
        std::atexit([] { fs::remove(fs::temp_directory_path() / fmt::format("ruvo-bench-large-{}.txt", ::getpid())); });
        return path;
    }();
    return file;
}

// The default window of 2000 lines: the whole file is still checked as UTF-8.
void BM_ReadToolFirstWindow(benchmark::State& state) {
    const auto ctx = context(fs::temp_directory_path());
    const ReadTool tool;
    const std::string path = largeFile().string();
    // Read after `largeFile()`, so that building the file doesn't count as growth.
    const long before = peakResidentKilobytes();
    for (auto _ : state) {
        auto outcome = tool.execute({{"file_path", path}}, ctx);
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["peakGrowthMB"] = static_cast<double>(peakResidentKilobytes() - before) / 1e3;
    state.SetBytesProcessed(state.iterations() * 400LL * 1024 * 1024);
}
BENCHMARK(BM_ReadToolFirstWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlobTool(benchmark::State& state) {
    const auto ctx = context(tree());
    for (auto _ : state) {
        // The tool is built anew in each iteration, so its construction is timed too. The limit is
        // ten times the 10,000 files that match.
        auto outcome = GlobTool().execute({{"pattern", "**/*.txt"}, {"head_limit", 100000}}, ctx);
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_GlobTool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindByName(benchmark::State& state) {
    // Prints each match after its modification time in seconds and sorts on that number, newest
    // first. The doubled backslash leaves \n for find to turn into a line break.
    const std::string command = fmt::format("find '{}' -name '*.txt' -printf '%T@ %p\\n' | sort -rn", tree().string());
    for (auto _ : state) {
        runQuietly(command);
    }
}
BENCHMARK(BM_FindByName)->Unit(benchmark::kMillisecond)->UseRealTime();

// About 15 MB of output held whole: memory should grow by the output and not by a multiple of it.
void BM_ShellSeq(benchmark::State& state) {
    const BashTool tool;
    const auto ctx = context(fs::temp_directory_path());
    std::size_t bytes = 0;
    const long before = peakResidentKilobytes();
    for (auto _ : state) {
        // With one line break per number, seq prints 1,288,895 bytes up to 200,000 and 14,888,896
        // up to 2,000,000. The outcome is destroyed at the end of each iteration, before the next
        // output is collected.
        auto outcome =
            tool.execute({{"command", fmt::format("seq 1 {}", state.range(0))}, {"required_escalation", false}}, ctx);
        bytes = outcome.content().size();
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["outputMB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peakGrowthMB"] = static_cast<double>(peakResidentKilobytes() - before) / 1e3;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ShellSeq)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
