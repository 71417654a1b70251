/*
 * Turns chat messages and turn events into transcript rows along two paths. Live events enter
 * through the event overload of messages, which picks a handler by payload; the handlers keep each
 * turn's tool activity, growing reply and seen cards in turns_, and build rows from copies taken
 * inside mutate. A stored history enters through the other overload, which works from the list
 * alone and makes the same split into intro, segments and final reply. Live events must come in
 * turn order, since a card cuts the reply gathered before it and a completed turn takes no more
 * reply text.
 */
#include <RuvoModule/Transcript/ChatMessagesConverter.hpp>

#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <RuvoToolAdapters/SuggestRuvoAppTool.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

namespace RuvoModule {

namespace {

namespace Unicode = Platform::Foundation::Unicode;
using AgentAbilitiesCore::CapabilityID;
using RuvoComponents::ChatUIMessage;
using RuvoComponents::MessageAttachment;
using RuvoComponents::ToolCallProgressContents;
using RuvoComponents::ToolCallProgressItem;
using RuvoComponents::UserMessageContents;
using RuvoDomain::AnyChatMessage;
using RuvoDomain::ChatMessage;
using RuvoDomain::SystemMessageContent;
using RuvoDomain::TurnActivity;
using RuvoDomain::TurnEvent;
using RuvoDomain::TurnFailureReason;
using RuvoDomain::TurnReply;
using Status = RuvoComponents::RuvoTextMessageContents::Status;
using StepStatus = TurnActivity::Step::Status;

// Both markers start with the same character, the one cleanedText searches for. cutMarkerLength
// takes its upper bound from the closing marker, the longer of the two, so a change to either
// marker has to keep both facts true.
constexpr std::string_view openMarker = "<display>";
constexpr std::string_view closeMarker = "</display>";

bool isBlankScalar(char32_t scalar) {
    return Unicode::isWhitespace(scalar);
}

/// The length of the longest end of `text` that is a proper beginning of a marker.
std::size_t cutMarkerLength(std::string_view text) {
    // Tries the longest end first, up to 9 characters, one less than the closing marker. "Hi
    // <disp" gives 5. A complete opening marker is also 9 long, but the size test rules it out, so
    // it gives 0 and is left for cleanedText to remove.
    for (std::size_t length = std::min(text.size(), closeMarker.size() - 1); length > 0; --length) {
        const auto end = text.substr(text.size() - length);
        if ((length < openMarker.size() && openMarker.starts_with(end)) || closeMarker.starts_with(end)) {
            return length;
        }
    }
    return 0;
}

/// `text` without its trailing white space and line breaks.
std::string_view trailingTrimmed(std::string_view text) {
    const auto trimmed = Unicode::trimmingWhitespaceAndNewlines(text);
    // Text of nothing but white space returns here, because the pointer arithmetic below needs a
    // trimmed view that lies within text.
    if (trimmed.empty()) {
        return {};
    }
    // The offset of the trimmed part plus its length keeps leading white space: "  a " has its
    // trimmed part at offset 2 with length 1, so the first 3 characters stay.
    return text.substr(0, std::size_t(trimmed.data() - text.data()) + trimmed.size());
}

/// `text` less the turn's intro tail at its start, then trimmed; unchanged when it does not start with it.
std::string withoutIntroTail(std::string text, const std::string& introTail) {
    // The test for an empty tail matters: every string starts with an empty one, so without it
    // each text would be trimmed even when no card had cut the reply.
    if (introTail.empty() || !text.starts_with(introTail)) {
        return text;
    }
    return std::string(Unicode::trimmingWhitespaceAndNewlines(std::string_view(text).substr(introTail.size())));
}

ChatUIMessage replyRow(const ChatMessagesConverter::TurnID& turn, Status status,
                       std::optional<RuvoDomain::ReplyVote> vote = std::nullopt) {
    return ChatUIMessage::ruvoReplyTextMessage(turn, std::move(status), vote);
}

ChatUIMessage userRow(const ChatMessagesConverter::TurnID& turn, std::string text,
                      const std::vector<RuvoDomain::FileSystemItem>& attachments) {
    std::vector<MessageAttachment> attached;
    attached.reserve(attachments.size());
    for (const auto& item : attachments) {
        attached.emplace_back(MessageAttachment::AttachmentType::file(item.url));
    }
    return ChatUIMessage::userRequestMessage(turn, UserMessageContents(std::move(text), std::move(attached)));
}

void appendFileRows(ChatMessagesConverter::Rows& rows, const ChatMessage<RuvoDomain::AssistantReply>& message) {
    for (const auto& item : message.content().attachments) {
        rows.push_back(ChatUIMessage::ruvoReplyAttachmentMessage(message.turnID(), item.url));
    }
}

// There is no default case, so a value outside the four also comes out as cancelled.
ToolCallProgressItem::Status itemStatus(StepStatus status) {
    switch (status) {
    case StepStatus::running:
        return ToolCallProgressItem::Status::inProgress;
    case StepStatus::succeeded:
        return ToolCallProgressItem::Status::success;
    case StepStatus::failed:
        return ToolCallProgressItem::Status::failed;
    case StepStatus::stopped:
        break;
    }
    return ToolCallProgressItem::Status::cancelled;
}

// Success and failure share the done wording; the item's own status, from itemStatus, tells them
// apart in the row.
ToolDisplayNameTable::LineState lineState(StepStatus status) {
    switch (status) {
    case StepStatus::running:
        return ToolDisplayNameTable::LineState::running;
    case StepStatus::succeeded:
    case StepStatus::failed:
        return ToolDisplayNameTable::LineState::done;
    case StepStatus::stopped:
        break;
    }
    return ToolDisplayNameTable::LineState::stopped;
}

/// A failed step that a later call of the same tool retried, running or successfully.
bool isRetriedFailure(const std::vector<TurnActivity::Step>& steps, std::size_t index) {
    if (steps[index].status != StepStatus::failed) {
        return false;
    }
    // Looks at later steps alone. Failed then running hides the first step; failed, failed,
    // succeeded hides the first two; failed then failed shows both, as no later call is running or
    // has succeeded.
    return std::any_of(steps.begin() + std::ptrdiff_t(index) + 1, steps.end(), [&](const TurnActivity::Step& later) {
        return later.toolID == steps[index].toolID &&
               (later.status == StepStatus::running || later.status == StepStatus::succeeded);
    });
}

/// The text a stored message adds to its turn's reply: an assistant's cleaned text or a failure's words.
std::optional<std::string> storedText(const AnyChatMessage& message) {
    // An assistant message without text gives an empty string, not null. That keeps it on the
    // grouped path of the history conversion, where its file rows are added; messageRows returns
    // nothing for assistant messages.
    if (const auto* assistant = message.assistantMessage()) {
        return ChatMessagesConverter::cleanedText(assistant->content().text);
    }
    if (const auto* system = message.systemMessage()) {
        if (const auto* failure =
                std::get_if<SystemMessageContent::Kind::TurnFailure>(&system->content().kind().value())) {
            return ChatMessagesConverter::failureText(failure->reason);
        }
    }
    return std::nullopt;
}

bool isCuttingCard(const AnyChatMessage& message) {
    const auto* system = message.systemMessage();
    return system && ChatMessagesConverter::cutsReply(system->content());
}

} // namespace

ChatMessagesConverter::ChatMessagesConverter(RuvoDomain::HelperTools helperTools, ToolDisplayNameTable displayNames)
    : helperTools_(std::move(helperTools)), displayNames_(std::move(displayNames)), turns_({}),
      queuedRequest_(std::nullopt) {}

// Works line by line, so that a line holding nothing but markers can vanish together with its line
// break, while lines that were blank from the start stay. "a", a marker line and "b" come out as
// two lines.
std::string ChatMessagesConverter::cleanedText(std::string_view text) {
    if (text.find(openMarker) == std::string_view::npos && text.find(closeMarker) == std::string_view::npos) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    // Tracks whether a line was written, which an empty result could not tell: a blank first line
    // adds no characters but still needs a line break after it.
    bool first = true;
    std::string line;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        const auto original = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        line.clear();
        bool changed = false;
        // One pass: the text between markers is copied in runs, so pieces of a marker around a removed one stay.
        std::size_t copied = 0;
        for (auto at = original.find('<'); at != std::string_view::npos; at = original.find('<', at)) {
            const auto rest = original.substr(at);
            const auto marker = rest.starts_with(openMarker)    ? openMarker.size()
                                : rest.starts_with(closeMarker) ? closeMarker.size()
                                                                : 0;
            // This character starts no marker, so the search moves on by one and the character
            // stays in the run that is copied later.
            if (marker == 0) {
                ++at;
                continue;
            }
            line.append(original.substr(copied, at - copied));
            at += marker;
            copied = at;
            changed = true;
        }
        line.append(original.substr(copied));
        // A line is dropped when a marker was removed from it and nothing but white space is left.
        if (!changed || !Unicode::trimming(line, isBlankScalar).empty()) {
            if (!first) {
                result.push_back('\n');
            }
            result += line;
            first = false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return result;
}

// The order counts: the unfinished marker at the end goes first, since cleanedText removes
// complete markers alone, and trimming comes last. With "Done.", a line break and "</dis", the cut
// takes 5 characters and the trim takes the line break, leaving "Done.".
std::string ChatMessagesConverter::visibleStreamedText(std::string_view text) {
    const auto shown = text.substr(0, text.size() - cutMarkerLength(text));
    return std::string(trailingTrimmed(cleanedText(shown)));
}

// The authentication and known reasons are separate alternatives of the variant, and any further
// alternative gets the generic words. The token budget case leaves the switch and takes the last
// return.
const std::string& ChatMessagesConverter::failureText(const TurnFailureReason& reason) {
    namespace Failure = RuvoModuleStrings::Chat::Failure;
    using Kind = TurnFailureReason::Kind;
    if (std::holds_alternative<TurnFailureReason::Authentication>(reason.value())) {
        return Failure::authentication();
    }
    const auto* known = std::get_if<TurnFailureReason::Known>(&reason.value());
    if (!known) {
        return Failure::generic();
    }
    switch (known->kind) {
    case Kind::network:
        return Failure::network();
    case Kind::rateLimited:
        return Failure::rateLimited();
    case Kind::quotaExceeded:
        return Failure::quotaExceeded();
    case Kind::permissionDenied:
        return Failure::permissionDenied();
    case Kind::stepLimitReached:
        return Failure::stepLimit();
    case Kind::replyTruncated:
        return Failure::replyTruncated();
    case Kind::timeLimitReached:
        return Failure::timeLimit();
    case Kind::tokenBudgetReached:
        break;
    }
    return Failure::tokenBudget();
}

// Both the live path and the stored path ask this, which keeps their numbering of intro and
// segments in step. A full disk access card leaves the reply whole; other confirmation cards and
// folder cards split it.
bool ChatMessagesConverter::cutsReply(const SystemMessageContent& content) {
    const auto& value = content.kind().value();
    if (const auto* card = std::get_if<RuvoDomain::ConfirmationCard>(&value)) {
        return card->kind() != RuvoDomain::ConfirmationCard::Kind::fullDiskAccess;
    }
    return std::holds_alternative<RuvoDomain::FolderCard>(value);
}

// Finds the turn's state or creates a fresh one. The reference points into the map guarded by
// turns_, so it must not leave the mutate call that it was obtained in.
ChatMessagesConverter::TurnState& ChatMessagesConverter::state(std::unordered_map<TurnID, TurnState>& turns,
                                                               const TurnID& turn,
                                                               const RuvoDomain::HelperTools& helperTools) {
    auto found = turns.find(turn);
    if (found == turns.end()) {
        found = turns.emplace(turn, TurnState{TurnActivity(helperTools), std::nullopt, {}, {}, false}).first;
    }
    return found->second;
}

// Covers the messages that map to rows without any turn state: requests, direct tool calls and
// cards. Assistant messages, failures and other system messages give no rows here, as their text
// belongs to the reply that the callers assemble.
ChatMessagesConverter::Rows ChatMessagesConverter::messageRows(const AnyChatMessage& message,
                                                               bool restoresCards) const {
    return std::visit(
        [&](const auto& envelope) -> Rows {
            using Content = std::decay_t<decltype(envelope.content())>;
            const auto& content = envelope.content();
            if constexpr (std::is_same_v<Content, RuvoDomain::UserQuery>) {
                return {userRow(envelope.turnID(), content.text, content.attachments)};
            } else if constexpr (std::is_same_v<Content, RuvoDomain::DirectToolCall>) {
                return {userRow(envelope.turnID(), content.toolName, {})};
            } else if constexpr (std::is_same_v<Content, SystemMessageContent>) {
                if (const auto card = content.confirmationCard()) {
                    // Cards from a stored history go through restored() first; live cards are
                    // shown as they came.
                    return {ChatUIMessage::confirmationCardMessage(envelope.turnID(),
                                                                   restoresCards ? card->restored() : *card)};
                }
                if (const auto card = content.folderCard()) {
                    return {ChatUIMessage::folderCardMessage(envelope.turnID(), *card)};
                }
                return {};
            } else {
                return {};
            }
        },
        message.value());
}

// The payload type is resolved at compile time for each alternative of the variant. A payload
// without a branch falls to the last one and gives no rows.
ChatMessagesConverter::Rows ChatMessagesConverter::messages(const TurnEvent& event) {
    const auto& turn = event.identifier();
    return std::visit(
        [&](const auto& payload) -> Rows {
            using Payload = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Payload, AnyChatMessage>) {
                return liveMessage(payload);
            } else if constexpr (std::is_same_v<Payload, RuvoDomain::Memory>) {
                return {ChatUIMessage::systemMemorySavedMessage(turn)};
            } else if constexpr (std::is_same_v<Payload, RuvoDomain::ToolCallProgress>) {
                return progressRows(turn, payload);
            } else if constexpr (std::is_same_v<Payload, TurnEvent::Kind::AssistantTextStreamed>) {
                // Cleaned before changeReply, so that the text work is done outside the mutate
                // call. Moving the text inside the step is fine because changeReply runs a step at
                // most once.
                auto visible = visibleStreamedText(payload.text);
                const auto row = changeReply(turn, [&](TurnState& state, const TurnReply& reply) {
                    return reply.streaming(withoutIntroTail(std::move(visible), state.introTail));
                });
                return row ? Rows{*row} : Rows{};
            } else if constexpr (std::is_same_v<Payload, TurnEvent::Kind::RequestQueued>) {
                return queuedRows(turn, payload.text);
            } else if constexpr (std::is_same_v<Payload, TurnEvent::Kind::TurnCompleted>) {
                return closingRows(turn);
            } else {
                return {};
            }
        },
        event.kind().value());
}

ChatMessagesConverter::Rows ChatMessagesConverter::liveMessage(const AnyChatMessage& message) {
    const auto& turn = message.turnID();
    if (const auto* user = std::get_if<ChatMessage<RuvoDomain::UserQuery>>(&message.value())) {
        // The queued request already has its row from queuedRows, so the user message that repeats
        // it gives none. Any user message empties the slot, matching or not, so a queued text is
        // compared with one message and no later ones.
        std::optional<std::string> queued;
        queuedRequest_.mutate([&](std::optional<std::string>& current) { queued = std::exchange(current, {}); });
        if (queued && Unicode::equivalent(*queued, user->content().text)) {
            return {};
        }
        return messageRows(message, false);
    }
    if (const auto* system = message.systemMessage()) {
        const auto& kind = system->content().kind().value();
        if (const auto* failure = std::get_if<SystemMessageContent::Kind::TurnFailure>(&kind)) {
            const auto& text = failureText(failure->reason);
            const auto row =
                changeReply(turn, [&](TurnState&, const TurnReply& reply) { return reply.appending(text); });
            return row ? Rows{*row} : Rows{};
        }
        if (std::holds_alternative<SystemMessageContent::Kind::Cancelled>(kind)) {
            turns_.mutate([&](std::unordered_map<TurnID, TurnState>& turns) {
                // Only noted here; closingRows reads the flag when the turn completes and decides
                // whether the reply needs the words for a stopped check.
                state(turns, turn, helperTools_).wasStopped = true;
            });
            return {};
        }
        // The cut comes first so that the text written before the card stands above it. A card
        // that was already seen cuts nothing but still gives its own row.
        Rows rows = cutsReply(system->content()) ? cutAtCard(turn, message.identifier()) : Rows{};
        for (auto& row : messageRows(message, false)) {
            rows.push_back(std::move(row));
        }
        return rows;
    }
    if (const auto* assistant = message.assistantMessage()) {
        auto text = cleanedText(assistant->content().text);
        const auto row = changeReply(turn, [&](TurnState& state, const TurnReply& reply) {
            // Text streamed before a card can come again at the start of the complete message.
            // With the tail "Found 3 items" and the message "Found 3 items" followed by " Pick
            // one", the reply gains "Pick one".
            auto appended = reply.appending(withoutIntroTail(std::move(text), state.introTail));
            // The tail is spent on one complete message; kept longer, it could strip a later
            // message that happens to begin with the same words.
            state.introTail.clear();
            return appended;
        });
        Rows rows = row ? Rows{*row} : Rows{};
        // Added whether or not there is a reply row, so a message with files and no text still
        // shows its files.
        appendFileRows(rows, *assistant);
        return rows;
    }
    if (std::holds_alternative<ChatMessage<RuvoDomain::ToolCallReply>>(message.value())) {
        const auto row = flushAtToolCall(turn);
        return row ? Rows{*row} : Rows{};
    }
    return messageRows(message, false);
}

// Runs the step on the turn's reply, or on an empty one, inside mutate, then builds the row from
// the copy outside it. The step must not call back into methods that use turns_. After the turn
// has finished the step is not run and there is no row.
std::optional<ChatUIMessage> ChatMessagesConverter::changeReply(const TurnID& turn, const ReplyStep& step) {
    std::optional<TurnReply> stored;
    turns_.mutate([&](std::unordered_map<TurnID, TurnState>& turns) {
        auto& current = state(turns, turn, helperTools_);
        if (current.activity.isFinished()) {
            return;
        }
        auto result = step(current, current.reply.value_or(TurnReply()));
        // An empty first result is not stored, since closingRows gives a final reply row whenever
        // a reply exists, even an empty one.
        if (!current.reply && result.isEmpty()) {
            return;
        }
        current.reply = result;
        stored = std::move(result);
    });
    if (!stored || stored->isEmpty()) {
        return std::nullopt;
    }
    return replyRow(turn, Status::streaming(stored->text()));
}

// Takes the reply out of the turn's state and hands it back as a fixed row, so that text after the
// card starts a new reply. The streamed tail is remembered for withoutIntroTail.
ChatMessagesConverter::Rows ChatMessagesConverter::cutAtCard(const TurnID& turn, const MessageID& card) {
    std::optional<TurnReply> handedOut;
    std::size_t index = 0;
    turns_.mutate([&](std::unordered_map<TurnID, TurnState>& turns) {
        auto& current = state(turns, turn, helperTools_);
        // Leaving early for a known card keeps a repeated message from cutting the reply again and
        // from raising the count that numbers the segments.
        if (current.activity.isFinished() || current.cards.contains(card)) {
            return;
        }
        // Read before the insert, so it counts the cards already seen: 0 for the text above the
        // first card, 1 for the text between the first and the second.
        index = current.cards.size();
        current.cards.insert(card);
        handedOut = std::exchange(current.reply, std::nullopt);
        current.introTail = handedOut ? handedOut->streamedTail() : std::string();
    });
    if (!handedOut || handedOut->isEmpty()) {
        return {};
    }
    auto text = handedOut->text();
    // The reply row is emptied in the same batch that gives its text to an intro or segment row;
    // without the empty row the text would stand twice.
    return {replyRow(turn, Status::finished({})),
            index == 0 ? ChatUIMessage::ruvoIntroTextMessage(turn, std::move(text))
                       : ChatUIMessage::ruvoSegmentTextMessage(turn, std::int64_t(index), std::move(text))};
}

// At a tool call, drops the reply's streamed part that no complete message has confirmed, and
// keeps the rest.
std::optional<ChatUIMessage> ChatMessagesConverter::flushAtToolCall(const TurnID& turn) {
    std::optional<TurnReply> flushed;
    turns_.mutate([&](std::unordered_map<TurnID, TurnState>& turns) {
        // Looks the turn up without creating it, as a turn with no state has nothing to flush.
        const auto found = turns.find(turn);
        if (found == turns.end() || found->second.activity.isFinished()) {
            return;
        }
        auto& current = found->second;
        current.introTail.clear();
        if (!current.reply || current.reply->streamedTail().empty()) {
            return;
        }
        auto kept = current.reply->appending({});
        // An emptied reply goes back to null, so that closingRows does not give an empty row for
        // it.
        current.reply = kept.isEmpty() ? std::nullopt : std::optional(kept);
        flushed = std::move(kept);
    });
    if (!flushed) {
        return std::nullopt;
    }
    // When nothing is kept, an empty finished row takes the place of the streamed one; otherwise
    // the row goes on streaming with the kept text.
    return flushed->isEmpty() ? replyRow(turn, Status::finished({}))
                              : replyRow(turn, Status::streaming(flushed->text()));
}

ChatMessagesConverter::Rows ChatMessagesConverter::progressRows(const TurnID& turn,
                                                                const RuvoDomain::ToolCallProgress& progress) {
    std::optional<TurnActivity> changed;
    turns_.mutate([&](std::unordered_map<TurnID, TurnState>& turns) {
        auto& current = state(turns, turn, helperTools_);
        auto next = current.activity.applying(progress);
        // Progress that changes nothing gives no new progress row. The card further down does not
        // depend on this test.
        if (next == current.activity) {
            return;
        }
        current.activity = next;
        changed = std::move(next);
    });
    Rows rows;
    if (changed) {
        if (auto row = progressRow(turn, *changed)) {
            rows.push_back(std::move(*row));
        }
    }
    const auto& call = progress.toolCall;
    const auto* result = progress.executionState.result();
    if (call.toolID().commandID() == RuvoToolAdapters::SuggestRuvoAppTool::toolName && result &&
        result->status == RuvoDomain::ToolCallResult::ExecutionStatus::success) {
        std::optional<std::string> requested;
        // A parameter that is missing or not a string leaves the value null, and the card is still
        // shown.
        if (const auto found = call.parameters().find("requestedCapability"); found != call.parameters().end()) {
            if (const auto* text = std::get_if<std::string>(&found->second.storage())) {
                requested = *text;
            }
        }
        rows.push_back(ChatUIMessage::ruvoInstallAppCardMessage(turn, std::move(requested)));
    }
    return rows;
}

ChatMessagesConverter::Rows ChatMessagesConverter::queuedRows(const TurnID& turn, std::string text) {
    // Copies the text, because the row below moves it away. There is one slot for the whole chat,
    // so a newer queued request replaces an older one.
    queuedRequest_.mutate([&](std::optional<std::string>& current) { current = text; });
    return {
        ChatUIMessage::queuedRequestMessage(turn, std::move(text)),
        ChatUIMessage::queuedAcknowledgementMessage(turn, RuvoModuleStrings::Chat::QueuedRequest::acknowledgement())};
}

// Gives the final progress row and then the final reply. The turn's state stays in the map marked
// as finished, which is how a second completion, or reply text that comes late, is recognised and
// ignored.
ChatMessagesConverter::Rows ChatMessagesConverter::closingRows(const TurnID& turn) {
    std::optional<TurnState> before;
    turns_.mutate([&](std::unordered_map<TurnID, TurnState>& turns) {
        auto& current = state(turns, turn, helperTools_);
        if (current.activity.isFinished()) {
            return;
        }
        // Copied before the next lines close the activity and drop the reply, as both are needed
        // for the rows below.
        before = current;
        current.activity = current.activity.finished();
        current.reply.reset();
    });
    if (!before) {
        return {};
    }
    Rows rows;
    const auto activity = before->activity.finished();
    if (auto row = progressRow(turn, activity)) {
        rows.push_back(std::move(*row));
    }
    auto reply = std::move(before->reply);
    // True when the turn was cancelled, no card cut its reply, and a step with a visible line was
    // stopped. The test on id is needed because isHidden answers false for a tool without a
    // capability, which would otherwise count as visible.
    const bool stoppedCheck = before->wasStopped && before->cards.empty() &&
                              std::ranges::any_of(activity.steps(), [&](const TurnActivity::Step& step) {
                                  const auto id = capability(step);
                                  return step.status == StepStatus::stopped && id && !isHidden(id);
                              });
    if (stoppedCheck) {
        reply = reply.value_or(TurnReply()).appending(RuvoModuleStrings::Chat::StoppedCheck::reply());
    }
    if (reply) {
        rows.push_back(replyRow(turn, Status::finished(reply->text())));
    }
    return rows;
}

// Strips the prefix of the first server whose prefix the tool name starts with. A name that
// matches no server has no capability, so its line is never hidden.
std::optional<CapabilityID> ChatMessagesConverter::capability(const TurnActivity::Step& step) const {
    const std::string_view name = step.toolID.commandID();
    for (const auto& server : displayNames_.mcpServers()) {
        if (name.starts_with(server.toolPrefix)) {
            return CapabilityID::make(name.substr(server.toolPrefix.size()));
        }
    }
    return std::nullopt;
}

bool ChatMessagesConverter::isHidden(const std::optional<CapabilityID>& capability) const {
    return capability && displayNames_.registry().hidden().contains(*capability);
}

std::optional<ChatUIMessage> ChatMessagesConverter::progressRow(const TurnID& turn,
                                                                const TurnActivity& activity) const {
    const auto& steps = activity.steps();
    std::vector<ToolCallProgressItem> items;
    bool waitsOnCard = false;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const auto& step = steps[index];
        const bool hidden = isHidden(capability(step));
        // Set before the skip below, since the running hidden step it looks for is one that gets
        // skipped.
        waitsOnCard = waitsOnCard || (hidden && step.status == StepStatus::running);
        // A hidden step is left out until it fails; its failure is shown like any other, unless a
        // later call retried it.
        if (isRetriedFailure(steps, index) || (hidden && step.status != StepStatus::failed)) {
            continue;
        }
        const auto& name = step.toolID.commandID();
        std::string title;
        std::optional<std::string> verb;
        // Without worded lines for the tool, the item shows the plain title and no verb.
        if (auto line = displayNames_.progressLine(name, step.parameters, lineState(step.status))) {
            title = ToolDisplayNameTable::cleanedName(line->object);
            verb = std::move(line->verb);
        } else {
            title = displayNames_.title(name);
        }
        auto failure = step.status == StepStatus::failed ? step.resultText : std::nullopt;
        items.emplace_back(step.id, std::move(title), std::move(verb), itemStatus(step.status), std::move(failure));
    }
    // With every step left out there is no row at all, even when a hidden step is still running.
    if (items.empty()) {
        return std::nullopt;
    }
    return ChatUIMessage::toolProgressMessage(
        turn, ToolCallProgressContents(std::move(items), activity.isFinished(), waitsOnCard));
}

// Two passes are needed because a text message's row depends on what follows it: whether another
// card comes later, and which texts join the same group. The live state in turns_ is not touched.
ChatMessagesConverter::Rows ChatMessagesConverter::messages(const std::vector<AnyChatMessage>& stored,
                                                            const Votes& votes) const {
    // Pass 1: the cards of each turn, the group of every text message and the joined reply of each group.
    std::unordered_map<TurnID, std::unordered_set<MessageID>> cards;
    std::unordered_map<TurnID, std::vector<TurnReply>> groups;
    std::vector<std::optional<std::size_t>> groupOf(stored.size());
    for (std::size_t position = 0; position < stored.size(); ++position) {
        const auto& message = stored[position];
        if (isCuttingCard(message)) {
            cards[message.turnID()].insert(message.identifier());
        }
        if (auto text = storedText(message)) {
            // The group is the number of distinct cutting cards met so far in the turn, the same
            // count cutAtCard uses. Text, card, text gives groups 0 and 1.
            const auto group = cards[message.turnID()].size();
            auto& replies = groups[message.turnID()];
            // Grows past groups that have no text: a first text after two cards makes three
            // entries, and the two before it stay empty and give no row.
            if (replies.size() <= group) {
                replies.resize(group + 1);
            }
            replies[group] = replies[group].appending(std::move(*text));
            groupOf[position] = group;
        }
    }

    // Pass 2: each group's text once, where its first text message stood; everything else in place.
    Rows rows;
    std::unordered_set<std::string> emitted;
    for (std::size_t position = 0; position < stored.size(); ++position) {
        const auto& message = stored[position];
        if (!groupOf[position]) {
            for (auto& row : messageRows(message, true)) {
                rows.push_back(std::move(row));
            }
            continue;
        }
        const auto& turn = message.turnID();
        const auto group = *groupOf[position];
        if (const auto& reply = groups[turn][group]; !reply.isEmpty()) {
            auto text = reply.text();
            std::optional<ChatUIMessage> row;
            // By now the set holds all the turn's cards, so equality means that no card follows
            // the text. With two cards, group 0 is the intro, group 1 a segment and group 2 the
            // final reply, the one row that carries the vote.
            if (group == cards[turn].size()) {
                const auto vote = votes.find(turn);
                row = replyRow(turn, Status::finished(std::move(text)),
                               vote == votes.end() ? std::nullopt : std::optional(vote->second));
            } else if (group == 0) {
                row = ChatUIMessage::ruvoIntroTextMessage(turn, std::move(text));
            } else {
                row = ChatUIMessage::ruvoSegmentTextMessage(turn, std::int64_t(group), std::move(text));
            }
            // Later messages of a group build a row with the same id and are dropped here, as the
            // first one already carries the joined text.
            if (emitted.insert(row->id()).second) {
                rows.push_back(std::move(*row));
            }
        }
        // Outside the test above, so that files keep the place of their own message even when its
        // text was joined to an earlier row.
        if (const auto* assistant = message.assistantMessage()) {
            appendFileRows(rows, *assistant);
        }
    }
    return rows;
}

} // namespace RuvoModule
