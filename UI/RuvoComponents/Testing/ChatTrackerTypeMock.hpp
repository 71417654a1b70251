#pragma once

#include <RuvoComponents/Transcript/ChatTrackerType.hpp>

namespace RuvoComponents {

/// A tracker that reports nothing, for previews and other places that need one.
class ChatTrackerTypeMock final : public ChatTrackerType {
public:
    ChatTrackerTypeMock() = default;

    void trackClearChatClicked(const ChatID&) override {}
    void trackChatMessageCreated(const ChatID&, const ChatUIMessage&) override {}
    void trackSaveMemory(const ChatID&, const std::string&, const std::string&, const std::string&) override {}
    void trackInstallRuvoAppTapped(const ChatID&, const std::optional<std::string>&) override {}
};

} // namespace RuvoComponents
