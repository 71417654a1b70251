#include <RuvoDesignKit/Markdown/MarkdownCodeSpans.hpp>
#include <RuvoDesignKit/Markdown/MarkdownPlaceholder.hpp>
#include <RuvoDesignKit/Markdown/MarkdownStreamSplit.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

namespace Split = RuvoDesignKit::MarkdownStreamSplit;

/// About 100 KB of reply: paragraphs, lists, a table, fenced blocks of up to 4 KB, footnotes, a few accents.
std::string longReply() {
    const std::string ticks = "```";
    std::string text;
    int round = 0;
    while (text.size() < 100 * 1024) {
        text += "The scan found **old caches**, logs and leftovers of removed apps in your folders; some of it can "
                "go at once, some needs a look first (see [the guide](https://example.com/guide)) caf\u00E9.[^" +
                std::to_string(round % 7 + 1) + "]\n\n";
        text += "- Caches: 1.2 GB\n- Logs: 300 MB\n  - old ones from `~/Library/Logs`\n- Trash\n\n";
        if (round % 5 == 0) {
            text += "| Item | Size |\n|:-----|-----:|\n| Caches | 1 GB |\n| Logs | 2 MB |\n\n";
        }
        if (round % 3 == 0) {
            text += ticks + "sh\n";
            for (int line = 0; line < 60; ++line) {
                text += "rm -rf ~/Library/Caches/com.example.app" + std::to_string(line) + " # old\n";
            }
            text += ticks + "\n\n";
        }
        text += "1. Open the app\n2. Click *Scan*\n3. Review\n\n";
        ++round;
    }
    text += "[^1]: The first note.\n[^2]: The second note\n  goes on here.\n";
    return text;
}

/// The markdown view calls the split after every chunk, resuming from the last result, and draws the tail.
void streamSplitOverChunks(benchmark::State& state) {
    const auto reply = longReply();
    const std::size_t chunk = 40;
    for (auto _ : state) {
        std::string_view last;
        Split::Segmentation segmentation;
        std::size_t drawn = 0;
        for (std::size_t end = 0; end < reply.size();) {
            end = std::min(reply.size(), end + chunk);
            while (end < reply.size() && (static_cast<unsigned char>(reply[end]) & 0xC0) == 0x80) {
                ++end;
            }
            const std::string_view text = std::string_view(reply).substr(0, end);
            segmentation = Split::resume(last, std::move(segmentation), text);
            last = text;
            if (const auto tail = Split::stabilizedTail(segmentation)) {
                drawn += tail->size();
            }
        }
        benchmark::DoNotOptimize(drawn);
        benchmark::DoNotOptimize(segmentation);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(streamSplitOverChunks)->Unit(benchmark::kMillisecond);

enum class ReplyShape { codeBlock, paragraph, mixed };

/// `tokens` tokens of 4 bytes: inside one fenced code block, in one paragraph with no blank line, or in a reply
/// whose paragraphs and lists end at blank lines. Lines break every 16 tokens.
std::vector<std::string> replyTokens(ReplyShape shape, std::size_t tokens) {
    std::vector<std::string> result;
    result.reserve(tokens + 1);
    if (shape == ReplyShape::codeBlock) {
        result.emplace_back("```\n");
    }
    for (std::size_t index = 0; index < tokens; ++index) {
        const bool lineEnd = index % 16 == 15;
        if (shape == ReplyShape::mixed && index % 64 == 63) {
            result.emplace_back("ok\n\n");
        } else if (shape == ReplyShape::mixed && index % 64 == 32) {
            result.emplace_back("\n- a");
        } else {
            result.emplace_back(lineEnd ? "tok\n" : "tok ");
        }
    }
    return result;
}

/// One reply streamed token by token, `resume` called after each (and the tail stabilised for drawing when
/// `drawTail`); the counter is the time per token.
void streamSplitPerToken(benchmark::State& state, ReplyShape shape, bool drawTail) {
    const auto tokens = replyTokens(shape, static_cast<std::size_t>(state.range(0)));
    std::string reply;
    for (const auto& token : tokens) {
        reply += token;
    }
    for (auto _ : state) {
        std::string_view last;
        Split::Segmentation segmentation;
        std::size_t end = 0;
        for (const auto& token : tokens) {
            end += token.size();
            const std::string_view text = std::string_view(reply).substr(0, end);
            segmentation = Split::resume(last, std::move(segmentation), text);
            last = text;
            if (drawTail) {
                benchmark::DoNotOptimize(Split::stabilizedTail(segmentation));
            }
        }
        benchmark::DoNotOptimize(segmentation);
    }
    state.counters["perToken"] = benchmark::Counter(static_cast<double>(tokens.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(streamSplitPerToken, codeBlock, ReplyShape::codeBlock, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(streamSplitPerToken, codeBlockAndTail, ReplyShape::codeBlock, true)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(streamSplitPerToken, paragraph, ReplyShape::paragraph, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(streamSplitPerToken, paragraphAndTail, ReplyShape::paragraph, true)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(streamSplitPerToken, mixed, ReplyShape::mixed, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(streamSplitPerToken, mixedAndTail, ReplyShape::mixed, true)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void codeRangesOfReply(benchmark::State& state) {
    const auto reply = longReply();
    for (auto _ : state) {
        benchmark::DoNotOptimize(RuvoDesignKit::MarkdownCodeSpans::ranges(reply));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(codeRangesOfReply)->Unit(benchmark::kMillisecond);

void footnotesOfReply(benchmark::State& state) {
    const auto reply = longReply();
    for (auto _ : state) {
        benchmark::DoNotOptimize(RuvoDesignKit::MarkdownPlaceholder::rewritingFootnotes(reply));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(footnotesOfReply)->Unit(benchmark::kMillisecond);

} // namespace
