/*
 * Maps the call's screen argument to a Screen value, asks the host to open it and words the
 * outcome as a message. Only an absent or unlisted argument fails the call; a screen that did not
 * open is reported as a success whose text says so.
 */
#include <CapabilityFront/System/OpenSparrowickHandler.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/OpenSparrowickTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;

std::string_view OpenSparrowickHandler::rawValue(Screen screen) {
    // The enumerator's position is the index, so Screen and the catalog's array must keep the same
    // order: uninstallSparrowick reads entry 0 and checkForUpdates entry 1.
    return SparrowickCapabilityCatalog::openSparrowickScreens[static_cast<std::size_t>(screen)];
}

std::optional<OpenSparrowickHandler::Screen> OpenSparrowickHandler::screen(std::string_view raw) {
    for (const auto candidate : {Screen::uninstallSparrowick, Screen::checkForUpdates}) {
        if (rawValue(candidate) == raw) {
            return candidate;
        }
    }
    return std::nullopt;
}

OpenSparrowickHandler::OpenSparrowickHandler(std::function<Outcome(Screen)> open)
    : id_(CapabilityID::openSparrowick), open_(std::move(open)) {}

CapabilityResult OpenSparrowickHandler::handle(const CapabilityInvocation&, const CapabilityArguments& arguments,
                                               const Progress&) const {
    const auto raw = arguments.string(SparrowickCapabilityCatalog::parameterScreen);
    // A missing argument and an unknown value both end as nullopt here, so they share one failure
    // and open_ is not called for either.
    const auto chosen = raw ? screen(*raw) : std::nullopt;
    if (!chosen) {
        return CapabilityResult::failure(CapabilityFailure::invalidInput("screen", "must be one of the listed values"));
    }
    const auto outcome = open_(*chosen);
    std::string text;
    if (const auto* store = std::get_if<UpdatesThrough>(&outcome)) {
        text = OpenSparrowickTool::Texts::updatesThrough(store->store);
    } else if (std::holds_alternative<NotOpened>(outcome)) {
        text = OpenSparrowickTool::Texts::notOpened;
    } else {
        text = *chosen == Screen::uninstallSparrowick ? OpenSparrowickTool::Texts::uninstallOpened
                                                      : OpenSparrowickTool::Texts::updateCheckOpened;
    }
    return CapabilityResult::success(CapabilityPayload::message(std::move(text)));
}

} // namespace CapabilityFront
