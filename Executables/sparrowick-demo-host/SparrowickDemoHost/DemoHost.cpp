#include <SparrowickDemoHost/DemoHost.hpp>

#include <SparrowickDemoHost/DemoCapabilityBridgePort.hpp>
#include <SparrowickDemoHost/DemoData.hpp>
#include <SparrowickDemoHost/DemoHandlers.hpp>
#include <SparrowickDemoHost/DemoHostCommandLine.hpp>

#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <CleanupLinkCore/Identity/ProcessCodeCheck.hpp>
#include <CleanupLinkCore/Server/BridgeEnablementProviding.hpp>
#include <CleanupLinkCore/Server/CleanupBridgeServer.hpp>
#include <CleanupLinkCore/Transport/FrameChannel.hpp>
#include <CleanupLinkCore/Transport/SocketPairServerTransport.hpp>

#include <RSkillContractCore/RSkillIdentity.hpp>

#include <Platform/Concurrency/ProgramEnd.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <latch>
#include <vector>

namespace SparrowickDemoHost {

namespace CodeCheck = CleanupLinkCore::ProcessCodeCheck;

namespace {

class AlwaysEnabled final : public CleanupLinkCore::BridgeEnablementProviding {
public:
    bool isAccessEnabled() override { return true; }
};

} // namespace

DemoHost::DemoHost()
    : engine_(DemoData::cleaningEngine()), performance_(DemoData::performancePort()),
      invoker_(std::make_shared<CapabilityFront::InAppCapabilityInvoker>(
          AgentAbilitiesCore::SparrowickCapabilityCatalog::v1(),
          demoHandlers(engine_, performance_, CapabilityFront::CleanupHostProfile::rSkill(), nullptr))) {}

std::shared_ptr<CleanupLinkCore::CapabilityBridgePort> DemoHost::capabilityPort() const {
    return std::make_shared<DemoCapabilityBridgePort>(invoker_);
}

int DemoHost::serveWorker(int descriptor, const Log& log) const {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISSOCK(status.st_mode)) {
        log("descriptor " + std::to_string(descriptor) + " is not a socket");
        return 1;
    }
    const auto requirement = CodeCheck::CodeRequirement::make(
        CodeCheck::requirement(RSkillContractCore::RSkillIdentity::dravixTeamID).value_or(""),
        expectedSkillServer().string());
    // The skill server is the parent that started this worker: it must have made the socket pair, run the expected
    // program, and be the sender of every frame, so that no other process holding its end is served.
    const pid_t skillServer = ::getppid();
    std::latch ended(1);
    {
        CleanupLinkCore::CleanupBridgeServer server(
            std::make_shared<CleanupLinkCore::SocketPairServerTransport>(
                CleanupLinkCore::FrameChannel::make(descriptor), [&ended] { ended.count_down(); }),
            capabilityPort(), std::make_shared<AlwaysEnabled>(), log,
            [descriptor, skillServer, requirement] {
                return CodeCheck::failure(CodeCheck::CreatorOf{descriptor}, skillServer, requirement);
            },
            [skillServer](CleanupLinkCore::FrameSender sender) {
                return CodeCheck::failure(CodeCheck::SentBy{sender}, skillServer);
            });
        server.start();
        ended.wait();
    }
    // The calls' jobs may still be taking their last steps: they end before `main` returns into the exit handlers
    // that destroy the statics they read.
    Platform::Concurrency::ProgramEnd::cancelAllTasks();
    (void)Platform::Concurrency::ProgramEnd::waitForRunningJobs(std::chrono::steady_clock::now() +
                                                                std::chrono::seconds(5));
    return 0;
}

std::filesystem::path DemoHost::expectedSkillServer() {
    std::error_code error;
    const auto own = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !own.is_absolute()) {
        return {}; // no file to expect: every peer is refused
    }
    return own.parent_path() / "sparrowick-rskill";
}

void DemoHost::log(const std::string& line) {
    const auto text = std::string(DemoHostCommandLine::program) + ": " + line + "\n";
    while (::write(STDERR_FILENO, text.data(), text.size()) == -1 && errno == EINTR) {
    }
}

} // namespace SparrowickDemoHost
