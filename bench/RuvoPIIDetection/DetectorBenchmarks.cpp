#include <RuvoPIIDetection/ChatTextFilter.hpp>
#include <RuvoPIIDetection/Detectors/FilenameDetector.hpp>
#include <RuvoPIIDetection/Detectors/HomeDirectoryDetector.hpp>
#include <RuvoPIIDetection/Detectors/IBANDetector.hpp>
#include <RuvoPIIDetection/Detectors/IDNumberDetector.hpp>
#include <RuvoPIIDetection/Detectors/PathDetector.hpp>
#include <RuvoPIIDetection/Detectors/RegexDetector.hpp>
#include <RuvoPIIDetection/Detectors/SecretDetector.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace RuvoPIIDetection;

/// About 10 KB of chat text: ordinary sentences in English and Ukrainian with a finding or two in each.
std::string mixedChatText() {
    const std::string lines[] = {
        "Can you clean up /home/jane/Downloads/old installers before Friday? Thanks!\n",
        "My card 4111 1111 1111 1111 was charged twice, and the IBAN GB82 WEST 1234 5698 7654 32 too.\n",
        "\u041F\u0440\u0438\u0432\u0456\u0442, \u041E\u043B\u0435\u043D\u0430! \u0414\u0435 \u043C\u0456\u0439 "
        "\u0444\u0430\u0439\u043B \u00AB\u0417\u0432\u0456\u0442 2024.xlsx\u00BB? \U0001F600\n",
        "The server at 192.168.0.12 answers, the MAC is 00:1A:2B:3C:4D:5E, passport AB1234567.\n",
        "Please don't show ghp_abcdefghijklmnopqrstuvwx to anyone, and write to anna.k@example.com.\n",
        "Large files live in ~/Movies/Holiday 2023/clip final.mov and report.pdf is on the desktop.\n",
        "Nothing personal here, just a long sentence about caches, logs and the trash being emptied.\n",
    };
    std::string text;
    while (text.size() < 10 * 1024) {
        for (const auto& line : lines) {
            text += line;
        }
    }
    return text;
}

std::vector<std::shared_ptr<const PIIDetector>> sevenDetectors() {
    return {
        std::make_shared<RegexDetector>(),    std::make_shared<HomeDirectoryDetector>("/home/jane"),
        std::make_shared<PathDetector>(),     std::make_shared<FilenameDetector>(),
        std::make_shared<SecretDetector>(),   std::make_shared<IBANDetector>(),
        std::make_shared<IDNumberDetector>(),
    };
}

void allSevenDetectors(benchmark::State& state) {
    const auto detectors = sevenDetectors();
    const std::string text = mixedChatText();
    for (auto _ : state) {
        std::size_t hits = 0;
        for (const auto& detector : detectors) {
            hits += detector->detect(text).size();
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(allSevenDetectors)->Unit(benchmark::kMillisecond);

/// Each detector alone, by its place in the list above.
void oneDetector(benchmark::State& state) {
    const auto detector = sevenDetectors()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(detector->name()));
    const std::string text = mixedChatText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector->detect(text).size());
    }
}
BENCHMARK(oneDetector)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

/// The chat text filter with the default detector set over text that mentions no secret, so every detector runs.
void filteredChatText(benchmark::State& state) {
    const RuvoPIIDetection::ChatTextFilter filter(std::make_shared<PIIEditor>());
    const std::string text = mixedChatText();
    if (filter.mentionsSecret(text)) {
        state.SkipWithError("the text mentions a secret");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(filter.filtered(text).size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(filteredChatText)->Unit(benchmark::kMillisecond);

} // namespace
