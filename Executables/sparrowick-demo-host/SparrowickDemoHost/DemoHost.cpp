#include <SparrowickDemoHost/DemoHost.hpp>

#include <SparrowickDemoHost/DemoCapabilityBridgePort.hpp>
#include <SparrowickDemoHost/DemoData.hpp>
#include <SparrowickDemoHost/DemoHostCommandLine.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <CleanupLinkCore/Identity/ProcessCodeCheck.hpp>
#include <CleanupLinkCore/Server/BridgeEnablementProviding.hpp>
#include <CleanupLinkCore/Server/CleanupBridgeServer.hpp>
#include <CleanupLinkCore/Transport/FrameChannel.hpp>
#include <CleanupLinkCore/Transport/SocketPairServerTransport.hpp>

#include <RSkillContractCore/RSkillIdentity.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <latch>
#include <vector>

namespace SparrowickDemoHost {

namespace CodeCheck = CleanupLinkCore::ProcessCodeCheck;

namespace {

class AlwaysEnabled final : public CleanupLinkCore::BridgeEnablementProviding {
public:
    bool isAccessEnabled() override { return true; }
};

/// The handlers of the capabilities the demo data can answer; every other capability is unavailable here.
std::vector<CapabilityFront::InAppCapabilityInvoker::Handler>
handlers(const std::shared_ptr<CapabilityFront::FakeCleaningEngine>&,
         const std::shared_ptr<CapabilityFront::FakePerformancePort>&) {
    return {};
}

} // namespace

DemoHost::DemoHost()
    : engine_(DemoData::cleaningEngine()), performance_(DemoData::performancePort()),
      invoker_(std::make_shared<CapabilityFront::InAppCapabilityInvoker>(
          AgentAbilitiesCore::SparrowickCapabilityCatalog::v1(), handlers(engine_, performance_))) {}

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
    std::latch ended(1);
    {
        CleanupLinkCore::CleanupBridgeServer server(
            std::make_shared<CleanupLinkCore::SocketPairServerTransport>(
                CleanupLinkCore::FrameChannel::make(descriptor), [&ended] { ended.count_down(); }),
            capabilityPort(), std::make_shared<AlwaysEnabled>(), log, [descriptor, requirement] {
                return CodeCheck::failure(CodeCheck::CreatorOf{descriptor}, ::getppid(), requirement);
            });
        server.start();
        ended.wait();
    }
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
