#include <RuvoDesignKit/Input/InputAnimation.hpp>
#include <RuvoDesignKit/Input/Widgets/InputGlowRenderer.hpp>

#include <benchmark/benchmark.h>

#include <QColor>
#include <QGuiApplication>

#include <cstdlib>

namespace {

using namespace RuvoDesignKit;

/// Drawing needs the toolkit's application; the offscreen platform needs no display.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "InputGlowBenchmarks";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static QGuiApplication application(argc, argv);
    }
}

/// One frame of a 600 x 48 glow at the given pixel ratio: spots from cached sprites, the tail blurred anew.
void renderFrame(benchmark::State& state) {
    ensureApplication();
    const double pixelRatio = double(state.range(0));
    const BorderPath border({600, 48}, 16);
    const InputGlowRenderer::Colors colors{
        {QColor(0x6F, 0xA8, 0xFF), QColor(0xD6, 0x7F, 0xE0), QColor(0xA0, 0x7B, 0xFF), QColor(0x7C, 0x8C, 0xFF)},
        QColor(0xFF, 0x9F, 0xB3)};
    InputGlowRenderer renderer;
    double distance = 0;
    for (auto _ : state) {
        // Every frame at a new place along the outline, corners included.
        distance += 10.16;
        const auto& image = renderer.render(InputGlowFrame::make(border, {distance, 1}), {600, 48}, colors, pixelRatio);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(renderFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

/// The model's share of a frame: the value on the clock and the frame geometry.
void frameGeometry(benchmark::State& state) {
    const BorderPath border({600, 48}, 16);
    double distance = 0;
    for (auto _ : state) {
        distance += 10.16;
        benchmark::DoNotOptimize(InputGlowFrame::make(border, {distance, 1}));
    }
}
BENCHMARK(frameGeometry);

} // namespace
