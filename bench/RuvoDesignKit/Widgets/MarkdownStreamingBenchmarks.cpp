#include <RuvoDesignKit/Markdown/MarkdownContentLayout.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownStreamingView.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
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

/// Streams `source` in 12-character pieces: `show` takes each longer text and lays it out, `draw` paints the
/// bottom of it as a window would. The lag of a piece runs from its arrival to the end of its drawing; the counters
/// are the total of all lags, the longest and the median, in milliseconds.
void streamPieces(benchmark::State& state, const std::string& source,
                  const std::function<void(const std::string&)>& show, const std::function<void()>& draw) {
    std::vector<double> lags;
    for (auto _ : state) {
        lags.clear();
        for (std::size_t length = 12;; length = std::min(length + 12, source.size())) {
            const auto arrived = std::chrono::steady_clock::now();
            show(source.substr(0, length));
            draw();
            lags.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - arrived).count());
            if (length == source.size()) {
                break;
            }
        }
    }
    double total = 0;
    for (const double lag : lags) {
        total += lag;
    }
    std::ranges::sort(lags);
    state.counters["pieces"] = static_cast<double>(lags.size());
    state.counters["total_ms"] = total;
    state.counters["median_lag_ms"] = lags[lags.size() / 2];
    state.counters["longest_lag_ms"] = lags.back();
}

constexpr int streamWidth = 600;
constexpr int windowHeight = 800;

/// A 50 KB reply streamed into the kit's streaming view: the segmenter settles finished blocks, which are laid out
/// once, and lays out the live tail again for every piece, on the main thread.
void BM_StreamFiftyKilobytesInTwelveCharacterPieces(benchmark::State& state) {
    ensureApplication();
    const std::string source = mixedReply(50000);
    MarkdownContentLayout::layoutCache().removeAll();
    std::unique_ptr<MarkdownStreamingView> view;
    QImage window(streamWidth, windowHeight, QImage::Format_ARGB32_Premultiplied);
    streamPieces(
        state, source,
        [&](const std::string& text) {
            if (!view) {
                view = std::make_unique<MarkdownStreamingView>(text, MarkdownStyle::ruvo(), true, nullptr);
            } else {
                view->setValue(text, MarkdownStyle::ruvo(), true, nullptr);
            }
            Platform::Concurrency::MainRunLoop::main().runUntilIdle();
            view->resize(streamWidth, view->heightForWidth(streamWidth));
        },
        [&] {
            QPainter painter(&window);
            const int top = std::max(0, view->height() - windowHeight);
            view->render(&painter, QPoint(0, -top), QRegion(0, top, streamWidth, windowHeight));
        });
    view.reset();
    Platform::Concurrency::MainRunLoop::main().runUntilIdle();
}
BENCHMARK(BM_StreamFiftyKilobytesInTwelveCharacterPieces)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The same stream through the toolkit's own markdown document, the way a program without the kit would show it:
/// every piece parses and lays out the whole text again.
void BM_StreamFiftyKilobytesIntoTheToolkitsMarkdownDocument(benchmark::State& state) {
    ensureApplication();
    const std::string source = mixedReply(50000);
    QTextDocument document;
    document.setTextWidth(streamWidth);
    QImage window(streamWidth, windowHeight, QImage::Format_ARGB32_Premultiplied);
    streamPieces(
        state, source,
        [&](const std::string& text) {
            document.setMarkdown(QString::fromStdString(text));
            (void)document.documentLayout()->documentSize();
        },
        [&] {
            QPainter painter(&window);
            const double top = std::max(0.0, document.size().height() - windowHeight);
            painter.translate(0, -top);
            document.drawContents(&painter, QRectF(0, top, streamWidth, windowHeight));
        });
}
BENCHMARK(BM_StreamFiftyKilobytesIntoTheToolkitsMarkdownDocument)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
