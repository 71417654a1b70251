/*
 * Puts an interaction error into words, adding the payload only for an invalid choice.
 */
#include <RuvoHarness/Model/UserInteractionError.hpp>

namespace RuvoHarness {

std::string UserInteractionError::description() const {
    switch (case_) {
    case Case::invalidChoice:
        return "Invalid choice: " + payload_;
    case Case::noDelegateAvailable:
        return "No user interaction delegate is available";
    case Case::canceled:
        break;
    }
    // Reached through the break of canceled.
    return "User interaction was canceled";
}

} // namespace RuvoHarness
