#include "../../UI/RuvoDesignKit/Tests/MarkdownRecordingWriters.hpp"

#include <RuvoDesignKit/Markdown/MarkdownRenderContext.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStyle.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using RuvoDesignKit::MarkdownRenderContext;
using RuvoDesignKit::MarkdownStyle;

/// About 20 KB of reply: paragraphs with emphasis, links (some with spaces in their destinations) and inline code,
/// nested lists, a table, fenced code and a footnote.
std::string reply() {
    const std::string ticks = "```";
    std::string text;
    for (int round = 0; text.size() < 20 * 1024; ++round) {
        text += "The scan found **old caches**, logs and leftovers of removed apps; see [the guide]"
                "(https://example.com/guide) or [the notes](my notes.txt) and run `tidy --all` later.[^1]\n\n";
        text += "- Caches: 1.2 GB\n- Logs: 300 MB\n  - old ones from `~/Library/Logs`\n  - crash reports\n- Trash\n\n";
        if (round % 4 == 0) {
            text += "| Item | Size | Kept |\n|:-----|-----:|:----:|\n| Caches | 1 GB | no |\n| Logs | 2 MB | yes |\n"
                    "| Trash | 40 MB | no |\n\n";
        }
        if (round % 3 == 0) {
            text += ticks + "sh\n";
            for (int line = 0; line < 12; ++line) {
                text += "rm -rf ~/Library/Caches/com.example.app" + std::to_string(line) + "\n";
            }
            text += ticks + "\n\n";
        }
        text += "1. Open the app\n2. Click *Scan*\n3. Review the list\n\n";
    }
    text += "[^1]: Removed items go to the Trash first.\n";
    return text;
}

void renderReplyIntoRecordingWriters(benchmark::State& state) {
    const auto markdown = reply();
    const auto& style = MarkdownStyle::defaultStyle();
    for (auto _ : state) {
        RuvoDesignKitTests::RecordingWriters writers;
        benchmark::DoNotOptimize(MarkdownRenderContext::render(markdown, style, 600, writers));
        benchmark::DoNotOptimize(writers.calls);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * markdown.size()));
}
BENCHMARK(renderReplyIntoRecordingWriters)->Unit(benchmark::kMillisecond);

void compareTwoStyles(benchmark::State& state) {
    const auto& a = MarkdownStyle::defaultStyle();
    const auto b = a.with([](MarkdownStyle::Configuration& c) { c.alerts.note.title = "Hinweis"; });
    for (auto _ : state) {
        benchmark::DoNotOptimize(a == b);
    }
}
BENCHMARK(compareTwoStyles);

void makeStyle(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(MarkdownStyle::defaultStyle().with([](MarkdownStyle::Configuration&) {}));
    }
}
BENCHMARK(makeStyle);

} // namespace
