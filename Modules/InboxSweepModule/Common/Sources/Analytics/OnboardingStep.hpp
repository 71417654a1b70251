#pragma once

#include <string_view>

namespace InboxSweepModule {

/// A step of the onboarding carousel as analytics reports it.
enum class OnboardingStep { shown, next, closed };

/// "Show", "Next", "Close".
[[nodiscard]] constexpr std::string_view action(OnboardingStep step) {
    switch (step) {
    case OnboardingStep::shown:
        return "Show";
    case OnboardingStep::next:
        return "Next";
    case OnboardingStep::closed:
        return "Close";
    }
    return {};
}

} // namespace InboxSweepModule
