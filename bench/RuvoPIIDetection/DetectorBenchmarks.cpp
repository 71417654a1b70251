#include <RuvoPIIDetection/ChatTextFilter.hpp>
#include <RuvoPIIDetection/Detectors/CapitalizedCyrillicNameDetector.hpp>
#include <RuvoPIIDetection/Detectors/DataDetectorBasedDetector.hpp>
#include <RuvoPIIDetection/Detectors/FilenameDetector.hpp>
#include <RuvoPIIDetection/Detectors/HomeDirectoryDetector.hpp>
#include <RuvoPIIDetection/Detectors/IBANDetector.hpp>
#include <RuvoPIIDetection/Detectors/IDNumberDetector.hpp>
#include <RuvoPIIDetection/Detectors/NERDetector.hpp>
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

/// The data detector (dates, addresses, links, phone numbers) over the chat text: ordinary text whose phone
/// candidates are mostly refused.
void dataDetectorChatText(benchmark::State& state) {
    const DataDetectorBasedDetector detector(CheckingType::date | CheckingType::address | CheckingType::link |
                                             CheckingType::phoneNumber);
    const std::string text = mixedChatText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector.detect(text).size());
    }
}
BENCHMARK(dataDetectorChatText)->Unit(benchmark::kMillisecond);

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

/// Texts shaped against the detectors: long runs that a pattern could try from every offset, or that a detector
/// could read again for every candidate inside them.
const std::vector<std::pair<std::string, std::string>>& adversarialUnits() {
    static const std::vector<std::pair<std::string, std::string>> units{
        {"digits", "1"},
        {"spacedDigits", "1 "},
        {"dashedDigits", "12-"},
        {"hexColons", "a:"},
        {"dottedNumbers", "1."},
        {"letters", "a"},
        {"capitalised", "Aa "},
        {"cyrillicNames", "\u041E\u043B\u0435\u043D\u0430 "},
        {"slashes", "/a"},
        {"homeRepeats", "/home/jane"},
        {"tildes", "~/"},
        {"dots", "a."},
        {"ats", "a@"},
        {"ibanLike", "GB82 "},
        {"secretLike", "ghp_"},
        {"idLike", "AB1"},
        {"plus", "+1 "},
        {"urls", "http://a"},
        {"marks", "a\u0301"},
        {"phoneNumbers", "call 650-253-0000 "},
        // The unit's last four digits count up, so no two numbers are the same and each is validated.
        {"distinctPhoneNumbers", "call 650-253-0000 "},
    };
    return units;
}

std::string adversarialText(std::size_t shape, std::size_t kilobytes) {
    std::string unit = adversarialUnits()[shape].second;
    const bool distinct = adversarialUnits()[shape].first == "distinctPhoneNumbers";
    std::string text;
    for (int count = 0; text.size() + unit.size() <= kilobytes * 1024; ++count) {
        if (distinct) {
            const std::string digits = std::to_string(10000 + count % 10000).substr(1);
            unit.replace(unit.size() - 5, 4, digits);
        }
        text += unit;
    }
    return text;
}

std::vector<std::shared_ptr<const PIIDetector>> everyDetector() {
    auto detectors = sevenDetectors();
    detectors.push_back(std::make_shared<NERDetector>());
    detectors.push_back(std::make_shared<DataDetectorBasedDetector>(CheckingType::date | CheckingType::address |
                                                                    CheckingType::link | CheckingType::phoneNumber));
    detectors.push_back(std::make_shared<CapitalizedCyrillicNameDetector>());
    return detectors;
}

/// Every detector over one adversarial shape (first argument) of 1, 10 or 100 KB (second); the counter is the time
/// per KB, which stays flat when every detector is linear.
void adversarialText(benchmark::State& state) {
    const auto shape = static_cast<std::size_t>(state.range(0));
    const auto kilobytes = static_cast<std::size_t>(state.range(1));
    state.SetLabel(adversarialUnits()[shape].first);
    const auto detectors = everyDetector();
    const std::string text = adversarialText(shape, kilobytes);
    for (auto _ : state) {
        std::size_t hits = 0;
        for (const auto& detector : detectors) {
            hits += detector->detect(text).size();
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["perKB"] = benchmark::Counter(static_cast<double>(kilobytes),
                                                 benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(adversarialText)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 20, 1), {1, 10, 100}})
    ->Unit(benchmark::kMillisecond);

/// Each detector alone (first argument, by its place in `everyDetector`) over each adversarial shape of 10 KB, to
/// find the one that costs.
void adversarialDetector(benchmark::State& state) {
    const auto detector = everyDetector()[static_cast<std::size_t>(state.range(0))];
    const auto shape = static_cast<std::size_t>(state.range(1));
    state.SetLabel(std::string(detector->name()) + " " + adversarialUnits()[shape].first);
    const std::string text = adversarialText(shape, 10);
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector->detect(text).size());
    }
}
BENCHMARK(adversarialDetector)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), benchmark::CreateDenseRange(0, 20, 1)})
    ->Unit(benchmark::kMillisecond);

} // namespace
