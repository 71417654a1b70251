#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

/// About 20 KB of reply: paragraphs with emphasis, links and inline code, nested and numbered lists, fenced code
/// and one table of 20 body rows.
std::string replyWithTable() {
    const std::string ticks = "```";
    std::string text = "| Item | Size | Kept |\n|:-----|-----:|:----:|\n";
    for (int row = 0; row < 20; ++row) {
        text += "| Cache of app " + std::to_string(row) + " | " + std::to_string(row * 13) + " MB | " +
                (row % 2 ? "yes" : "no") + " |\n";
    }
    text += "\n";
    for (int round = 0; text.size() < 20 * 1024; ++round) {
        text += "The scan found **old caches**, logs and leftovers of removed apps; see [the guide]"
                "(https://example.com/guide) and run `tidy --all` later.\n\n";
        text += "- Caches: 1.2 GB\n- Logs: 300 MB\n  - old ones from `~/Library/Logs`\n  - [x] crash reports\n\n";
        if (round % 3 == 0) {
            text += ticks + "sh\n";
            for (int line = 0; line < 12; ++line) {
                text += "rm -rf ~/Library/Caches/com.example.app" + std::to_string(line) + "\n";
            }
            text += ticks + "\n\n";
        }
        text += "1. Open the app\n2. Click *Scan*\n3. Review the list\n\n> [!TIP]\n> Empty the Trash afterwards.\n\n";
    }
    return text;
}

void renderReplyWithTheKitsWriters(benchmark::State& state) {
    const auto markdown = replyWithTable();
    const auto& style = RuvoDesignKit::MarkdownStyle::defaultStyle();
    // Warms the measurement cache, as every later render of a settled reply finds it.
    benchmark::DoNotOptimize(RuvoDesignKit::renderMarkdown(markdown, style, 600));
    for (auto _ : state) {
        benchmark::DoNotOptimize(RuvoDesignKit::renderMarkdown(markdown, style, 600));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * markdown.size()));
}
BENCHMARK(renderReplyWithTheKitsWriters)->Unit(benchmark::kMillisecond);

} // namespace
