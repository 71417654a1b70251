/*
 * Sends calls through the port the way a skill host would and checks what reaches the other side
 * and what comes back. The first two tests put a `ScriptedInvoker` behind the port, so the
 * invocation, the progress and the fixed answer can be compared exactly. The last two take the
 * port from a `DemoHost` and read the call records of its cleaning engine and performance port, to
 * tell a call that was served from one that was turned away.
 */
#include <SparrowickDemoHost/DemoCapabilityBridgePort.hpp>
#include <SparrowickDemoHost/DemoHost.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace SparrowickDemoHost {
namespace {

using AgentAbilitiesCore::CapabilityInvocation;
using AgentAbilitiesCore::CapabilityProgress;
using AgentAbilitiesCore::CapabilityResult;
using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONValue;

/// Answers a fixed result after reporting two steps, and keeps the invocations it saw.
class ScriptedInvoker final : public AgentAbilitiesCore::CapabilityInvoking {
public:
    explicit ScriptedInvoker(CapabilityResult result) : result_(std::move(result)) {}

    CapabilityResult invoke(const CapabilityInvocation& invocation, Progress progress) override {
        {
            std::lock_guard lock(mutex_);
            seen_.push_back(invocation);
        }
        // Reported after the mutex is released, so a progress callback can call `seen()` without a
        // deadlock.
        progress(CapabilityProgress(0.25, "scanning"));
        progress(CapabilityProgress(1));
        return result_;
    }

    // A copy made under the lock, so the caller can go through it while further calls come in.
    [[nodiscard]] std::vector<CapabilityInvocation> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    const CapabilityResult result_;
    mutable std::mutex mutex_;
    std::vector<CapabilityInvocation> seen_; // guarded by mutex_
};

// One progress report as the port's caller received it; the comparison lets a test check a whole
// sequence, order included.
struct Step {
    double fraction;
    std::optional<std::string> stage;
    friend bool operator==(const Step&, const Step&) = default;
};

// Null when the value is no object, so the tests assert on it before they look a key up.
const JSONObject* object(const JSONValue& value) {
    return value.objectValue();
}

TEST(DemoCapabilityBridgePort, ASkillHostCallReachesTheInvokerWithItsArgumentsAndProgress) {
    auto invoker = std::make_shared<ScriptedInvoker>(
        CapabilityResult::success(AgentAbilitiesCore::CapabilityPayload::message("Done.")));
    DemoCapabilityBridgePort port(invoker);
    std::vector<Step> steps;
    bool asked = false;
    const auto result = port.invoke(
        "browse_scan", JSONObject{{"scan_id", "scan-1"}, {"limit", std::int64_t{5}}},
        [&](double fraction, const std::optional<std::string>& stage) {
            steps.push_back({fraction, stage});
        },
        [&](const CleanupLinkCore::BridgeQuestion&) { return asked = true; });

    const auto seen = invoker->seen();
    // Asserted before `front()`, which is undefined on an empty vector.
    ASSERT_EQ(seen.size(), 1U);
    const auto& invocation = seen.front();
    EXPECT_EQ(invocation.id.rawValue(), "browse_scan");
    EXPECT_EQ(invocation.caller, AgentAbilitiesCore::CapabilityCaller::rSkill);
    EXPECT_EQ(invocation.arguments, (AgentAbilitiesCore::CapabilityArgumentMap{{"scan_id", JSONValue("scan-1")},
                                                                               {"limit", JSONValue(std::int64_t{5})}}));
    // The invoker's second report has no stage and has to arrive as `nullopt`, not as an empty
    // text or a repeated "scanning".
    EXPECT_EQ(steps, (std::vector<Step>{{0.25, "scanning"}, {1, std::nullopt}}));
    // The invoker asks nothing, so the question callback must not have run.
    EXPECT_FALSE(asked);
    EXPECT_FALSE(result.isError);
    EXPECT_EQ(result.text, "Done.");
    ASSERT_NE(object(result.structured), nullptr);
    EXPECT_EQ(*object(result.structured)->find("message"), JSONValue("Done."));

    (void)port.invoke("get_status", nullptr, {}, {});
    // The call before this passed null arguments and empty callbacks. It still reaches the
    // invoker, with an empty argument map, although `ScriptedInvoker` reports its two steps there
    // as well.
    ASSERT_EQ(invoker->seen().size(), 2U);
    EXPECT_TRUE(invoker->seen().back().arguments.empty());
}

TEST(DemoCapabilityBridgePort, CallsItCannotMakeFailWithTheirCodeInFrontOfTheText) {
    struct Case {
        const char* name;
        std::string capability;
        JSONValue arguments;
        std::string code;
    };
    // Each row has one thing wrong: the first pairs a bad identifier with valid arguments, the
    // other two a valid identifier with arguments that are no object.
    const Case cases[] = {
        {"an identifier no capability can have", "Scan Junk!", JSONObject{}, "unavailable"},
        {"arguments that are a list", "scan_junk", Platform::Foundation::JSONArray{}, "invalid_input"},
        {"arguments that are a text", "scan_junk", JSONValue("all"), "invalid_input"},
    };
    auto invoker = std::make_shared<ScriptedInvoker>(
        CapabilityResult::success(AgentAbilitiesCore::CapabilityPayload::message("never answered")));
    DemoCapabilityBridgePort port(invoker);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto result = port.invoke(testCase.capability, testCase.arguments, {}, {});
        EXPECT_TRUE(result.isError);
        // The code appears twice, in brackets before the text and as a field of the structured
        // result: a list as arguments gives "[invalid_input] " and a `code` of "invalid_input".
        EXPECT_TRUE(result.text.starts_with("[" + testCase.code + "] ")) << result.text;
        ASSERT_NE(object(result.structured), nullptr);
        EXPECT_EQ(*object(result.structured)->find("code"), JSONValue(testCase.code));
    }
    // The port answered these itself: the invoker would have recorded a call before answering it.
    EXPECT_TRUE(invoker->seen().empty());
}

TEST(DemoCapabilityBridgePort, TheDemoHostAnswersUnavailableForToolsItHasNoHandlerFor) {
    const DemoHost host;
    const auto port = host.capabilityPort();
    for (const char* capability : {"get_status", "get_battery_status", "describe_folders", "list_installed_apps"}) {
        SCOPED_TRACE(capability);
        const auto result = port->invoke(capability, JSONObject{}, {}, {});
        EXPECT_TRUE(result.isError);
        EXPECT_TRUE(result.text.starts_with("[unavailable] This capability isn't available.")) << result.text;
    }
    // An unavailable tool must not have touched the demo data on its way to the refusal.
    EXPECT_TRUE(host.cleaningEngine()->calls().empty());
    EXPECT_TRUE(host.performancePort()->calls().empty());
}

TEST(DemoCapabilityBridgePort, TheDemoHostServesItsScansAndPerformanceToolsFromTheDemoData) {
    using Operation = CapabilityFront::FakePerformancePort::Operation;
    struct Case {
        std::string capability;
        JSONObject arguments;
        std::string kind;
        std::vector<Operation> performanceCalls;
    };
    // The last column is compared in order. Asking for the scope "maintenance_tasks" still reads
    // the login items and the background items after the tasks, while the two scans leave the
    // performance port alone.
    const Case cases[] = {
        {"scan_junk", {}, "scan", {}},
        {"scan_app_leftovers", {}, "scan", {}},
        {"get_performance",
         {{"scope", "maintenance_tasks"}},
         "performance",
         {Operation::maintenanceTasks, Operation::loginItems, Operation::backgroundItems}},
        {"run_maintenance_tasks",
         {{"tasks", Platform::Foundation::JSONArray{JSONValue("flush_dns_cache")}}},
         "performance_action",
         {Operation::runMaintenanceTasks}},
        {"remove_performance_items",
         {{"items", Platform::Foundation::JSONArray{JSONValue("login.com.example.chatter")}}},
         "performance_action",
         {Operation::removeItems}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.capability);
        // A new host for each row, so its call records start empty and hold just this row's calls.
        const DemoHost host;
        std::vector<double> fractions;
        const auto result = host.capabilityPort()->invoke(
            testCase.capability, testCase.arguments,
            [&](double fraction, const std::optional<std::string>&) { fractions.push_back(fraction); }, {});
        EXPECT_FALSE(result.isError) << result.text;
        ASSERT_NE(object(result.structured), nullptr) << result.text;
        EXPECT_EQ(*object(result.structured)->find("kind"), JSONValue(testCase.kind)) << result.text;
        EXPECT_EQ(host.performancePort()->operations(), testCase.performanceCalls);
        // Progress and engine calls are checked for the scans alone; a performance row passes
        // whether or not it reports progress.
        if (testCase.kind == "scan") {
            EXPECT_FALSE(fractions.empty());
            EXPECT_FALSE(host.cleaningEngine()->calls().empty());
        }
    }
}

} // namespace
} // namespace SparrowickDemoHost
