#include <CapabilityFront/System/AllowHelperHandler.hpp>

#include <AgentAbilitiesCore/Definitions/AllowHelperTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;

AllowHelperHandler::AllowHelperHandler(std::function<bool()> checkIsAuthorized, std::function<bool()> open)
    : id_(CapabilityID::allowHelper), checkIsAuthorized_(std::move(checkIsAuthorized)), open_(std::move(open)) {}

// After opening, the agent's next call finds out whether the helper is now allowed; no second check here.
CapabilityResult AllowHelperHandler::handle(const CapabilityInvocation&, const CapabilityArguments&,
                                            const Progress&) const {
    const auto& text = checkIsAuthorized_() ? AllowHelperTool::Texts::alreadyAllowed()
                       : open_()            ? AllowHelperTool::Texts::opened()
                                            : AllowHelperTool::Texts::notOpened();
    return CapabilityResult::success(CapabilityPayload::message(text));
}

} // namespace CapabilityFront
