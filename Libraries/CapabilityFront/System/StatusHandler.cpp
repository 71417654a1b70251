/*
 * Answers a status request from values fixed at construction plus the access switch, which is
 * asked anew on each call.
 */
#include <CapabilityFront/System/StatusHandler.hpp>

#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;

StatusHandler::StatusHandler(std::string appVersion, std::shared_ptr<ServerEnablementProviding> enablement,
                             ContractVersion contractVersion)
    : id_(CapabilityID::getStatus), appVersion_(std::move(appVersion)), enablement_(std::move(enablement)),
      contractVersion_(contractVersion) {}

CapabilityResult StatusHandler::handle(const CapabilityInvocation&, const CapabilityArguments&, const Progress&) const {
    SparrowickStatus status;
    status.appVersion = appVersion_;
    status.isRunning = true;
    // A null enablement reads as access switched off and is not dereferenced. Off is a value in
    // the status, not a failure.
    status.isAccessEnabled = enablement_ && enablement_->isEnabled();
    status.contractVersion = contractVersion_.description();
    return CapabilityResult::success(CapabilityPayload(std::move(status)));
}

} // namespace CapabilityFront
