#include <SparrowickRSkill/HeadlessComposition.hpp>

#include <SparrowickRSkill/ToolCallOutcomes.hpp>
#include <SparrowickRSkill/WorkerLauncher.hpp>

#include <AgentAbilitiesCore/Definitions/WorkerFailureTexts.hpp>

#include <CleanupLinkCore/Identity/ProcessCodeCheck.hpp>
#include <CleanupLinkCore/Transport/SocketPairClientTransport.hpp>

#include <RSkillContractCore/RSkillIdentity.hpp>

#include <unistd.h>

#include <cerrno>

namespace SparrowickRSkill {

namespace CodeCheck = CleanupLinkCore::ProcessCodeCheck;

// The newline is joined on first so the line goes out in a single write. An interrupted write is
// repeated; other errors are dropped, as there is nowhere left to report them.
void HeadlessComposition::log(const std::string& message) {
    const auto line = "sparrowick-rskill: " + message + "\n";
    while (::write(STDERR_FILENO, line.data(), line.size()) == -1 && errno == EINTR) {
    }
}

// Climbs exactly four folders: /Apps/X.app/Contents/A/B/C goes through B, A and Contents to X.app.
// The root is its own parent, so a path that is too short ends with none.
std::optional<std::filesystem::path> HeadlessComposition::hostApplicationURL(const std::filesystem::path& skillBundle) {
    auto host = skillBundle;
    if (!host.has_filename()) {
        host = host.parent_path(); // a folder written with its trailing slash
    }
    for (int level = 0; level < 4; ++level) {
        if (!host.has_relative_path()) {
            return std::nullopt;
        }
        host = host.parent_path();
    }
    if (host.extension() != ".app") {
        return std::nullopt;
    }
    return host;
}

// Null means no usable host was found; makeForwarding relies on that to choose its fallback.
std::shared_ptr<CleanupLinkCore::CleanupBridgeClient>
HeadlessComposition::makeBridgeClient(const Platform::Foundation::Bundle& bundle, const Log& log) {
    const auto identifier = bundle.infoText(hostBundleIdentifierKey).value_or("");
    const auto hostURL = hostApplicationURL(bundle.resourcePath());
    if (!hostURL) {
        return nullptr;
    }
    const Platform::Foundation::Bundle host(*hostURL);
    if (!host.infoDictionary()) {
        return nullptr;
    }
    const auto executable = host.executablePath();
    if (!executable) {
        return nullptr;
    }
    auto requirement = CodeCheck::requirement(identifier, RSkillContractCore::RSkillIdentity::dravixTeamID,
                                              CodeCheck::requiresDeveloperID);
    if (!requirement) {
        return nullptr;
    }
    auto launcher = std::make_shared<const WorkerLauncher>(
        *executable, CodeCheck::CodeRequirement::make(std::move(*requirement), executable->string()), log);
    // The lambda shares ownership of the launcher, keeping it alive as long as the transport holds
    // the function. Nothing is launched here.
    auto transport =
        std::make_shared<CleanupLinkCore::SocketPairClientTransport>([launcher] { return launcher->launch(); });
    return std::make_shared<CleanupLinkCore::CleanupBridgeClient>(std::move(transport), log);
}

std::shared_ptr<const CapabilityForwarding>
HeadlessComposition::makeForwarding(const Platform::Foundation::Bundle& bundle, const Log& log) {
    if (auto client = makeBridgeClient(bundle, log)) {
        return std::make_shared<const BridgeClientForwarding>(std::move(client));
    }
    return std::make_shared<const NoWorker>();
}

} // namespace SparrowickRSkill

namespace SparrowickRSkill {

// Each handler starts with new, empty confirmation and history objects, so two handlers share
// nothing learned from results.
std::shared_ptr<const CapabilityToolHandling>
HeadlessComposition::makeHandler(const Platform::Foundation::Bundle& bundle, const Log& log) {
    return std::make_shared<const CapabilityToolHandling>(
        makeForwarding(bundle, log), std::make_shared<CleanupConfirmation>(),
        std::make_shared<PerformanceConfirmation>(), std::make_shared<WorkerCallHistory>(), log);
}

// The message is passed on unchanged; the text is the message plus, for two codes, a space and a
// fixed rule. With other codes both are equal.
Platform::SkillServer::ToolCallOutcome HeadlessComposition::errorOutcome(const std::string& code,
                                                                         const std::string& message) {
    using AgentAbilitiesCore::WorkerFailureTexts;
    std::string text = message;
    if (code == "invalid_input") {
        text += ' ';
        text += WorkerFailureTexts::invalidArgumentsRule;
    } else if (code == "internal_error") {
        text += ' ';
        text += WorkerFailureTexts::shellInternalErrorRule;
    }
    return ToolCallOutcomes::outcome(CleanupLinkCore::BridgeInvocationResult::failure(code, message, std::move(text)));
}

} // namespace SparrowickRSkill
