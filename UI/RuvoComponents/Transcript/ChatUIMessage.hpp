#pragma once

#include <RuvoComponents/Transcript/ChatMessageContents.hpp>

#include <RuvoDomain/Phantom.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoComponents {

using TurnID = RuvoDomain::Phantom<RuvoDomain::TurnEvent, UUID>;

/// One entry of a chat's transcript. The factories fix each kind's identifier scheme, so that building a turn's
/// messages again gives the same identifiers (user requests and file outputs excepted) and the transcript finds its
/// entry again. Turn-scoped identifiers start with the turn's upper-case UUID text; card identifiers hold no turn.
class ChatUIMessage {
public:
    ChatUIMessage(std::string id, ChatMessageContents contents, TurnID turnID)
        : id_(std::move(id)), contents_(std::move(contents)), turnID_(std::move(turnID)) {}

    [[nodiscard]] const std::string& id() const { return id_; }
    [[nodiscard]] const ChatMessageContents& contents() const { return contents_; }
    [[nodiscard]] const TurnID& turnID() const { return turnID_; }

    /// Fresh random identifier on every call.
    [[nodiscard]] static ChatUIMessage userRequestMessage(TurnID turnID, UserMessageContents content);
    [[nodiscard]] static ChatUIMessage queuedRequestMessage(TurnID turnID, std::string text);
    [[nodiscard]] static ChatUIMessage ruvoIntroTextMessage(TurnID turnID, std::string text);
    [[nodiscard]] static ChatUIMessage ruvoSegmentTextMessage(TurnID turnID, std::int64_t index, std::string text);
    [[nodiscard]] static ChatUIMessage queuedAcknowledgementMessage(TurnID turnID, std::string text);
    [[nodiscard]] static ChatUIMessage ruvoReplyTextMessage(TurnID turnID, RuvoTextMessageContents::Status content,
                                                            std::optional<RuvoDomain::ReplyVote> vote);
    /// Fresh random identifier on every call.
    [[nodiscard]] static ChatUIMessage ruvoReplyAttachmentMessage(TurnID turnID, URL fileURL);
    [[nodiscard]] static ChatUIMessage toolProgressMessage(TurnID turnID, ToolCallProgressContents contents);
    [[nodiscard]] static ChatUIMessage systemMemorySavedMessage(TurnID turnID);
    [[nodiscard]] static ChatUIMessage confirmationCardMessage(TurnID turnID, RuvoDomain::ConfirmationCard card);
    [[nodiscard]] static ChatUIMessage folderCardMessage(TurnID turnID, RuvoDomain::FolderCard card);
    [[nodiscard]] static ChatUIMessage ruvoInstallAppCardMessage(TurnID turnID,
                                                                 std::optional<std::string> requestedCapability);

    [[nodiscard]] static std::string systemMemorySavedMessageID(const TurnID& turnID);
    [[nodiscard]] static std::string
    confirmationCardMessageID(const RuvoDomain::Phantom<RuvoDomain::ConfirmationCard, UUID>& identifier);
    [[nodiscard]] static std::string
    folderCardMessageID(const RuvoDomain::Phantom<RuvoDomain::FolderCard, UUID>& identifier);
    /// Shared by every install-app card.
    static constexpr std::string_view ruvoInstallAppCardID = "ruvo.install-app-card";

    // Each predicate tests the identifier against the message's own turn.
    [[nodiscard]] bool isRuvoIntro() const;
    [[nodiscard]] bool isRuvoReply() const;
    [[nodiscard]] bool isRuvoSegment() const;
    /// The turn's queued request or queued acknowledgement.
    [[nodiscard]] bool isQueued() const;

    /// Where the message goes within its turn, 0 first: the identifier decides for the intro (3), segments (4)
    /// and queued entries (5), the contents for everything else.
    [[nodiscard]] std::uint8_t orderRank() const;

    friend bool operator==(const ChatUIMessage& a, const ChatUIMessage& b);

private:
    std::string id_;
    ChatMessageContents contents_;
    TurnID turnID_;
};

/// The messages in transcript order: the list is cut into runs of one turn (a message joins the last run when it
/// has that run's turn, else opens a new one; runs are never merged), each run sorted by rank and then by arrival.
[[nodiscard]] std::vector<ChatUIMessage> orderedWithinTurns(std::vector<ChatUIMessage> messages);

} // namespace RuvoComponents
