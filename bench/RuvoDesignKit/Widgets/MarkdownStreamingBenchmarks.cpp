#include <RuvoDesignKit/Markdown/Widgets/MarkdownStreamingView.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <string>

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

} // namespace
