#include "TranscriptFixtures.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RuvoComponents {
namespace {

using namespace Testing;
using RuvoDomain::ConfirmationCard;
using TextStatus = RuvoTextMessageContents::Status;

ChatMessageContents finishedText(std::string text) {
    return RuvoTextMessageContents(TextStatus::finished(std::move(text)), std::nullopt);
}

ChatUIMessage userRequest(TurnID turn, std::string text) {
    // Named identifiers keep the expectations readable; the factory's random one is covered elsewhere.
    return ChatUIMessage(text, request(text), std::move(turn));
}

ChatUIMessage reply(TurnID turn) {
    return ChatUIMessage::ruvoReplyTextMessage(std::move(turn), TextStatus::finished("reply"), std::nullopt);
}

ChatUIMessage progress(TurnID turn) {
    return ChatUIMessage::toolProgressMessage(std::move(turn), ToolCallProgressContents({}, false, false));
}

ChatUIMessage segment(TurnID turn, std::int64_t index) {
    return ChatUIMessage::ruvoSegmentTextMessage(std::move(turn), index, "s" + std::to_string(index));
}

ChatUIMessage cardInTurn(TurnID turn, ConfirmationCard::Kind kind, std::string_view identifier) {
    return ChatUIMessage::confirmationCardMessage(std::move(turn), confirmationCard(kind, identifier));
}

std::vector<std::string> ids(const std::vector<ChatUIMessage>& messages) {
    std::vector<std::string> result;
    for (const ChatUIMessage& message : messages) {
        result.push_back(message.id());
    }
    return result;
}

TEST(ChatMessageOrdering, ContentsRankOfEveryCase) {
    struct Row {
        std::string name;
        ChatMessageContents contents;
        std::uint8_t rank;
    };
    const std::vector<Row> rows = {
        {"userMessage", request("r"), 0},
        {"ruvoTextMessage", finishedText("t"), 6},
        {"toolCallProgress", ToolCallProgressContents({}, false, false), 1},
        {"ruvoFileMessage", RuvoFileMesageContents(fileURL("/tmp/f")), 7},
        {"ruvoInstallAppCard", RuvoInstallAppCardContents(std::nullopt), 4},
        {"fullDiskAccessCard", confirmationCard(ConfirmationCard::Kind::fullDiskAccess), 2},
        {"cleanupCard", confirmationCard(ConfirmationCard::Kind::cleanup), 4},
        {"optionsCard", confirmationCard(ConfirmationCard::Kind::options), 4},
        {"folderCard", folderCard(), 4},
        {"systemMessage", SystemChatMessageContents(SystemChatMessageContents::Kind::memorySaved), 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.contents.orderRank(), row.rank);
    }
}

TEST(ChatMessageOrdering, MessageRankLooksAtTheIdentifierBeforeTheContents) {
    const std::string b(turnBText);
    struct Row {
        std::string name;
        ChatUIMessage message;
        std::uint8_t rank;
    };
    const std::vector<Row> rows = {
        {"queuedRequest", ChatUIMessage::queuedRequestMessage(turnA(), "q"), 5},
        {"queuedAck", ChatUIMessage::queuedAcknowledgementMessage(turnA(), "q"), 5},
        {"intro", ChatUIMessage::ruvoIntroTextMessage(turnA(), "i"), 3},
        {"segment", segment(turnA(), 0), 4},
        {"reply", reply(turnA()), 6},
        {"fullDiskAccessCard", cardInTurn(turnA(), ConfirmationCard::Kind::fullDiskAccess, cardText), 2},
        {"memorySaved", ChatUIMessage::systemMemorySavedMessage(turnA()), 8},
        {"attachment", ChatUIMessage::ruvoReplyAttachmentMessage(turnA(), fileURL("/tmp/f")), 7},
        {"otherTurnIntro", ChatUIMessage(b + ".intro", finishedText("i"), turnA()), 6},
        {"otherTurnSegment", ChatUIMessage(b + ".segment.3", finishedText("s"), turnA()), 6},
        {"otherTurnQueuedRequest", ChatUIMessage(b + ".queued-request", request("q"), turnA()), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.message.orderRank(), row.rank);
    }
}

TEST(ChatMessageOrdering, OrderedWithinTurnsTable) {
    const std::string a(turnAText);
    const std::string b(turnBText);
    const std::string fdaCard = "0AAAAAAA-0000-4000-8000-000000000001";
    const std::string cleanupCard = "0AAAAAAA-0000-4000-8000-000000000002";
    struct Row {
        std::string name;
        std::vector<ChatUIMessage> input;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"empty", {}, {}},
        {"replyRequestProgress",
         {reply(turnA()), userRequest(turnA(), "ask"), progress(turnA())},
         {"ask", a + ".tool-progress", a + ".reply"}},
        {"fullDiskAccessCardBeforeIntroCleanupCardAmongSegments",
         {segment(turnA(), 0), cardInTurn(turnA(), ConfirmationCard::Kind::cleanup, cleanupCard),
          ChatUIMessage::ruvoIntroTextMessage(turnA(), "i"),
          cardInTurn(turnA(), ConfirmationCard::Kind::fullDiskAccess, fdaCard), segment(turnA(), 1)},
         {"confirmation-card." + fdaCard, a + ".intro", a + ".segment.0", "confirmation-card." + cleanupCard,
          a + ".segment.1"}},
        {"segmentsKeepArrivalOrder",
         {segment(turnA(), 10), segment(turnA(), 2)},
         {a + ".segment.10", a + ".segment.2"}},
        {"twoRequestsKeepTheirOrder",
         {userRequest(turnA(), "second"), userRequest(turnA(), "first"), reply(turnA())},
         {"second", "first", a + ".reply"}},
        {"queuedAfterSegmentsBeforeReply",
         {reply(turnA()), ChatUIMessage::queuedAcknowledgementMessage(turnA(), "k"),
          ChatUIMessage::queuedRequestMessage(turnA(), "q"), segment(turnA(), 0),
          ChatUIMessage::systemMemorySavedMessage(turnA())},
         {a + ".segment.0", a + ".queued-ack", a + ".queued-request", a + ".reply", a + ".memory-saved"}},
        {"turnsABAGiveThreeRuns",
         {reply(turnA()), userRequest(turnA(), "askA"), reply(turnB()), userRequest(turnB(), "askB"),
          ChatUIMessage::systemMemorySavedMessage(turnA()), progress(turnA())},
         {"askA", a + ".reply", "askB", b + ".reply", a + ".tool-progress", a + ".memory-saved"}},
        {"foreignTurnIdentifierRankedByContents",
         {ChatUIMessage(b + ".intro", finishedText("i"), turnA()), progress(turnA()),
          ChatUIMessage::ruvoIntroTextMessage(turnA(), "own")},
         {a + ".tool-progress", a + ".intro", b + ".intro"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<ChatUIMessage> ordered = orderedWithinTurns(row.input);
        EXPECT_EQ(ids(ordered), row.expected);
        ASSERT_EQ(ordered.size(), row.input.size());
        // Only the order changes: every message comes out whole.
        for (const ChatUIMessage& message : row.input) {
            EXPECT_EQ(std::count(ordered.begin(), ordered.end(), message), 1) << message.id();
        }
    }
}

} // namespace
} // namespace RuvoComponents
