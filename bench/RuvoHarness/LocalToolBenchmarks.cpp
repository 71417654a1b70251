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

/// 20,000 files of 10 KB (200 MB) in 100 folders, made once per run and removed at exit; one line in a hundred
/// holds "needle" and a number.
const fs::path& tree() {
    static const fs::path root = [] {
        fs::path path = fs::temp_directory_path() / fmt::format("ruvo-bench-tree-{}", ::getpid());
        std::string line = "The quick brown fox jumps over the lazy dog; caches and logs pile up over time.\n";
        for (int folder = 0; folder < 100; ++folder) {
            const fs::path dir = path / fmt::format("dir{:03}", folder);
            fs::create_directories(dir);
            for (int file = 0; file < 200; ++file) {
                std::string text;
                text.reserve(10 * 1024);
                for (int n = 0; text.size() < 10 * 1024; ++n) {
                    text += n % 100 == 42 ? fmt::format("needle {} found here\n", folder * 200 + file) : line;
                }
                std::ofstream(dir / fmt::format("file{:03}.{}", file, file % 2 ? "txt" : "log")) << text;
            }
        }
        std::atexit([] { fs::remove_all(fs::temp_directory_path() / fmt::format("ruvo-bench-tree-{}", ::getpid())); });
        return path;
    }();
    return root;
}

ToolExecutionContext context(const fs::path& cwd) {
    return ToolExecutionContext(Platform::Foundation::URL::fileURL(cwd, true), "bench", Model("Anthropic", "m", 200000),
                                std::make_shared<ToolSessionState>(), {}, nullptr,
                                std::make_shared<InterruptionSignal>(), std::make_shared<ToolRegistry>(), nullptr,
                                std::make_shared<const ToolConcurrencyConfig>(ToolConcurrencyConfig::defaultConfig()));
}

long peakResidentKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void runQuietly(const std::string& command) {
    if (std::system((command + " > /dev/null").c_str()) < 0) {
        std::abort();
    }
}

void BM_GrepToolCount(benchmark::State& state) {
    const auto ctx = context(tree());
    const long before = peakResidentKilobytes();
    for (auto _ : state) {
        auto outcome =
            GrepTool().execute({{"pattern", "needle \\d+"}, {"output_mode", "count"}, {"head_limit", 100000}}, ctx);
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["peakGrowthMB"] = static_cast<double>(peakResidentKilobytes() - before) / 1e3;
    state.SetBytesProcessed(state.iterations() * 200LL * 1024 * 1024);
}
BENCHMARK(BM_GrepToolCount)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same search with no leading text to look for first: every file goes through the matcher.
void BM_GrepToolCountWithoutLeadingText(benchmark::State& state) {
    const auto ctx = context(tree());
    for (auto _ : state) {
        auto outcome =
            GrepTool().execute({{"pattern", "(?:needle) \\d+"}, {"output_mode", "count"}, {"head_limit", 100000}}, ctx);
        benchmark::DoNotOptimize(outcome);
    }
    state.SetBytesProcessed(state.iterations() * 200LL * 1024 * 1024);
}
BENCHMARK(BM_GrepToolCountWithoutLeadingText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GNUGrepCount(benchmark::State& state) {
    const std::string command = fmt::format("grep -r -c -P 'needle \\d+' '{}'", tree().string());
    for (auto _ : state) {
        runQuietly(command);
    }
    state.SetBytesProcessed(state.iterations() * 200LL * 1024 * 1024);
}
BENCHMARK(BM_GNUGrepCount)->Unit(benchmark::kMillisecond)->UseRealTime();

/// One 400 MB file of short lines, made once per run and removed at exit.
const fs::path& largeFile() {
    static const fs::path file = [] {
        fs::path path = fs::temp_directory_path() / fmt::format("ruvo-bench-large-{}.txt", ::getpid());
        std::string block;
        for (int n = 0; block.size() < 1024 * 1024; ++n) {
            block += fmt::format("line {} of a large log file, with some words after it\n", n);
        }
        std::ofstream out(path, std::ios::binary);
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
        auto outcome = GlobTool().execute({{"pattern", "**/*.txt"}, {"head_limit", 100000}}, ctx);
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_GlobTool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindByName(benchmark::State& state) {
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
