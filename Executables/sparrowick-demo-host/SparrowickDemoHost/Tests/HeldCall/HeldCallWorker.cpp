// The demo host's worker with a port whose every call holds on in its handler, the way a long clean does, after one
// progress report (held-call-worker <work> <the worker's command line>). The work "until cancelled" ends its call
// once it is cancelled; "past the end" holds on until the exit handlers have run and then reads a static they have
// destroyed, which AddressSanitizer reports. The wait for the calls' work is short for work that cannot end before
// the exit handlers run, and long for work that ends when cancelled, so that neither depends on the machine's pace.
#include <SparrowickDemoHost/DemoHost.hpp>
#include <SparrowickDemoHost/DemoHostCommandLine.hpp>

#include <CleanupLinkCore/Testing/FakeCapabilityBridgePort.hpp>

#include <Platform/Concurrency/Testing/WorkPastTheEnd.hpp>
#include <Platform/Concurrency/Wait.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

using CleanupLinkCore::BridgeInvocationResult;
using CleanupLinkCore::Testing::FakeCapabilityBridgePort;
namespace WorkPastTheEnd = Platform::Concurrency::Testing::WorkPastTheEnd;

BridgeInvocationResult holdUntilCancelled() {
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    (void)Platform::Concurrency::waitUnlessCancelled(never, lock, [] { return false; });
    return BridgeInvocationResult("cancelled", nullptr, false);
}

BridgeInvocationResult holdPastTheEnd() {
    WorkPastTheEnd::holdOn();
    const auto read = WorkPastTheEnd::readOnceTheExitHandlersBegin();
    return BridgeInvocationResult("read " + std::to_string(read), nullptr, false);
}

} // namespace

int main(int argc, char** argv) {
    using SparrowickDemoHost::DemoHost;
    if (argc < 2) {
        return 2;
    }
    const bool pastTheEnd = std::string_view(argv[1]) == "past the end";
    const auto descriptor =
        SparrowickDemoHost::DemoHostCommandLine::workerDescriptor(std::vector<std::string>(argv + 2, argv + argc));
    if (!descriptor) {
        return 2;
    }
    auto port =
        std::make_shared<FakeCapabilityBridgePort>([pastTheEnd](const auto&, const auto& progress, const auto&) {
            progress(0.5, "holding");
            return pastTheEnd ? holdPastTheEnd() : holdUntilCancelled();
        });
    return DemoHost::serveWorker(*descriptor, std::move(port), &DemoHost::log,
                                 pastTheEnd ? std::chrono::milliseconds(100) : std::chrono::minutes(10));
}
