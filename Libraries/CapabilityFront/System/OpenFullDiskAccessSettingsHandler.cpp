/*
 * Answers a call to open the Full Disk Access settings through two injected functions: a quick
 * check, then a card that waits for the user. The card is asked for only when the check says no,
 * and both functions must be set, since calling an empty std::function throws.
 */
#include <CapabilityFront/System/OpenFullDiskAccessSettingsHandler.hpp>

#include <AgentAbilitiesCore/Definitions/OpenFullDiskAccessSettingsTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
using Texts = OpenFullDiskAccessSettingsTool::Texts;

OpenFullDiskAccessSettingsHandler::OpenFullDiskAccessSettingsHandler(std::function<bool()> isGranted,
                                                                     std::function<CardAnswer()> askOnCard)
    : id_(CapabilityID::openFullDiskAccessSettings), isGranted_(std::move(isGranted)),
      askOnCard_(std::move(askOnCard)) {}

CapabilityResult OpenFullDiskAccessSettingsHandler::handle(const CapabilityInvocation&, const CapabilityArguments&,
                                                           const Progress&) const {
    if (isGranted_()) {
        return CapabilityResult::success(CapabilityPayload::message(Texts::alreadyGranted()));
    }
    // A decline or a card that could not be shown still counts as success, with a message telling
    // what happened. There is no default, so an answer added to CardAnswer without a case here
    // would end in the cancelled failure below.
    switch (askOnCard_()) {
    case CardAnswer::granted:
        return CapabilityResult::success(CapabilityPayload::message(Texts::granted()));
    case CardAnswer::declined:
        return CapabilityResult::success(CapabilityPayload::message(Texts::declined()));
    case CardAnswer::notShown:
        return CapabilityResult::success(CapabilityPayload::message(Texts::notShown()));
    case CardAnswer::replaced:
        break;
    }
    // Another card took this one's place: the user never answered it.
    return CapabilityResult::failure(CapabilityFailure::cancelled());
}

} // namespace CapabilityFront
