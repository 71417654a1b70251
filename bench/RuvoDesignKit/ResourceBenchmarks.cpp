#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Tokens/ColorCatalog.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitAsset.hpp>
#include <RuvoDesignKit/Tokens/RuvoDesignKitStrings.hpp>

#include <benchmark/benchmark.h>

namespace {

using namespace RuvoDesignKit;

// What a widget pays per colour it draws: the catalogue table is read on every resolution.
void BM_ResolveCatalogueColour(benchmark::State& state) {
    const auto& token = AppColor::Text::primary();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ColorCatalog::resolve(token, Platform::Views::ColorScheme::dark));
    }
}
BENCHMARK(BM_ResolveCatalogueColour);

void BM_CheckedAssetColour(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            RuvoDesignKitAsset::Colors::Button::Cta::gradient3.color(Platform::Views::ColorScheme::light));
    }
}
BENCHMARK(BM_CheckedAssetColour);

void BM_PlainTextAfterFirstRead(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(RuvoDesignKitStrings::Date::today());
    }
}
BENCHMARK(BM_PlainTextAfterFirstRead);

void BM_ArgumentText(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(RuvoDesignKitStrings::AdvancedList::Action::openIn("Files"));
    }
}
BENCHMARK(BM_ArgumentText);

} // namespace
