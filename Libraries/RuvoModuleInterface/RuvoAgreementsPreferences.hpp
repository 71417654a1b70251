#pragma once

#include <functional>

namespace RuvoModuleInterface {

/// The host-kept record of whether the user accepted the assistant's agreements. Both closures may be called from
/// any thread.
struct RuvoAgreementsPreferences {
    std::function<bool()> isAccepted;
    std::function<void(bool)> setAccepted;
};

} // namespace RuvoModuleInterface
