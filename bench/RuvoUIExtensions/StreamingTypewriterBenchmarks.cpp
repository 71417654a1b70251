#include <RuvoUIExtensions/Typewriter/StreamingTypewriter.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::Concurrency::Duration;
using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::ManualClock;
using RuvoUIExtensions::StreamingTypewriter;

/// A reply of about `characters` characters, words of mixed lengths with an accented letter and an emoji now and
/// then, and its snapshots as they would arrive in chunks of about `chunk` bytes.
std::vector<std::string> snapshots(std::size_t characters, std::size_t chunk) {
    const char* words[] = {"the", "folder", "holds", "caf\u00e9", "caches", "\U0001F9F9", "you", "can", "remove"};
    std::string reply;
    for (std::size_t i = 0; reply.size() < characters; ++i) {
        reply += words[i % std::size(words)];
        reply += i % 17 == 16 ? "\n\n" : " ";
    }
    std::vector<std::string> out;
    for (std::size_t end = chunk; end < reply.size() + chunk; end += chunk) {
        std::size_t cut = std::min(end, reply.size());
        while (cut < reply.size() && (static_cast<unsigned char>(reply[cut]) & 0xC0) == 0x80) {
            ++cut; // whole scalars only, as a decoder hands them over
        }
        out.push_back(reply.substr(0, cut));
    }
    return out;
}

/// Every snapshot of a streamed reply handed to `stream`, as the chat's text message does on each update.
void streamGrowingReply(benchmark::State& state) {
    const auto parts = snapshots(std::size_t(state.range(0)), 24);
    auto clock = std::make_shared<ManualClock>();
    for (auto _ : state) {
        auto typewriter = StreamingTypewriter::make(Duration::milliseconds(75), clock);
        for (const std::string& part : parts) {
            typewriter->stream(part);
        }
        benchmark::DoNotOptimize(typewriter->displayedText().get().size());
        state.PauseTiming();
        typewriter->stop();
        MainRunLoop::main().runUntil([&] { return typewriter.use_count() == 1; });
        state.ResumeTiming();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(parts.size()));
}
BENCHMARK(streamGrowingReply)->Arg(2'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

/// One reveal tick's worth of work as the display catches up with a long seeded backlog: stream a grown text
/// after a seed, then tick by hand on the clock until the display has caught up.
void revealBacklog(benchmark::State& state) {
    const auto parts = snapshots(std::size_t(state.range(0)), std::size_t(state.range(0)));
    const std::string& text = parts.back();
    auto clock = std::make_shared<ManualClock>();
    std::size_t ticks = 0;
    for (auto _ : state) {
        auto typewriter = StreamingTypewriter::make(Duration::milliseconds(75), clock);
        typewriter->stream(text);
        while (typewriter->isRevealing()) {
            clock->waitForSleepers(1);
            const std::size_t before = typewriter->displayedText().get().size();
            clock->advance(Duration::milliseconds(75));
            MainRunLoop::main().runUntil(
                [&] { return typewriter->displayedText().get().size() != before || !typewriter->isRevealing(); });
            ++ticks;
        }
        state.PauseTiming();
        MainRunLoop::main().runUntil([&] { return typewriter.use_count() == 1; });
        state.ResumeTiming();
    }
    state.counters["ticks"] = benchmark::Counter(double(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(revealBacklog)->Arg(400)->Arg(4'000)->Unit(benchmark::kMillisecond);

} // namespace
