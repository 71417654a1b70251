// One tool call of an agent through the skill server's handler: the first line is the tool name, the rest the
// argument bytes. The stand-in worker serves the decoded arguments back as its structured result, so the worker
// documents the handler learns from are fuzzed too. Every call gives one outcome whose structured content is JSON;
// nothing escapes.
#include "FuzzCheck.hpp"

#include <SparrowickRSkill/CapabilityToolHandling.hpp>

#include <RSkillContractCore/JSONValue.hpp>

namespace {

using namespace SparrowickRSkill;

class EchoWorker final : public CapabilityForwarding {
public:
    explicit EchoWorker(bool failing) : failing_(failing) {}
    CleanupLinkCore::BridgeInvocationOutcome invoke(const std::string&, RSkillContractCore::JSONValue arguments,
                                                    Progress progress, Ask ask,
                                                    std::function<void()> onWaitingForWorker) const override {
        onWaitingForWorker();
        progress(0.5, "stage");
        (void)ask(CleanupLinkCore::BridgeQuestion::quitApps({"App"}));
        return CleanupLinkCore::BridgeInvocationOutcome::served({"served", std::move(arguments), failing_});
    }

private:
    bool failing_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RuvoFuzz::TwoParts parts(RuvoFuzz::text(data, size));
    const CapabilityToolHandling handler(
        std::make_shared<EchoWorker>(size % 2 == 1), std::make_shared<CleanupConfirmation>(),
        std::make_shared<PerformanceConfirmation>(), std::make_shared<WorkerCallHistory>(), [](const std::string&) {});
    const Platform::SkillServer::ToolCallContext context{
        nullptr, [](const Platform::SkillServer::ConfirmationPrompt& prompt) {
            return prompt.message.empty() ? std::optional<Platform::SkillServer::ConfirmationAnswer>()
                                          : Platform::SkillServer::ConfirmationAnswer::allowed;
        }};
    const std::string tool(parts.first);
    // Twice, so the second call meets what the first taught the actors.
    for (int round = 0; round < 2; ++round) {
        const auto outcome = handler.handle(tool, parts.second, context);
        (void)RSkillContractCore::decodeJSONValue(outcome.structuredContent.bytes());
    }
    return 0;
}
