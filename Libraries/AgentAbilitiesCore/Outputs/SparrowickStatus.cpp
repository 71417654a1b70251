/*
 * Builds the status sentence from the version and two flags; with no version and both flags false
 * it reads "Sparrowick is not running; ..." and is still complete.
 */
#include <AgentAbilitiesCore/Outputs/SparrowickStatus.hpp>

namespace AgentAbilitiesCore {

std::string SparrowickStatus::sentence() const {
    std::string text = "Sparrowick";
    if (appVersion) {
        text.append(" ").append(*appVersion);
    }
    text.append(isRunning ? " is running; " : " is not running; ");
    text.append(isAccessEnabled ? "Ruvo may use it"
                                : "\"Allow Ruvo to use Sparrowick\" is turned off in Sparrowick Settings");
    return text.append(".");
}

} // namespace AgentAbilitiesCore
