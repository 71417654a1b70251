#pragma once

#include <functional>

namespace RuvoModuleInterface {

/// What the agreements screen's links do. Called on the main thread.
struct RuvoAgreementsNavigation {
    std::function<void()> openTermsOfService;
    std::function<void()> openPrivacyPolicy;
    std::function<void()> openSettings;
    std::function<void()> contactSupport;
};

} // namespace RuvoModuleInterface
