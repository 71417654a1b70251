/*
 * Times how long a coordinator takes to answer `sizeThatFits`, first for a text it has already
 * laid out, then for a long text whose layouts are still being prepared. Both benchmarks clear the
 * static layout cache before building a coordinator, so earlier runs don't shorten the work. The
 * second one also has to turn the main run loop itself between questions, which lets the
 * preparation go on.
 */
#include <RuvoDesignKit/Markdown/MarkdownLayoutCoordinator.hpp>
#include <RuvoDesignKit/Markdown/Widgets/MarkdownQtLayoutMaker.hpp>

#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace RuvoDesignKit;

void ensureApplication() {
    // Static because QGuiApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "MarkdownCoordinatorBenchmarks";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        // Set before the constructor runs, since Qt picks its platform plugin there.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static QGuiApplication application(argc, argv);
    }
}

std::string paragraphs(std::size_t size) {
    std::string text;
    // Adds whole 96-byte paragraphs, so the text can pass `size`: 2000 gives 21 of them, 2016
    // bytes.
    while (text.size() < size) {
        text += "The cleaner found **old downloads**, `log files` and caches that no app has opened for months.\n\n";
    }
    return text;
}

std::shared_ptr<MarkdownLayoutCoordinator> coordinatorFor(const std::string& content) {
    auto coordinator = std::make_shared<MarkdownLayoutCoordinator>(
        false, [] { return false; }, Platform::Concurrency::ContinuousClock::shared(), MarkdownQtLayoutMaker::shared());
    coordinator->setContent(content, MarkdownStyle::defaultStyle());
    return coordinator;
}

/// The answer for a width laid out before: a table lookup.
void BM_SizeThatFitsRememberedWidth(benchmark::State& state) {
    ensureApplication();
    MarkdownContentLayout::layoutCache().removeAll();
    const auto coordinator = coordinatorFor(paragraphs(2000));
    (void)coordinator->sizeThatFits(400);
    // The question for 400 comes before the loop, so its cost isn't timed.
    for (auto _ : state) {
        benchmark::DoNotOptimize(coordinator->sizeThatFits(400.5));
    }
}
BENCHMARK(BM_SizeThatFitsRememberedWidth);

/// The answers for a 40,000-character reply, asked again and again at one width and with no width while its
/// layouts are prepared on later main-thread turns: the longest one, in microseconds, is the counter "longest_us".
void BM_SizeThatFitsWhilePreparing(benchmark::State& state) {
    ensureApplication();
    const std::string text = paragraphs(40000);
    double longest = 0;
    for (auto _ : state) {
        MarkdownContentLayout::layoutCache().removeAll();
        MarkdownContentLayout::sizeCache().removeAll();
        const auto coordinator = coordinatorFor(text);
        // The first question is let through unconditionally, because no width need be in
        // preparation before it.
        for (int question = 0; question < 2000 && (question == 0 || !coordinator->preparingWidths().empty());
             ++question) {
            const std::optional<double> width = question % 2 == 0 ? std::optional(500.0) : std::nullopt;
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(coordinator->sizeThatFits(width));
            const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, spent.count());
            // Runs after `spent` is taken, so preparation work doesn't count as answering time.
            Platform::Concurrency::MainRunLoop::main().runUntilIdle();
        }
        // The loop can stop at 2000 questions with widths still in preparation.
        coordinator->cancelPreparations();
    }
    state.counters["longest_us"] = longest;
}
BENCHMARK(BM_SizeThatFitsWhilePreparing)->Iterations(5);

} // namespace
