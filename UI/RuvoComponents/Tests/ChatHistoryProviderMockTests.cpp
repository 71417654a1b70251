#include "TranscriptFixtures.hpp"

#include <RuvoComponents/Testing/ChatHistoryProviderMock.hpp>

#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using namespace Testing;

TEST(ChatHistoryProviderMock, LoadAnswersTheInitialList) {
    const std::vector<ChatUIMessage> initial = {ChatUIMessage::ruvoIntroTextMessage(turnA(), "hello"),
                                                ChatUIMessage::systemMemorySavedMessage(turnA())};
    ChatHistoryProviderMock mock(initial);
    std::unique_ptr<ChatHistoryProviderType> provider = std::make_unique<ChatHistoryProviderMock>(initial);
    EXPECT_EQ(mock.loadMessages(), initial);
    EXPECT_EQ(provider->loadMessages(), initial);
}

TEST(ChatHistoryProviderMock, DeliversBatchesSentAfterSubscribingInOrder) {
    ChatHistoryProviderMock mock({});
    mock.send({ChatUIMessage::ruvoIntroTextMessage(turnA(), "nobody listens")}); // dropped: no subscriber yet

    const auto stream = mock.newMessages(); // subscribes at once, before any iteration starts
    const std::vector<ChatUIMessage> first = {ChatUIMessage::ruvoIntroTextMessage(turnA(), "one")};
    const std::vector<ChatUIMessage> second = {ChatUIMessage::systemMemorySavedMessage(turnA()),
                                               ChatUIMessage::ruvoSegmentTextMessage(turnA(), 0, "two")};
    const Platform::Concurrency::Task<std::vector<std::vector<ChatUIMessage>>> reader([stream] {
        std::vector<std::vector<ChatUIMessage>> received;
        auto iterator = stream.makeIterator();
        while (received.size() < 2) {
            auto batch = iterator.next();
            if (!batch) {
                break;
            }
            received.push_back(std::move(*batch));
        }
        return received;
    });
    mock.send(first);
    mock.send(second);

    EXPECT_EQ(reader.value(), (std::vector<std::vector<ChatUIMessage>>{first, second}));
}

TEST(ChatHistoryProviderMock, EachCallOfNewMessagesGetsEveryLaterBatch) {
    ChatHistoryProviderMock mock({});
    const auto early = mock.newMessages();
    mock.send({ChatUIMessage::ruvoIntroTextMessage(turnA(), "one")});
    const auto late = mock.newMessages();
    mock.send({ChatUIMessage::systemMemorySavedMessage(turnA())});
    mock.subject.finish();

    const auto count = [](const Platform::Concurrency::AsyncStream<std::vector<ChatUIMessage>>& stream) {
        std::size_t batches = 0;
        for (const auto& batch : stream) {
            batches += batch.size();
        }
        return batches;
    };
    EXPECT_EQ(count(early), 2u);
    EXPECT_EQ(count(late), 1u);
}

} // namespace
} // namespace RuvoComponents
