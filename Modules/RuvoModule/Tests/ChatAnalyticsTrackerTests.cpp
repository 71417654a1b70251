#include "Support/TranscriptScript.hpp"

#include <RuvoModule/Transcript/ChatAnalyticsTracker.hpp>

#include <RuvoComponents/Testing/ChatTrackerTypeMock.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace RuvoModule;
using namespace RuvoModule::TestSupport;
using RuvoModuleInterface::RuvoAnalyticsEvent;
using Events = std::vector<RuvoAnalyticsEvent>;

TEST(ChatAnalyticsTracker, SendsTheEventOfEachMomentAndNothingElse) {
    const auto install = ChatUIMessage::ruvoInstallAppCardMessage(turnID(), "scan_cleanup");
    const auto reply = ChatUIMessage::ruvoReplyTextMessage(
        turnID(), RuvoComponents::RuvoTextMessageContents::Status::finished("Hi"), std::nullopt);
    const auto memory = ChatUIMessage::systemMemorySavedMessage(turnID());
    const struct {
        const char* label;
        std::function<void(RuvoComponents::ChatTrackerType&)> call;
        Events sent;
    } cases[] = {
        {"clear chat", [](auto& t) { t.trackClearChatClicked(chatID()); }, {RuvoAnalyticsEvent::ChatCleared{}}},
        {"install card shown",
         [&](auto& t) { t.trackChatMessageCreated(chatID(), install); },
         {RuvoAnalyticsEvent::GetRuvoShown{}}},
        {"reply row", [&](auto& t) { t.trackChatMessageCreated(chatID(), reply); }, {}},
        {"memory row", [&](auto& t) { t.trackChatMessageCreated(chatID(), memory); }, {}},
        {"memory saved", [](auto& t) { t.trackSaveMemory(chatID(), "task", "name", "inference"); }, {}},
        {"install tapped",
         [](auto& t) { t.trackInstallRuvoAppTapped(chatID(), "scan_cleanup"); },
         {RuvoAnalyticsEvent::GetRuvoClicked{}}},
        {"install tapped without capability",
         [](auto& t) { t.trackInstallRuvoAppTapped(chatID(), std::nullopt); },
         {RuvoAnalyticsEvent::GetRuvoClicked{}}},
    };
    for (const auto& c : cases) {
        Events sent;
        ChatAnalyticsTracker tracker([&](const RuvoAnalyticsEvent& event) { sent.push_back(event); });
        c.call(tracker);
        EXPECT_EQ(sent, c.sent) << c.label;
        RuvoComponents::ChatTrackerTypeMock silent;
        c.call(silent);
        c.call(silent);
    }
}

} // namespace
