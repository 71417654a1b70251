#pragma once

namespace Platform::Analytics {

/// Where a request to connect a mail account came from.
enum class MailConnectEntryPoint {
    toolBench,
    announcement,
    notificationCentre,
    onboarding,
};

} // namespace Platform::Analytics
