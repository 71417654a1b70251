#include "Support/TranscriptScript.hpp"

#include <RuvoModule/Transcript/ChatHistoryProvider.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace RuvoModule;
using namespace RuvoModule::TestSupport;
using RuvoApplication::ChatApplicationServiceType;

/// A service with a fixed history and a fixed run of events; each `events()` stream hands them out one per pull
/// and counts the pulls.
class ScriptedService final : public ChatApplicationServiceType {
public:
    std::vector<AnyChatMessage> history;
    bool historyFails = false;
    std::vector<TurnEvent> script;
    std::shared_ptr<std::atomic<std::size_t>> pulled = std::make_shared<std::atomic<std::size_t>>(0);

    Platform::Concurrency::AsyncStream<TurnEvent> events() override {
        return Platform::Concurrency::AsyncStream<TurnEvent>::unfolding(
            [events = script, pulled = pulled, next = std::size_t(0)]() mutable -> std::optional<TurnEvent> {
                if (next == events.size()) {
                    return std::nullopt;
                }
                ++*pulled;
                return events[next++];
            });
    }
    std::vector<AnyChatMessage> loadHistory(const RuvoApplication::ChatID&) override {
        if (historyFails) {
            throw std::runtime_error("unreadable");
        }
        return history;
    }
    RuvoDomain::Chat createNewChat() override { return RuvoDomain::Chat(chatID()); }
    void startChat(const RuvoApplication::ChatID&) override {}
    void send(const RuvoDomain::ChatInputQuery&, const RuvoApplication::ChatID&) override {}
    void cancelTurn(const RuvoApplication::ChatID&) override {}
    void deleteChat(const RuvoApplication::ChatID&) override {}
    void setActiveChat(const RuvoApplication::ChatID&) override {}
    std::optional<RuvoDomain::Chat> restoreActiveChat() override { return std::nullopt; }
    void publish(const RuvoDomain::HostCard&, const RuvoApplication::ChatID&, const RuvoApplication::TurnID&) override {
    }
};

struct Fixture {
    std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
    std::shared_ptr<std::atomic<int>> voteReads = std::make_shared<std::atomic<int>>(0);
    ChatMessagesConverter::Votes votes{{turnID(), RuvoDomain::ReplyVote::up}};

    ChatHistoryProvider provider() {
        return ChatHistoryProvider(chatID(), service, makeConverter(),
                                   [reads = voteReads, votes = votes](const RuvoApplication::ChatID& chat) {
                                       EXPECT_EQ(chat, chatID());
                                       ++*reads;
                                       return votes;
                                   });
    }
};

std::vector<Lines> batches(Platform::Concurrency::AsyncStream<std::vector<ChatUIMessage>> stream) {
    std::vector<Lines> result;
    for (const auto& batch : stream) {
        result.push_back(lines(batch));
    }
    return result;
}

TEST(ChatHistoryProviderLoad, ConvertsTheStoredHistoryWithTheVotes) {
    Fixture f;
    const MessageScript m;
    f.service->history = {m.user("Q"), m.assistant("A")};
    auto provider = f.provider();
    const Lines expected{"fresh user \"Q\" files=0", "T.reply finished \"A\" vote=up"};
    EXPECT_EQ(lines(provider.loadMessages()), expected);
    EXPECT_EQ(lines(provider.loadMessages()), expected);
    EXPECT_EQ(*f.voteReads, 2);

    f.service->history = {};
    EXPECT_EQ(provider.loadMessages().size(), 0u);
}

TEST(ChatHistoryProviderLoad, AnUnreadableHistoryIsEmptyAndLiveBatchesStillCome) {
    Fixture f;
    const EventScript s;
    f.service->historyFails = true;
    f.service->script = {s.streamed("Hi")};
    auto provider = f.provider();
    EXPECT_TRUE(provider.loadMessages().empty());
    EXPECT_EQ(*f.voteReads, 0);
    EXPECT_EQ(batches(provider.newMessages()), (std::vector<Lines>{{"T.reply streaming \"Hi\""}}));
}

TEST(ChatHistoryProviderLive, OnlyThisChatsEventsWithRowsMakeBatches) {
    Fixture f;
    const EventScript s;
    const EventScript elsewhere{turnID(otherTurnUUID), chatID(otherTurnUUID)};
    const auto failure = RuvoDomain::TurnFailureReason::generic("x");
    f.service->script = {
        elsewhere.streamed("Not mine"),
        s.event(TurnEvent::Kind::turnStarted()),
        s.event(TurnEvent::Kind::replySuggested(*RuvoDomain::ReplySuggestion::make("Yes"))),
        s.event(TurnEvent::Kind::turnFailed(failure)),
        s.event(TurnEvent::Kind::requestQueued("Later")),
        s.event(TurnEvent::Kind::memorySaved(RuvoDomain::Memory("s", "f", RuvoDomain::Memory::Value(true), {}))),
        s.completed(),
    };
    auto provider = f.provider();
    const auto result = batches(provider.newMessages());
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].size(), 2u);
    EXPECT_EQ(result[0][0], "T.queued-request user \"Later\" files=0");
    EXPECT_EQ(result[1], Lines{"T.memory-saved memory-saved"});
}

TEST(ChatHistoryProviderLive, PullsTheNextEventOnlyWhenTheConsumerAsks) {
    Fixture f;
    const EventScript s;
    const EventScript elsewhere{turnID(otherTurnUUID), chatID(otherTurnUUID)};
    f.service->script = {elsewhere.streamed("x"), s.streamed("A"), s.streamed("AB"), s.completed()};
    auto provider = f.provider();

    auto stream = provider.newMessages();
    EXPECT_EQ(*f.service->pulled, 0u);
    auto iterator = stream.makeIterator();
    EXPECT_EQ(*f.service->pulled, 0u);

    EXPECT_EQ(lines(*iterator.next()), Lines{"T.reply streaming \"A\""});
    EXPECT_EQ(*f.service->pulled, 2u);
    EXPECT_EQ(lines(*iterator.next()), Lines{"T.reply streaming \"AB\""});
    EXPECT_EQ(*f.service->pulled, 3u);
    EXPECT_EQ(lines(*iterator.next()), Lines{"T.reply finished \"AB\""});
    EXPECT_EQ(*f.service->pulled, 4u);
    EXPECT_FALSE(iterator.next());
}

TEST(ChatHistoryProviderLive, LoadingTheHistoryLeavesTheLiveRowsAsTheyWere) {
    Fixture f;
    const EventScript s;
    const MessageScript m;
    f.service->history = {m.assistant("Stored"), m.cleanupCard()};
    f.service->script = {s.streamed("Live"), s.message(m.cleanupCard(secondCardUUID))};
    auto provider = f.provider();
    const auto first = provider.loadMessages();
    auto stream = provider.newMessages();
    auto iterator = stream.makeIterator();
    EXPECT_EQ(lines(*iterator.next()), Lines{"T.reply streaming \"Live\""});
    EXPECT_EQ(lines(provider.loadMessages()), lines(first));
    EXPECT_EQ(lines(*iterator.next()),
              (Lines{"T.reply finished \"\"", "T.intro finished \"Live\"", "confirmation-card.C2 card"}));
}

TEST(ChatHistoryProviderLive, HistoryLoadsMayRunWhileLiveEventsAreConverted) {
    Fixture f;
    const EventScript s;
    const MessageScript m;
    f.service->history = {m.user("Q"), m.assistant("A"), m.cleanupCard()};
    std::string text;
    for (int index = 0; index < 300; ++index) {
        text += "word ";
        f.service->script.push_back(s.streamed(text));
    }
    f.service->script.push_back(s.completed());
    auto provider = f.provider();
    const auto stored = lines(provider.loadMessages());

    std::thread loader([&] {
        for (int index = 0; index < 30; ++index) {
            EXPECT_EQ(lines(provider.loadMessages()), stored);
        }
    });
    const auto live = batches(provider.newMessages());
    loader.join();
    ASSERT_EQ(live.size(), 301u);
    EXPECT_EQ(live.back(), Lines{"T.reply finished \"" + text.substr(0, text.size() - 1) + "\""});
}

} // namespace
