#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <benchmark/benchmark.h>

namespace {

namespace Catalog = AgentAbilitiesCore::SparrowickCapabilityCatalog;

// The skill host's catalog is built and validated on every read; a thousand reads must stay well under 50 ms.
void thousandReadsOfTheSkillCatalog(benchmark::State& state) {
    for (auto _ : state) {
        for (int read = 0; read < 1000; ++read) {
            auto catalog = Catalog::v1();
            benchmark::DoNotOptimize(catalog);
        }
    }
}
BENCHMARK(thousandReadsOfTheSkillCatalog)->Unit(benchmark::kMillisecond);

} // namespace
