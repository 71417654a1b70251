// The cost of a date format call, which reads the user's locale and the host's time zone every time, and of a
// type scale read after the first.
#include <RuvoDesignKit/Tokens/DateFormats.hpp>
#include <RuvoDesignKit/Tokens/Typography.hpp>

#include <benchmark/benchmark.h>

namespace {

using Platform::Foundation::Date;

const Date instant = Date::fromTimeIntervalSince1970(1733389500);

void hourAndMinuteAutoupdating(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(RuvoDesignKit::hourAndMinuteFormat().format(instant));
    }
}
BENCHMARK(hourAndMinuteAutoupdating);

void dayOfYearInAGivenLocale(benchmark::State& state) {
    const Platform::Foundation::Locale locale("de_DE");
    for (auto _ : state) {
        benchmark::DoNotOptimize(RuvoDesignKit::dayOfYearFormat().format(instant, locale, "Europe/Berlin"));
    }
}
BENCHMARK(dayOfYearInAGivenLocale);

void typographyRead(benchmark::State& state) {
    benchmark::DoNotOptimize(&RuvoDesignKit::Typography::body3());
    for (auto _ : state) {
        benchmark::DoNotOptimize(&RuvoDesignKit::Typography::body3());
    }
}
BENCHMARK(typographyRead);

} // namespace
