/*
 * Maps the transcript's callbacks to analytics events and passes them straight to the track
 * function given at construction; the message callback filters by kind first.
 */
#include <RuvoModule/Transcript/ChatAnalyticsTracker.hpp>

namespace RuvoModule {

using RuvoModuleInterface::RuvoAnalyticsEvent;

void ChatAnalyticsTracker::trackClearChatClicked(const ChatID&) {
    track(RuvoAnalyticsEvent::ChatCleared{});
}

void ChatAnalyticsTracker::trackChatMessageCreated(const ChatID&, const RuvoComponents::ChatUIMessage& message) {
    // Reported on each call for such a card, with no check for an earlier one.
    if (message.contents().kind() == RuvoComponents::ChatMessageContents::Case::ruvoInstallAppCard) {
        track(RuvoAnalyticsEvent::GetRuvoShown{});
    }
}

void ChatAnalyticsTracker::trackSaveMemory(const ChatID&, const std::string&, const std::string&, const std::string&) {}

void ChatAnalyticsTracker::trackInstallRuvoAppTapped(const ChatID&, const std::optional<std::string>&) {
    track(RuvoAnalyticsEvent::GetRuvoClicked{});
}

} // namespace RuvoModule
