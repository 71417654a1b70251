#include <RuvoDesignKit/Markdown/MarkdownBlockWriters.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtTextMeasurer.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownTextDocument.hpp>

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <unistd.h>

#include <cstdio>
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

/// A reply as a model writes a long one: paragraphs, lists, tables and code blocks in turn, to `size` bytes.
std::string mixedReply(std::size_t size) {
    std::string text = "## A long answer\n\n";
    for (int block = 0; text.size() < size; ++block) {
        switch (block % 4) {
        case 0:
            text += "The cleaner looked at **folder " + std::to_string(block) +
                    "** and found files that no app has opened for months; they can go.\n\n";
            break;
        case 1:
            text += "- The cache of app " + std::to_string(block) + " holds old files\n- Its logs rotate weekly\n\n";
            break;
        case 2:
            text += "| place | size |\n|---|---|\n| caches | 1-5 GB |\n| logs | 100 MB |\n\n";
            break;
        default:
            text += "```sh\ndu -sh ~/.cache/app" + std::to_string(block) + "\nls -la ~/.cache\n```\n\n";
            break;
        }
    }
    return text;
}

/// The resident memory of the process, in bytes.
double residentBytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(file);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

/// A long mixed reply of the argument's KiB rendered and laid out at 600 points, as the layout thread makes it:
/// the time, and the memory the finished layout holds.
void BM_LayoutOfAMixedReply(benchmark::State& state) {
    ensureApplication();
    const auto& style = MarkdownStyle::ruvo();
    const std::string source = mixedReply(static_cast<std::size_t>(state.range(0)) * 1024);
    const auto measurer = std::make_shared<MarkdownQtTextMeasurer>();
    double held = 0;
    for (auto _ : state) {
        const double before = residentBytes();
        auto layout = makeContentLayout(source, makeTextSystem(renderMarkdown(source, style, 600, measurer), 600),
                                        false, 600, style);
        held = residentBytes() - before;
        benchmark::DoNotOptimize(layout->height());
    }
    state.counters["bytes"] = static_cast<double>(source.size());
    state.counters["held_MB"] = held / 1e6;
}
BENCHMARK(BM_LayoutOfAMixedReply)->Arg(64)->Arg(256)->Arg(512)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

/// A paragraph of one kind of text: the argument picks plain letters, colour emoji among letters, Japanese, Arabic,
/// or the rows of a table of four columns (each row a paragraph of its own).
std::string paragraphOf(std::int64_t kind) {
    switch (kind) {
    case 4:
        return "| 12 | item-12 | 12 MB | kept |\n";
    case 1:
        return "Cleaned \U0001F9F9\u2728 the cache \U0001F4C1 and the logs \U0001F5D1 today. ";
    case 2:
        return "\u30AD\u30E3\u30C3\u30B7\u30E5\u3092\u6D88\u53BB\u3057\u307E\u3057\u305F\u3002";
    case 3:
        return "\u062A\u0645 \u062A\u0646\u0638\u064A\u0641 \u0627\u0644\u0642\u0631\u0635 "
               "\u0627\u0644\u064A\u0648\u0645 ";
    default:
        return "Cleaned the cache folder and the old logs today. ";
    }
}

/// Rendering and laying out 8,000 characters of one kind of text in paragraphs, as a text view does: what a
/// character and a byte of each costs, which the views' limits on laying a text out at once compare.
void BM_LayoutOfOneKindOfText(benchmark::State& state) {
    ensureApplication();
    const auto& style = MarkdownStyle::ruvo();
    const std::string unit = paragraphOf(state.range(0));
    const bool isTable = state.range(0) == 4;
    std::string source = isTable ? "| # | item | size | state |\n|---|---|---|---|\n" : "";
    std::size_t characters = 0;
    std::size_t cells = 0;
    while (characters < 8000) {
        source += unit;
        characters += static_cast<std::size_t>(QString::fromStdString(unit).toUcs4().size());
        cells += isTable ? 4 : 0;
        if (!isTable && characters % 400 < 60) {
            source += "\n\n";
        }
    }
    const auto measurer = std::make_shared<MarkdownQtTextMeasurer>();
    for (auto _ : state) {
        auto layout = makeContentLayout(source, makeTextSystem(renderMarkdown(source, style, 600, measurer), 600),
                                        false, 600, style);
        benchmark::DoNotOptimize(layout->height());
    }
    state.counters["us_per_character"] =
        benchmark::Counter(static_cast<double>(characters) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["us_per_byte"] =
        benchmark::Counter(static_cast<double>(source.size()) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (isTable) {
        state.counters["us_per_cell"] =
            benchmark::Counter(static_cast<double>(cells) * 1e-6,
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}
BENCHMARK(BM_LayoutOfOneKindOfText)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
