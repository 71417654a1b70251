#include <SparrowickDemoHost/DemoHost.hpp>

#include <SparrowickDemoHost/DemoCapabilityBridgePort.hpp>
#include <SparrowickDemoHost/DemoData.hpp>
#include <SparrowickDemoHost/DemoHandlers.hpp>
#include <SparrowickDemoHost/DemoHostCommandLine.hpp>
#include <SparrowickDemoHost/EndingSignals.hpp>

#include <CapabilityFront/Cleanup/CleanupHostProfile.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>

#include <CleanupLinkCore/Identity/ProcessCodeCheck.hpp>
#include <CleanupLinkCore/Server/BridgeEnablementProviding.hpp>
#include <CleanupLinkCore/Server/CleanupBridgeServer.hpp>
#include <CleanupLinkCore/Transport/FrameChannel.hpp>
#include <CleanupLinkCore/Transport/SocketPairServerTransport.hpp>

#include <RSkillContractCore/RSkillIdentity.hpp>

#include <Platform/Concurrency/ProgramEnd.hpp>
#include <Platform/ProcessIdentity/UniqueDescriptor.hpp>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace SparrowickDemoHost {

namespace CodeCheck = CleanupLinkCore::ProcessCodeCheck;

namespace {

class AlwaysEnabled final : public CleanupLinkCore::BridgeEnablementProviding {
public:
    bool isAccessEnabled() override { return true; }
};

extern "C" void ignoreBrokenPipe(int) {}

/// A write to a pipe whose reader has gone fails (EPIPE) instead of ending the process. Caught rather than ignored,
/// as the skill server does: an ignored signal would stay ignored in whatever this process starts.
void surviveBrokenPipes() {
    struct sigaction action {};
    action.sa_handler = ignoreBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPIPE, &action, nullptr);
}

/// Waits until SIGTERM comes or `closed` is signalled; true for SIGTERM.
bool waitForEnd(const EndingSignals& termination, int closed) {
    pollfd watched[2] = {{termination.descriptor(), POLLIN, 0}, {closed, POLLIN, 0}};
    while (::poll(watched, 2, -1) < 0 && errno == EINTR) {
    }
    return (watched[0].revents & POLLIN) != 0;
}

/// `duration` in seconds, as short as it goes: "5", "0.1".
std::string seconds(std::chrono::milliseconds duration) {
    std::ostringstream text;
    text << std::chrono::duration<double>(duration).count();
    return text.str();
}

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
    return serveWorker(descriptor, capabilityPort(), log);
}

int DemoHost::serveWorker(int descriptor, std::shared_ptr<CleanupLinkCore::CapabilityBridgePort> port, const Log& log,
                          std::chrono::milliseconds workBound) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISSOCK(status.st_mode)) {
        log("descriptor " + std::to_string(descriptor) + " is not a socket");
        return 1;
    }
    surviveBrokenPipes();
    const EndingSignals termination({SIGTERM}, false);
    const Platform::ProcessIdentity::UniqueDescriptor closed(::eventfd(0, EFD_CLOEXEC));
    if (termination.descriptor() < 0 || closed.get() < 0) {
        log(std::string("cannot watch for the end: ") + std::strerror(errno));
        return 1;
    }
    const auto requirement = CodeCheck::CodeRequirement::make(
        CodeCheck::requirement(RSkillContractCore::RSkillIdentity::dravixTeamID).value_or(""),
        expectedSkillServer().string());
    // The skill server is the parent that started this worker: it must have made the socket pair, run the expected
    // program, and be the sender of every frame, so that no other process holding its end is served.
    const pid_t skillServer = ::getppid();
    {
        CleanupLinkCore::CleanupBridgeServer server(
            std::make_shared<CleanupLinkCore::SocketPairServerTransport>(
                CleanupLinkCore::FrameChannel::make(descriptor),
                [closed = closed.get()] { (void)::eventfd_write(closed, 1); }),
            std::move(port), std::make_shared<AlwaysEnabled>(), log,
            [descriptor, skillServer, requirement] {
                return CodeCheck::failure(CodeCheck::CreatorOf{descriptor}, skillServer, requirement);
            },
            [skillServer](CleanupLinkCore::FrameSender sender) {
                return CodeCheck::failure(CodeCheck::SentBy{sender}, skillServer);
            });
        server.start();
        if (waitForEnd(termination, closed.get())) {
            log("ending on TERM");
        }
        // The server's end closes the connection and cancels the calls.
    }
    // Every task left stops at its next wait.
    Platform::Concurrency::ProgramEnd::cancelAllTasks();
    if (!Platform::Concurrency::ProgramEnd::waitForRunningJobs(std::chrono::steady_clock::now() + workBound)) {
        // Returning would destroy the statics that work still reads: the process ends without its exit handlers.
        log("work still running after " + seconds(workBound) + " s; ending without it");
        std::fflush(nullptr);
        ::_exit(0);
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
