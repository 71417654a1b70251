#pragma once

#include <RuvoModule/Cards/ToolDisplayNameTable.hpp>

#include <RuvoComponents/Transcript/ChatUIMessage.hpp>

#include <RuvoDomain/Chat/AnyChatMessage.hpp>
#include <RuvoDomain/Chat/ReplyVote.hpp>
#include <RuvoDomain/Chat/SystemMessageContent.hpp>
#include <RuvoDomain/Phantom.hpp>
#include <RuvoDomain/Turn/HelperTools.hpp>
#include <RuvoDomain/Turn/TurnActivity.hpp>
#include <RuvoDomain/Turn/TurnEvent.hpp>
#include <RuvoDomain/Turn/TurnFailureReason.hpp>
#include <RuvoDomain/Turn/TurnReply.hpp>

#include <RuvoFoundationExtensions/Atomic.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace RuvoModule {

/// Turns a chat's stored messages and live turn events into transcript rows. A row replaces the shown row of the same
/// identifier, so a row is updated by sending it again. The live side keeps per-turn state and takes one event at a
/// time, in event order; the history side touches no state. Safe to call from any thread.
class ChatMessagesConverter {
public:
    using TurnID = RuvoDomain::Phantom<RuvoDomain::TurnEvent, RuvoDomain::UUID>;
    using MessageID = RuvoDomain::Phantom<RuvoDomain::AnyChatMessage, RuvoDomain::UUID>;
    using Votes = std::unordered_map<TurnID, RuvoDomain::ReplyVote>;
    using Rows = std::vector<RuvoComponents::ChatUIMessage>;

    /// What the live side knows of one turn.
    struct TurnState {
        RuvoDomain::TurnActivity activity;
        std::optional<RuvoDomain::TurnReply> reply;
        /// The card messages that already cut the reply.
        std::unordered_set<MessageID> cards;
        /// The streamed tail the reply had at its last cut; the text that follows repeats it at its start.
        std::string introTail;
        bool wasStopped = false;
    };

    /// `helperTools` never become progress steps; `displayNames` words the progress rows.
    ChatMessagesConverter(RuvoDomain::HelperTools helperTools, ToolDisplayNameTable displayNames);

    /// The transcript of a chat's stored messages, in display order, with each turn's vote on its reply row.
    [[nodiscard]] Rows messages(const std::vector<RuvoDomain::AnyChatMessage>& stored, const Votes& votes) const;
    /// The rows that one live event inserts or replaces; possibly none.
    [[nodiscard]] Rows messages(const RuvoDomain::TurnEvent& event);

    /// Complete text without its display markers: lines that held only markers and blanks are dropped.
    [[nodiscard]] static std::string cleanedText(std::string_view text);
    /// Growing text as it may be shown: a marker cut at the end held back, cleaned, trailing blanks cut.
    [[nodiscard]] static std::string visibleStreamedText(std::string_view text);
    /// The words a failed turn shows for `reason`.
    [[nodiscard]] static const std::string& failureText(const RuvoDomain::TurnFailureReason& reason);
    /// Confirmation cards other than Full Disk Access, and folder cards.
    [[nodiscard]] static bool cutsReply(const RuvoDomain::SystemMessageContent& content);

private:
    /// A change of a turn's reply, given the turn's state (whose intro tail it may read or clear) and the reply.
    using ReplyStep = std::function<RuvoDomain::TurnReply(TurnState&, const RuvoDomain::TurnReply&)>;

    [[nodiscard]] Rows messageRows(const RuvoDomain::AnyChatMessage& message, bool restoresCards) const;
    [[nodiscard]] Rows liveMessage(const RuvoDomain::AnyChatMessage& message);
    [[nodiscard]] Rows progressRows(const TurnID& turn, const RuvoDomain::ToolCallProgress& progress);
    [[nodiscard]] Rows closingRows(const TurnID& turn);
    [[nodiscard]] Rows queuedRows(const TurnID& turn, std::string text);

    /// Applies `step` to the turn's reply in one step; the streaming reply row when the result is not empty.
    [[nodiscard]] std::optional<RuvoComponents::ChatUIMessage> changeReply(const TurnID& turn, const ReplyStep& step);
    [[nodiscard]] Rows cutAtCard(const TurnID& turn, const MessageID& card);
    [[nodiscard]] std::optional<RuvoComponents::ChatUIMessage> flushAtToolCall(const TurnID& turn);

    [[nodiscard]] std::optional<RuvoComponents::ChatUIMessage>
    progressRow(const TurnID& turn, const RuvoDomain::TurnActivity& activity) const;
    [[nodiscard]] std::optional<AgentAbilitiesCore::CapabilityID>
    capability(const RuvoDomain::TurnActivity::Step& step) const;
    [[nodiscard]] bool isHidden(const std::optional<AgentAbilitiesCore::CapabilityID>& capability) const;

    [[nodiscard]] static TurnState& state(std::unordered_map<TurnID, TurnState>& turns, const TurnID& turn,
                                          const RuvoDomain::HelperTools& helperTools);

    const RuvoDomain::HelperTools helperTools_;
    const ToolDisplayNameTable displayNames_;
    RuvoFoundationExtensions::Atomic<std::unordered_map<TurnID, TurnState>> turns_;
    RuvoFoundationExtensions::Atomic<std::optional<std::string>> queuedRequest_;
};

} // namespace RuvoModule
