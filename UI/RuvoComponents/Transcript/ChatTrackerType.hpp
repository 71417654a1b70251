#pragma once

#include <RuvoComponents/Transcript/ChatUIMessage.hpp>

#include <RuvoDomain/Phantom.hpp>

#include <optional>
#include <string>

namespace RuvoComponents {

/// The chat's analytics sink: the transcript reports the moments a user sees or causes. No operation returns a
/// value or fails.
class ChatTrackerType {
public:
    using ChatID = RuvoDomain::Phantom<RuvoDomain::Chat, UUID>;

    virtual ~ChatTrackerType() = default;

    virtual void trackClearChatClicked(const ChatID& chatID) = 0;
    /// A transcript row was made for `message`.
    virtual void trackChatMessageCreated(const ChatID& chatID, const ChatUIMessage& message) = 0;
    virtual void trackSaveMemory(const ChatID& chatID, const std::string& localTaskID, const std::string& memoryKey,
                                 const std::string& tarnInferenceID) = 0;
    virtual void trackInstallRuvoAppTapped(const ChatID& chatID,
                                           const std::optional<std::string>& requestedCapability) = 0;

protected:
    ChatTrackerType() = default;
    ChatTrackerType(const ChatTrackerType&) = default;
    ChatTrackerType& operator=(const ChatTrackerType&) = default;
};

} // namespace RuvoComponents
