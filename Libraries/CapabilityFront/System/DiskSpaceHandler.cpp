/*
 * Answers a request by asking its port once for the disk record and wrapping it in a success
 * payload, whatever the arguments say.
 */
#include <CapabilityFront/System/DiskSpaceHandler.hpp>

#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;

DiskSpaceHandler::DiskSpaceHandler(std::shared_ptr<DiskSpacePort> port)
    : id_(CapabilityID::getDiskSpace), port_(std::move(port)) {}

CapabilityResult DiskSpaceHandler::handle(const CapabilityInvocation&, const CapabilityArguments&,
                                          const Progress&) const {
    // A null port and a port that reads nothing both end as an empty optional, so they share one
    // failure.
    auto space = port_ ? port_->startupDiskSpace() : std::nullopt;
    if (!space) {
        return CapabilityResult::failure(CapabilityFailure::unavailable(std::string(unreadableReason), false));
    }
    return CapabilityResult::success(CapabilityPayload(std::move(*space)));
}

} // namespace CapabilityFront
