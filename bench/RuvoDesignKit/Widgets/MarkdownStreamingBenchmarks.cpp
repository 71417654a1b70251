#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentHostView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownContentView.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownStreamingView.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace RuvoDesignKit;

void ensureApplication() {
    static int argc = 1;
    static char name[] = "MarkdownStreamingBenchmarks";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static QApplication application(argc, argv);
    }
}

/// Paragraphs and lists, as a model writes them, long enough for 20 KB and the pieces after it.
std::string reply(std::size_t size) {
    std::string text;
    for (int block = 0; text.size() < size; ++block) {
        if (block % 3 == 2) {
            text += "- The cache of app " + std::to_string(block) + " holds old files\n- Its logs rotate weekly\n\n";
        } else {
            text += "The cleaner looked at **folder " + std::to_string(block) +
                    "** and found files that no app has opened for months; they can go.\n\n";
        }
    }
    return text;
}

/// One update of a 20 KB reply that grew by 20 characters: the segmenter's resume, the unchanged segments'
/// comparison and the tail laid out again on the main thread.
void BM_StreamingUpdateOf20KBReply(benchmark::State& state) {
    ensureApplication();
    const std::string source = reply(20000 + 20 * 1000);
    std::size_t length = 20000;
    MarkdownStreamingView view(source.substr(0, length), MarkdownStyle::ruvo(), true, nullptr);
    view.resize(600, 800);
    (void)view.heightForWidth(600);
    for (auto _ : state) {
        length += 20;
        view.setValue(source.substr(0, length), MarkdownStyle::ruvo(), true, nullptr);
        benchmark::DoNotOptimize(view.heightForWidth(600));
        state.PauseTiming();
        Platform::Concurrency::MainRunLoop::main().runUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StreamingUpdateOf20KBReply)->Iterations(1000)->Unit(benchmark::kMicrosecond);

/// A reply as a model writes a long one: paragraphs, lists, a table and a code block in turn, to `size` bytes.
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

/// One long block after another, as a reply with a 300-row table and a 400-line code block is: the live tail grows
/// to the whole block before it settles.
std::string longBlocksReply() {
    std::string text = "## A long answer\n\n| # | place | size |\n|---|---|---|\n";
    for (int row = 0; row < 300; ++row) {
        text += "| " + std::to_string(row) + " | cache of app " + std::to_string(row) + " | " +
                std::to_string(row * 7) + " MB |\n";
    }
    text += "\n```sh\n";
    for (int line = 0; line < 400; ++line) {
        text += "du -sh ~/.cache/app" + std::to_string(line) + " # line " + std::to_string(line) + "\n";
    }
    return text + "```\n\nThat is all.";
}

constexpr int streamWidth = 600;
constexpr int windowHeight = 800;
/// A piece every 10 ms: faster than the typewriter releases text, so the view is never idle between pieces.
constexpr auto piecePace = std::chrono::milliseconds(10);

/// What a view shows of a stream: `show` takes the latest text and lays it out, `draw` paints the bottom of it as a
/// window would, `covered` tells how much of the stream the drawn layouts hold and `expected` how much they will
/// hold once the text just shown is drawn.
struct StreamTarget {
    std::function<void(const std::string&)> show;
    std::function<void()> draw;
    std::function<std::size_t()> covered;
    std::function<std::size_t()> expected;
    std::function<void()> idle;
};

/// Streams `source` in 12-character pieces, one every `piecePace`, into `target`, which takes the pieces that
/// arrived while it worked at once. The lag of a piece runs from its arrival to the end of the first drawing that
/// holds it. Counters: the main thread's work over the stream (its share of the stream's time), and the median and
/// longest lag, in milliseconds; the run fails when they pass the budgets.
void streamPieces(benchmark::State& state, const std::string& source, StreamTarget target, double workShareBudget,
                  double medianLagBudgetMs, double longestLagBudgetMs) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> lags;
    double work = 0;
    double elapsed = 0;
    double longestShow = 0;
    for (auto _ : state) {
        lags.clear();
        work = 0;
        struct Pending {
            Clock::time_point arrived;
            std::size_t expected;
        };
        std::deque<Pending> pending;
        const auto began = Clock::now();
        std::size_t sent = 0;
        std::size_t drawnCoverage = 0;
        while (sent < source.size() || !pending.empty()) {
            const auto now = Clock::now();
            const auto due = static_cast<std::size_t>((now - began) / piecePace + 1) * 12;
            bool changed = false;
            if (due > sent && sent < source.size()) {
                const auto arrived = began + piecePace * static_cast<int>(sent / 12);
                sent = std::min(due, source.size());
                const auto showing = Clock::now();
                target.show(source.substr(0, sent));
                longestShow =
                    std::max(longestShow, std::chrono::duration<double, std::milli>(Clock::now() - showing).count());
                pending.push_back({arrived, target.expected()});
                changed = true;
            }
            target.idle();
            const std::size_t covered = target.covered();
            // Drawn as a window would be: when there is something new to show.
            if (changed || covered != drawnCoverage) {
                target.draw();
                drawnCoverage = covered;
            }
            const auto drawn = Clock::now();
            work += std::chrono::duration<double, std::milli>(drawn - now).count();
            while (!pending.empty() && pending.front().expected <= target.covered()) {
                lags.push_back(std::chrono::duration<double, std::milli>(drawn - pending.front().arrived).count());
                pending.pop_front();
            }
            if (drawn - began > std::chrono::minutes(5)) {
                state.SkipWithError("the stream was not drawn whole within 5 minutes");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        elapsed = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    }
    std::ranges::sort(lags);
    const double median = lags[lags.size() / 2];
    state.counters["pieces"] = static_cast<double>(source.size() / 12);
    state.counters["work_ms"] = work;
    state.counters["work_share"] = work / elapsed;
    state.counters["median_lag_ms"] = median;
    state.counters["longest_lag_ms"] = lags.back();
    state.counters["longest_update_ms"] = longestShow;
    if (work / elapsed > workShareBudget || median > medianLagBudgetMs || lags.back() > longestLagBudgetMs) {
        state.SkipWithError(("over a budget: work share " + std::to_string(work / elapsed) + ", median lag " +
                             std::to_string(median) + " ms, longest lag " + std::to_string(lags.back()) + " ms")
                                .c_str());
    }
}

/// The kit's streaming view: the segmenter settles finished blocks, laid out once, and the live tail is laid out
/// again on the main thread, a long one after a pause of twice its last layout's time.
StreamTarget streamingView(std::unique_ptr<MarkdownStreamingView>& view, QImage& window) {
    const auto shown = [&view](bool installed) {
        std::size_t length = 0;
        auto blocks = view->segmentViews();
        if (view->tailView()) {
            blocks.push_back(view->tailView());
        }
        for (const auto* block : blocks) {
            if (!installed) {
                length += block->configuration().content.size();
            } else if (const auto& layout = block->host().installedLayout()) {
                length += layout->content().size();
            }
        }
        return length;
    };
    return {[&view](const std::string& text) {
                if (!view) {
                    view = std::make_unique<MarkdownStreamingView>(text, MarkdownStyle::ruvo(), true, nullptr);
                } else {
                    view->setValue(text, MarkdownStyle::ruvo(), true, nullptr);
                }
            },
            [&view, &window] {
                view->resize(streamWidth, view->heightForWidth(streamWidth));
                QPainter painter(&window);
                const int top = std::max(0, view->height() - windowHeight);
                view->render(&painter, QPoint(0, -top), QRegion(0, top, streamWidth, windowHeight));
            },
            [shown] { return shown(true); }, [shown] { return shown(false); },
            [] {
                // The main thread's jobs and the toolkit's posted events (a host installs its layout in a layout
                // pass).
                Platform::Concurrency::MainRunLoop::main().runUntilIdle();
                QCoreApplication::sendPostedEvents();
            }};
}

void streamIntoTheKit(benchmark::State& state, const std::string& source, double workShareBudget,
                      double medianLagBudgetMs, double longestLagBudgetMs) {
    ensureApplication();
    MarkdownContentLayout::layoutCache().removeAll();
    std::unique_ptr<MarkdownStreamingView> view;
    QImage window(streamWidth, windowHeight, QImage::Format_ARGB32_Premultiplied);
    streamPieces(state, source, streamingView(view, window), workShareBudget, medianLagBudgetMs, longestLagBudgetMs);
    view.reset();
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
}

/// The toolkit's own markdown document, the way a program without the kit would show the stream: each text parsed
/// whole into a new document, laid out once and drawn.
void streamIntoTheToolkitsDocument(benchmark::State& state, const std::string& source) {
    ensureApplication();
    std::unique_ptr<QTextDocument> document;
    std::size_t shown = 0;
    std::size_t last = 0;
    QImage window(streamWidth, windowHeight, QImage::Format_ARGB32_Premultiplied);
    streamPieces(state, source,
                 {[&](const std::string& text) {
                      document = std::make_unique<QTextDocument>();
                      document->setMarkdown(QString::fromStdString(text));
                      document->setTextWidth(streamWidth);
                      (void)document->documentLayout()->documentSize();
                      last = text.size();
                  },
                  [&] {
                      QPainter painter(&window);
                      const double top = std::max(0.0, document->size().height() - windowHeight);
                      painter.translate(0, -top);
                      document->drawContents(&painter, QRectF(0, top, streamWidth, windowHeight));
                      shown = last;
                  },
                  [&] { return shown; }, [&] { return last; }, [] {}},
                 1, 1e9, 1e9);
}

// Budgets set from the figures of a Release build on the development machine, with room for a slower one. There a
// 50 KB reply of short blocks took 66% of the main thread at a piece every 10 ms, a piece drawn 7 ms after it came
// (median) and 26 ms at the worst; the reply of a 300-row table and a 400-line code block took 61%, 23 ms and 450 ms.
void BM_StreamFiftyKilobytesInTwelveCharacterPieces(benchmark::State& state) {
    streamIntoTheKit(state, mixedReply(50000), 0.85, 25, 100);
}
BENCHMARK(BM_StreamFiftyKilobytesInTwelveCharacterPieces)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StreamALongTableAndCodeBlockInTwelveCharacterPieces(benchmark::State& state) {
    streamIntoTheKit(state, longBlocksReply(), 0.85, 75, 1500);
}
BENCHMARK(BM_StreamALongTableAndCodeBlockInTwelveCharacterPieces)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StreamFiftyKilobytesIntoTheToolkitsMarkdownDocument(benchmark::State& state) {
    streamIntoTheToolkitsDocument(state, mixedReply(50000));
}
BENCHMARK(BM_StreamFiftyKilobytesIntoTheToolkitsMarkdownDocument)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StreamALongTableAndCodeBlockIntoTheToolkitsMarkdownDocument(benchmark::State& state) {
    streamIntoTheToolkitsDocument(state, longBlocksReply());
}
BENCHMARK(BM_StreamALongTableAndCodeBlockIntoTheToolkitsMarkdownDocument)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
