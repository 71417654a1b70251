#pragma once

#include <RuvoComponents/Transcript/ChatTrackerType.hpp>

#include <RuvoModuleInterface/RuvoAnalyticsEvent.hpp>

#include <functional>

namespace RuvoModule {

/// The chat transcript's moments as the assistant's analytics events. No chat identifier or detail goes into an
/// event.
class ChatAnalyticsTracker final : public RuvoComponents::ChatTrackerType {
public:
    /// Called on the caller's thread.
    using Track = std::function<void(const RuvoModuleInterface::RuvoAnalyticsEvent&)>;

    explicit ChatAnalyticsTracker(Track track) : track(std::move(track)) {}

    void trackClearChatClicked(const ChatID& chatID) override;
    /// Only the install-the-app card is reported.
    void trackChatMessageCreated(const ChatID& chatID, const RuvoComponents::ChatUIMessage& message) override;
    /// Not reported.
    void trackSaveMemory(const ChatID& chatID, const std::string& localTaskID, const std::string& memoryKey,
                         const std::string& tarnInferenceID) override;
    void trackInstallRuvoAppTapped(const ChatID& chatID,
                                   const std::optional<std::string>& requestedCapability) override;

    const Track track;
};

} // namespace RuvoModule
