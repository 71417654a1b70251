/*
 * Makes transcript entries whose identifiers encode their role, then reads those identifiers back
 * to classify and order them. The factories append a suffix to the turn's UUID text, or use a
 * prefixed card identifier, a fixed one or a random one; the predicates and rank skip the turn
 * text and test what remains. Changing a suffix therefore affects both directions.
 * orderedWithinTurns applies rank to each run of one turn and moves the messages out in that
 * order.
 */
#include <RuvoComponents/Transcript/ChatUIMessage.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace RuvoComponents {

namespace {

constexpr std::string_view introSuffix = ".intro";
constexpr std::string_view replySuffix = ".reply";
// The segment's index follows the last dot, so this one is matched as a prefix, while the suffixes
// must equal the whole remainder.
constexpr std::string_view segmentInfix = ".segment.";
constexpr std::string_view queuedRequestSuffix = ".queued-request";
constexpr std::string_view queuedAckSuffix = ".queued-ack";
constexpr std::string_view toolProgressSuffix = ".tool-progress";
constexpr std::string_view memorySavedSuffix = ".memory-saved";

std::string turnScoped(const TurnID& turnID, std::string_view suffix) {
    std::string id = turnID.value().uuidString();
    id += suffix;
    return id;
}

ChatUIMessage finishedText(TurnID turnID, std::string id, std::string text) {
    return ChatUIMessage(
        std::move(id),
        RuvoTextMessageContents(RuvoTextMessageContents::Status::finished(std::move(text)), std::nullopt),
        std::move(turnID));
}

/// An identifier read against the text of one turn.
class TurnScopedID {
public:
    // Keeps views only, so both strings must outlive the object; in the predicates a temporary
    // UUID text lasts until the end of the full expression.
    TurnScopedID(std::string_view id, std::string_view turnText) : id_(id), turn_(turnText) {}

    // hasTurn has to come first: substr throws std::out_of_range when the identifier is shorter
    // than the turn text.
    [[nodiscard]] bool is(std::string_view suffix) const { return hasTurn() && id_.substr(turn_.size()) == suffix; }
    [[nodiscard]] bool startsWith(std::string_view infix) const {
        return hasTurn() && id_.substr(turn_.size()).starts_with(infix);
    }

private:
    [[nodiscard]] bool hasTurn() const { return id_.starts_with(turn_); }

    std::string_view id_;
    std::string_view turn_;
};

bool queued(const TurnScopedID& id) {
    return id.is(queuedRequestSuffix) || id.is(queuedAckSuffix);
}

/// The rank with the turn's text made once by the caller, which the ordering shares across a run.
std::uint8_t rank(const ChatUIMessage& message, std::string_view turnText) {
    const TurnScopedID id(message.id(), turnText);
    // The identifier tests go before the contents' rank: an intro or segment would otherwise rank
    // 6 as text, and a queued request 0 as a user message.
    if (id.is(introSuffix)) {
        return 3;
    }
    if (id.startsWith(segmentInfix)) {
        return 4;
    }
    if (queued(id)) {
        return 5;
    }
    return message.contents().orderRank();
}

} // namespace

ChatUIMessage ChatUIMessage::userRequestMessage(TurnID turnID, UserMessageContents content) {
    return ChatUIMessage(UUID::random().uuidString(), std::move(content), std::move(turnID));
}

ChatUIMessage ChatUIMessage::queuedRequestMessage(TurnID turnID, std::string text) {
    // Built before the return statement, since constructor arguments have no fixed evaluation
    // order and turnID could already be moved from.
    std::string id = turnScoped(turnID, queuedRequestSuffix);
    return ChatUIMessage(std::move(id), UserMessageContents(std::move(text), {}), std::move(turnID));
}

ChatUIMessage ChatUIMessage::ruvoIntroTextMessage(TurnID turnID, std::string text) {
    std::string id = turnScoped(turnID, introSuffix);
    return finishedText(std::move(turnID), std::move(id), std::move(text));
}

ChatUIMessage ChatUIMessage::ruvoSegmentTextMessage(TurnID turnID, std::int64_t index, std::string text) {
    // Index 2 gives the turn's text plus .segment.2. The index does not enter the rank, so
    // segments have to arrive in the order in which they are to appear.
    std::string id = turnScoped(turnID, segmentInfix) + std::to_string(index);
    return finishedText(std::move(turnID), std::move(id), std::move(text));
}

ChatUIMessage ChatUIMessage::queuedAcknowledgementMessage(TurnID turnID, std::string text) {
    std::string id = turnScoped(turnID, queuedAckSuffix);
    return finishedText(std::move(turnID), std::move(id), std::move(text));
}

ChatUIMessage ChatUIMessage::ruvoReplyTextMessage(TurnID turnID, RuvoTextMessageContents::Status content,
                                                  std::optional<RuvoDomain::ReplyVote> vote) {
    // Streaming and finished replies of a turn get the same identifier, which lets the finished
    // text take over the streaming entry.
    std::string id = turnScoped(turnID, replySuffix);
    return ChatUIMessage(std::move(id), RuvoTextMessageContents(std::move(content), vote), std::move(turnID));
}

ChatUIMessage ChatUIMessage::ruvoReplyAttachmentMessage(TurnID turnID, URL fileURL) {
    return ChatUIMessage(UUID::random().uuidString(), RuvoFileMesageContents(std::move(fileURL)), std::move(turnID));
}

ChatUIMessage ChatUIMessage::toolProgressMessage(TurnID turnID, ToolCallProgressContents contents) {
    std::string id = turnScoped(turnID, toolProgressSuffix);
    return ChatUIMessage(std::move(id), std::move(contents), std::move(turnID));
}

ChatUIMessage ChatUIMessage::systemMemorySavedMessage(TurnID turnID) {
    std::string id = systemMemorySavedMessageID(turnID);
    return ChatUIMessage(std::move(id), SystemChatMessageContents(SystemChatMessageContents::Kind::memorySaved),
                         std::move(turnID));
}

ChatUIMessage ChatUIMessage::confirmationCardMessage(TurnID turnID, RuvoDomain::ConfirmationCard card) {
    // Read from the card before the card is moved into the contents.
    std::string id = confirmationCardMessageID(card.identifier());
    return ChatUIMessage(std::move(id), std::move(card), std::move(turnID));
}

ChatUIMessage ChatUIMessage::folderCardMessage(TurnID turnID, RuvoDomain::FolderCard card) {
    std::string id = folderCardMessageID(card.identifier());
    return ChatUIMessage(std::move(id), std::move(card), std::move(turnID));
}

ChatUIMessage ChatUIMessage::ruvoInstallAppCardMessage(TurnID turnID, std::optional<std::string> requestedCapability) {
    return ChatUIMessage(std::string(ruvoInstallAppCardID), RuvoInstallAppCardContents(std::move(requestedCapability)),
                         std::move(turnID));
}

std::string ChatUIMessage::systemMemorySavedMessageID(const TurnID& turnID) {
    return turnScoped(turnID, memorySavedSuffix);
}

std::string
ChatUIMessage::confirmationCardMessageID(const RuvoDomain::Phantom<RuvoDomain::ConfirmationCard, UUID>& identifier) {
    return "confirmation-card." + identifier.value().uuidString();
}

std::string ChatUIMessage::folderCardMessageID(const RuvoDomain::Phantom<RuvoDomain::FolderCard, UUID>& identifier) {
    return "folder-card." + identifier.value().uuidString();
}

bool ChatUIMessage::isRuvoIntro() const {
    return TurnScopedID(id_, turnID_.value().uuidString()).is(introSuffix);
}

bool ChatUIMessage::isRuvoReply() const {
    return TurnScopedID(id_, turnID_.value().uuidString()).is(replySuffix);
}

bool ChatUIMessage::isRuvoSegment() const {
    return TurnScopedID(id_, turnID_.value().uuidString()).startsWith(segmentInfix);
}

bool ChatUIMessage::isQueued() const {
    return queued(TurnScopedID(id_, turnID_.value().uuidString()));
}

std::uint8_t ChatUIMessage::orderRank() const {
    return rank(*this, turnID_.value().uuidString());
}

bool operator==(const ChatUIMessage& a, const ChatUIMessage& b) {
    return Platform::Foundation::Unicode::equivalent(a.id_, b.id_) && a.contents_ == b.contents_ &&
           a.turnID_ == b.turnID_;
}

// For one turn arriving as reply, request, segment, folder card, the ranks are 6, 0, 4, 4 and the
// result is request, segment, folder card, reply. Turns A, A, B, A make three runs, and the last A
// is not joined to the first two.
std::vector<ChatUIMessage> orderedWithinTurns(std::vector<ChatUIMessage> messages) {
    struct Entry {
        std::uint8_t rank;
        std::size_t position;
    };
    std::vector<Entry> entries;
    std::vector<ChatUIMessage> ordered;
    ordered.reserve(messages.size());

    std::size_t start = 0;
    while (start < messages.size()) {
        std::size_t end = start + 1;
        while (end < messages.size() && messages[end].turnID() == messages[start].turnID()) {
            ++end;
        }
        entries.clear();
        // Made once per run, while the run's first message still holds its turn.
        const std::string turnText = messages[start].turnID().value().uuidString();
        for (std::size_t index = start; index < end; ++index) {
            // Only ranks and positions are sorted, so the messages stay in place until the loop
            // below moves each one out once.
            entries.push_back({rank(messages[index], turnText), index});
        }
        // The position breaks every tie, so the order is fully determined.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.rank != b.rank ? a.rank < b.rank : a.position < b.position;
        });
        for (const Entry& entry : entries) {
            ordered.push_back(std::move(messages[entry.position]));
        }
        // The next run starts past the moved-from messages, so the turn comparisons never read
        // one.
        start = end;
    }
    return ordered;
}

} // namespace RuvoComponents
