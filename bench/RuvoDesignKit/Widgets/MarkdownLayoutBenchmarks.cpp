#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtTextMeasurer.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <string>

namespace {

using namespace RuvoDesignKit;

/// Fonts need the toolkit's application; the offscreen platform needs no display.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "MarkdownLayoutBenchmarks";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static QGuiApplication application(argc, argv);
    }
}

/// A reply of about 20 KB: paragraphs and lists around one table and one code block.
std::string reply() {
    std::string text = "## Findings\n\n| Item | Size | Where |\n|---|---:|---|\n";
    for (int row = 0; row < 12; ++row) {
        text += "| Cache " + std::to_string(row) + " | " + std::to_string(row * 37) + " MB | ~/Library/Caches/app" +
                std::to_string(row) + " |\n";
    }
    text += "\n```sh\n";
    for (int line = 0; line < 30; ++line) {
        text += "rm -rf ~/Library/Caches/com.example.app" + std::to_string(line) + "/*  # clears the old files\n";
    }
    text += "```\n\n";
    while (text.size() < 20000) {
        text += "The cleaner found **old downloads**, `log files` and caches that no app has opened for months; "
                "removing them frees space without touching your documents.\n\n- First point of the list\n- "
                "Second point with [a link](https://example.com/more)\n\n";
    }
    return text;
}

/// The document and its measuring at 600 points, from the rendered text.
void layoutAt600(benchmark::State& state) {
    ensureApplication();
    const auto& style = MarkdownStyle::defaultStyle();
    const std::string source = reply();
    const auto text = renderMarkdown(source, style, 600, std::make_shared<MarkdownQtTextMeasurer>());
    for (auto _ : state) {
        auto layout = makeContentLayout(source, makeTextSystem(text, 600), false, 600, style);
        benchmark::DoNotOptimize(layout->height());
    }
    state.counters["bytes"] = static_cast<double>(source.size());
}
BENCHMARK(layoutAt600)->Unit(benchmark::kMillisecond);

} // namespace
