#include <AgentAbilitiesCore/Outputs/NameText.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>

#include <Platform/Foundation/ByteCountFormatter.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace AgentAbilitiesCore;

/// 10,000 names of 40 to 120 characters: words with blanks, a tab, quotes and an accented letter now and then.
std::vector<std::string> names() {
    std::mt19937 random(7);
    const std::string pieces[] = {"Project", " ", "Files", "  ", "\t", "\"draft\"", "r\u00E9sum\u00E9", "2024"};
    std::vector<std::string> result;
    for (int i = 0; i < 10'000; ++i) {
        const std::size_t length = 40 + random() % 81;
        std::string name;
        while (name.size() < length) {
            name += pieces[random() % std::size(pieces)];
        }
        result.push_back(std::move(name));
    }
    return result;
}

std::vector<std::int64_t> counts() {
    std::mt19937_64 random(11);
    std::vector<std::int64_t> result(1'000'000);
    for (auto& count : result) {
        count = static_cast<std::int64_t>(random() >> (random() % 63));
    }
    return result;
}

void nameLines(benchmark::State& state) {
    const auto all = names();
    for (auto _ : state) {
        for (const auto& name : all) {
            benchmark::DoNotOptimize(NameText::line(name, NameText::maxLength));
        }
    }
}
BENCHMARK(nameLines)->Unit(benchmark::kMillisecond);

void sizeTexts(benchmark::State& state) {
    const auto all = counts();
    for (auto _ : state) {
        for (const auto count : all) {
            benchmark::DoNotOptimize(SizeText::bytes(count));
        }
    }
}
BENCHMARK(sizeTexts)->Unit(benchmark::kMillisecond);

// The platform's file-style byte-count formatter over the same counts.
void byteCountFormatterTexts(benchmark::State& state) {
    const auto all = counts();
    for (auto _ : state) {
        for (const auto count : all) {
            benchmark::DoNotOptimize(Platform::Foundation::ByteCountFormatter::fileString(count));
        }
    }
}
BENCHMARK(byteCountFormatterTexts)->Unit(benchmark::kMillisecond);

} // namespace
