#include <RuvoModule/Telemetry/FilteredChatContentReporter.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using RuvoModule::FilteredChatContentReporter;

/// A request of about `characters` characters with a little personal data in every sentence.
std::string request(std::size_t characters) {
    const std::string sentence = "Please clean the Downloads folder of Anna Kovalenko and mail jane@example.com "
                                 "when the large old files are gone. ";
    std::string text;
    while (text.size() < characters) {
        text += sentence;
    }
    text.resize(characters);
    return text;
}

// The work of one turn start of the standard limit on the reporter's queue: the secret check, the redaction and
// the cut.
void BM_FilterAndCutRequest(benchmark::State& state) {
    const auto filter = FilteredChatContentReporter::TextFilter::standard();
    const std::string text = request(std::size_t(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            FilteredChatContentReporter::cut(FilteredChatContentReporter::filter(filter, text), 4000));
    }
}
BENCHMARK(BM_FilterAndCutRequest)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace
