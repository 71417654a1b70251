#include <RuvoDesignKit/Markdown/MarkdownCopyExporter.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

/// A reply of 4000 characters, the most that is converted at copy time: paragraphs with emphasis and links, a
/// list, a table and a code block.
std::string reply() {
    const std::string ticks = "```";
    const std::string round =
        "The scan found **old caches**, logs and leftovers of removed apps; see [the guide](https://example.com/g) "
        "and run `tidy --all` later.\n\n- Caches: 1.2 GB\n- Logs: 300 MB\n  - crash reports\n\n"
        "| Item | Size |\n|:-----|-----:|\n| Caches | 1 GB |\n| Logs | 2 MB |\n\n" +
        ticks + "sh\nrm -rf ~/Library/Caches/com.example.app\n" + ticks + "\n\n";
    std::string text;
    while (Platform::Foundation::Unicode::graphemeCount(text + round) <= 4000) {
        text += round;
    }
    return text + std::string(4000 - Platform::Foundation::Unicode::graphemeCount(text), 'x');
}

void flavorsOfALongestEagerReply(benchmark::State& state) {
    const auto markdown = reply();
    for (auto _ : state) {
        benchmark::DoNotOptimize(RuvoDesignKit::MarkdownCopyExporter::flavors(markdown));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * markdown.size()));
}
BENCHMARK(flavorsOfALongestEagerReply)->Unit(benchmark::kMillisecond);

} // namespace
