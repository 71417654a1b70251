#include <RuvoModule/Voice/AudioSpectrumProcessor.hpp>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// One captured buffer: 1024 frames of speech-like tones over noise, stereo at 48 kHz.
Platform::Speech::AudioPCMBuffer capturedBuffer() {
    std::vector<float> samples;
    unsigned seed = 1;
    for (int frame = 0; frame < 1024; ++frame) {
        seed = seed * 1664525U + 1013904223U;
        const double t = frame / 48000.0;
        const auto value = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 220 * t) +
                                              0.2 * std::sin(2 * std::numbers::pi * 1800 * t) +
                                              0.05 * (static_cast<double>(seed >> 8) / double(1 << 24) - 0.5));
        samples.push_back(value);
        samples.push_back(value);
    }
    return Platform::Speech::AudioPCMBuffer(48000, 2, std::move(samples));
}

// Runs about 47 times a second while listening; it should stay well under 50 µs.
void BM_SpectrumLevelsOfOneBuffer(benchmark::State& state) {
    const RuvoModule::AudioSpectrumProcessor processor;
    const auto buffer = capturedBuffer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(processor.levels(buffer));
    }
}
BENCHMARK(BM_SpectrumLevelsOfOneBuffer)->Unit(benchmark::kMicrosecond);

} // namespace
