/*
 * Builds chat tool sets from one capability source and checks that their tools run and that their
 * workflows are loaded. Each test pairs an invoker with a small catalog, makes sets with the
 * module's resource bundle, and registers their tools in an empty registry. Executing a registered
 * tool leads back to the source's invoker, whose counter shows how many executions arrived there.
 */
#include "WorkflowTestSupport.hpp"

#include <RuvoModule/Resources/RuvoModuleResources.hpp>
#include <RuvoModule/Workflows/ChatToolSet.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityResult.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <Platform/Foundation/URL.hpp>
#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Model/Model.hpp>
#include <RuvoHarness/Tools/InterruptionSignal.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>
#include <RuvoHarness/Tools/ToolSessionState.hpp>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace AgentAbilitiesCore;
using RuvoModule::ChatToolSet;
using RuvoModuleTests::catalogOf;

class CountingInvoker final : public CapabilityInvoking {
public:
    CapabilityResult invoke(const CapabilityInvocation&, Progress) override {
        calls.fetch_add(1);
        return CapabilityResult::success(CapabilityPayload::message("done"));
    }
    // Atomic, so counting needs no lock whichever thread a tool runs on.
    std::atomic<int> calls{0};
};

// Creates new session state, signal and registry on each call, so nothing carries over from one
// execution to the next.
RuvoHarness::ToolExecutionContext context() {
    using namespace RuvoHarness;
    return ToolExecutionContext(Platform::Foundation::URL::fileURL("/work", true), "session-1",
                                Model(ModelVendor::anthropic, "model-x", 200000), std::make_shared<ToolSessionState>(),
                                {}, nullptr, std::make_shared<InterruptionSignal>(), std::make_shared<ToolRegistry>(),
                                nullptr,
                                std::make_shared<const ToolConcurrencyConfig>(ToolConcurrencyConfig::defaultConfig()));
}

TEST(ChatToolSet, SetsMadeFromOneSourceShareItsInvokerAndLoadTheWorkflows) {
    const auto invoker = std::make_shared<CountingInvoker>();
    const RuvoModuleInterface::ChatToolSource source{invoker,
                                                     catalogOf({{"get_status", true}, {"get_battery_status", false}})};
    const auto first = ChatToolSet::make(source, RuvoModule::RuvoModuleResources::bundle());
    const auto second = ChatToolSet::make(source, RuvoModule::RuvoModuleResources::bundle());

    for (const auto* set : {&first, &second}) {
        // A registry per set lets both register the same tool name without meeting each other's
        // entry.
        RuvoHarness::ToolRegistry registry;
        // A capability the catalog disables is never wrapped.
        ASSERT_EQ(set->tools.registerTools(registry), std::vector<std::string>{"mcp_sparrowick_get_status"});
        const auto outcome = registry.get("mcp_sparrowick_get_status")->execute({}, context());
        EXPECT_EQ(outcome.status, RuvoHarness::ToolOutcome::Status::success());
    }
    // One execution per set adds up to 2 on the single counter, which shows that both sets call
    // the same invoker.
    EXPECT_EQ(invoker->calls.load(), 2);

    // All seven load; placeholders are rewritten against the same catalog.
    ASSERT_EQ(first.workflows.all.size(), 7U);
    EXPECT_EQ(first.workflows, second.workflows);
    // The battery workflow comes last and names a capability this catalog disables, so its
    // placeholder stays as written. The first workflow names the enabled get_status, whose
    // placeholder has become a tool name in backquotes.
    const auto& battery = first.workflows.all.back();
    EXPECT_EQ(battery.name, "battery");
    EXPECT_NE(battery.body.find("{{tool:get_battery_status}}"), std::string::npos);
    EXPECT_EQ(first.workflows.all.front().body.find("{{tool:get_status}}"), std::string::npos);
    EXPECT_NE(first.workflows.all.front().body.find("`mcp_sparrowick_get_status`"), std::string::npos);
}

TEST(ChatToolSet, ACatalogThatEnablesNothingRegistersNoNames) {
    const RuvoModuleInterface::ChatToolSource source{std::make_shared<CountingInvoker>(),
                                                     catalogOf({{"get_status", false}})};
    const auto set = ChatToolSet::make(source, RuvoModule::RuvoModuleResources::bundle());
    RuvoHarness::ToolRegistry registry;
    EXPECT_TRUE(set.tools.registerTools(registry).empty());
    EXPECT_EQ(registry.toolCount(), 0U);
    // Disabled capabilities do not keep workflows from loading; only the tools are filtered at
    // this point.
    EXPECT_EQ(set.workflows.all.size(), 7U);
}

} // namespace
