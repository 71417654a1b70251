/*
 * Times the work behind a chat's workflows and system prompt: parsing one workflow file, loading
 * the whole named set from the resource bundle, and composing the prompt's sections and version.
 * All three draw on the same capability catalog. Only the loading case goes to the bundle inside
 * its timed loop; the others prepare their input first.
 */
#include <RuvoModule/Resources/RuvoModuleResources.hpp>
#include <RuvoModule/Workflows/ChatSystemPrompt.hpp>
#include <RuvoModule/Workflows/ChatToolSet.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

namespace {

using namespace RuvoModule;

const AgentAbilitiesCore::CapabilityCatalog& catalog() {
    return AgentAbilitiesCore::SparrowickCapabilityCatalog::inAppChat();
}

// The longest shipped file, parsed and rewritten as at start-up.
void BM_ParseWorkflowFile(benchmark::State& state) {
    std::ifstream file(*RuvoModuleResources::bundle().path("Workflows/guided-cleanup", "md"), std::ios::binary);
    // Stream buffer iterators keep every space and line break, which formatted reading would skip.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ChatWorkflow::parse(text, catalog()));
    }
}
BENCHMARK(BM_ParseWorkflowFile);

void BM_LoadSevenWorkflows(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ChatWorkflows::load(RuvoModuleResources::bundle(), ChatWorkflows::names(), catalog()));
    }
}
BENCHMARK(BM_LoadSevenWorkflows);

// What every engine build pays: the selection, the sections and the version over the chat's capability tools.
void BM_PromptOfOneEngine(benchmark::State& state) {
    const auto workflows = ChatWorkflows::load(RuvoModuleResources::bundle(), ChatWorkflows::names(), catalog());
    const RuvoHarnessAdapter::SparrowickTools capabilities(nullptr, catalog());
    RuvoHarness::ToolRegistry registry;
    const auto names = capabilities.registerTools(registry);
    ChatSystemPrompt::Tools tools;
    // Keeps the order in which `registerTools` returned the names.
    for (const auto& name : names) {
        tools.push_back(registry.get(name));
    }
    const std::set<std::string> available(names.begin(), names.end());
    for (auto _ : state) {
        // Made anew in each pass and then shared by both calls, so the version is taken over the
        // same tools and workflows as the sections.
        const auto selection = workflows.selection({}, available);
        benchmark::DoNotOptimize(ChatSystemPrompt::sections(tools, selection));
        benchmark::DoNotOptimize(ChatSystemPrompt::version(tools, selection));
    }
}
BENCHMARK(BM_PromptOfOneEngine);

} // namespace
