#pragma once

#include <RuvoModuleInterface/NFRTelemetryEvent.hpp>
#include <RuvoModuleInterface/RuvoAnalyticsEvent.hpp>

#include <functional>

namespace RuvoModuleInterface {

/// The host's telemetry and analytics sinks. Each closure may be called from any thread.
struct RuvoChatTelemetry {
    /// Hands a non-functional telemetry event to the host.
    std::function<void(const NFRTelemetryEvent&)> send;
    /// Whether the user currently shares conversations.
    std::function<bool()> isSharingConversations;
    /// Hands a product analytics event to the host.
    std::function<void(const RuvoAnalyticsEvent&)> analytics;
};

} // namespace RuvoModuleInterface
