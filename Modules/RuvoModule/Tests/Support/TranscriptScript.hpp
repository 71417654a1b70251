#pragma once

#include <RuvoModule/Transcript/ChatMessagesConverter.hpp>
#include <RuvoModule/Usecase/ChatToolNames.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesMCP/CapabilityMCPProjection.hpp>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Turn events and stored messages written as short scripts, and transcript rows read back as one line each, so that
// tables of events and expected batches stay readable.
namespace RuvoModule::TestSupport {

using RuvoComponents::ChatUIMessage;
using RuvoDomain::AnyChatMessage;
using RuvoDomain::ChatMessage;
using RuvoDomain::TurnEvent;
using RuvoDomain::UUID;
using ChatID = RuvoDomain::Phantom<RuvoDomain::Chat, UUID>;
using TurnID = ChatMessagesConverter::TurnID;
using MessageID = ChatMessagesConverter::MessageID;
using Lines = std::vector<std::string>;

inline UUID uuid(std::string_view text) {
    return *UUID::parse(text);
}

inline const UUID turnUUID = uuid("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
inline const UUID otherTurnUUID = uuid("0F3A9C12-7B44-4D1E-8A65-2C9D0E1F3B77");
inline const UUID cardUUID = uuid("A1B2C3D4-E5F6-4789-8ABC-DEF012345678");
inline const UUID secondCardUUID = uuid("B2C3D4E5-F6A7-4890-9BCD-EF0123456789");
inline const UUID chatUUID = uuid("C0FFEE00-1234-4567-89AB-CDEF01234567");

inline TurnID turnID(const UUID& value = turnUUID) {
    return TurnID(value);
}
inline ChatID chatID(const UUID& value = chatUUID) {
    return ChatID(value);
}

inline std::unique_ptr<ChatMessagesConverter> makeConverter() {
    const auto& names = chatHelperToolNames();
    const auto& server = AgentAbilitiesMCP::CapabilityMCPProjection::serverName();
    return std::make_unique<ChatMessagesConverter>(
        RuvoDomain::HelperTools(RuvoDomain::HelperTools::CommandIDs(names.begin(), names.end())),
        ToolDisplayNameTable(capabilityToolPrefix(), server,
                             {AgentAbilitiesCore::SparrowickCapabilityCatalog::inAppChat()}));
}

inline RuvoDomain::ConfirmationCard
card(RuvoDomain::ConfirmationCard::Kind kind, const UUID& identifier = cardUUID,
     RuvoDomain::ConfirmationCard::State state = RuvoDomain::ConfirmationCard::State::pending()) {
    using RuvoDomain::ConfirmationCard;
    return ConfirmationCard(RuvoDomain::Phantom<ConfirmationCard, UUID>(identifier), "1 GB", "", std::move(state), {},
                            {}, true, std::nullopt, std::nullopt, 0, kind, true, std::nullopt, {}, {});
}

inline RuvoDomain::FolderCard folder(const UUID& identifier = cardUUID) {
    using RuvoDomain::FolderCard;
    return FolderCard(RuvoDomain::Phantom<FolderCard, UUID>(identifier), FolderCard::Kind::folder, "Downloads", "12 GB",
                      {}, std::nullopt, std::nullopt);
}

/// The messages of one turn; each gets a fresh message identifier unless given one.
struct MessageScript {
    TurnID turn = turnID();
    ChatID chat = chatID();

    template <typename Content> AnyChatMessage make(Content content, const UUID& identifier = UUID::random()) const {
        return ChatMessage<Content>(MessageID(identifier), chat, turn, std::move(content));
    }
    AnyChatMessage user(std::string text, std::vector<std::string> paths = {}) const {
        std::vector<RuvoDomain::FileSystemItem> items;
        for (auto& path : paths) {
            items.push_back({Platform::Foundation::URL::fileURL(path)});
        }
        return make(RuvoDomain::UserQuery{std::move(text), std::move(items), std::nullopt, std::nullopt});
    }
    AnyChatMessage assistant(std::string text, std::vector<std::string> paths = {}) const {
        std::vector<RuvoDomain::FileSystemItem> items;
        for (auto& path : paths) {
            items.push_back({Platform::Foundation::URL::fileURL(path)});
        }
        return make(RuvoDomain::AssistantReply{std::move(text), std::move(items)});
    }
    AnyChatMessage system(RuvoDomain::SystemMessageContent::Kind kind, const UUID& identifier = UUID::random()) const {
        return make(RuvoDomain::SystemMessageContent(std::move(kind)), identifier);
    }
    AnyChatMessage cleanupCard(const UUID& card = cardUUID, const UUID& message = UUID::random()) const {
        return system(RuvoDomain::SystemMessageContent::Kind::confirmationCard(
                          TestSupport::card(RuvoDomain::ConfirmationCard::Kind::cleanup, card)),
                      message);
    }
    AnyChatMessage failure(RuvoDomain::TurnFailureReason reason) const {
        return system(RuvoDomain::SystemMessageContent::Kind::turnFailure(std::move(reason)));
    }
    AnyChatMessage toolCall() const {
        return make(RuvoDomain::ToolCallReply{
            "", RuvoDomain::ToolCall(RuvoDomain::Phantom<RuvoDomain::ToolCall, std::string>("call"),
                                     RuvoDomain::RuvoToolID("mcp", "x"), {})});
    }
};

inline RuvoDomain::ToolCall call(std::string id, std::string tool, RuvoDomain::ToolParameters parameters = {}) {
    return RuvoDomain::ToolCall(RuvoDomain::Phantom<RuvoDomain::ToolCall, std::string>(std::move(id)),
                                RuvoDomain::RuvoToolID("mcp", std::move(tool)), std::move(parameters));
}

inline RuvoDomain::ToolCallExecutionState ended(RuvoDomain::ToolCallResult::ExecutionStatus status,
                                                std::string output = "") {
    return RuvoDomain::ToolCallExecutionState::finished(
        RuvoDomain::ToolCallResult{RuvoDomain::Phantom<RuvoDomain::ToolCall, std::string>("call"),
                                   status,
                                   std::move(output),
                                   {},
                                   std::nullopt,
                                   {},
                                   std::nullopt});
}

/// The events of one turn of one chat.
struct EventScript {
    TurnID turn = turnID();
    ChatID chat = chatID();

    [[nodiscard]] MessageScript messages() const { return MessageScript{turn, chat}; }
    TurnEvent event(TurnEvent::Kind kind) const { return TurnEvent(turn, chat, std::move(kind), {}); }
    TurnEvent message(AnyChatMessage message) const { return event(TurnEvent::Kind::message(std::move(message))); }
    TurnEvent streamed(std::string text) const {
        return event(TurnEvent::Kind::assistantTextStreamed(std::move(text)));
    }
    TurnEvent progress(RuvoDomain::ToolCall call, RuvoDomain::ToolCallExecutionState state) const {
        return event(TurnEvent::Kind::toolCallProgress({std::move(call), std::move(state), std::nullopt}));
    }
    TurnEvent completed() const { return event(TurnEvent::Kind::turnCompleted()); }
};

/// Known identifiers by name: the turns as "T" and "U", the cards as "C1" and "C2".
inline std::string named(std::string text) {
    const std::pair<std::string, std::string> names[] = {{turnUUID.uuidString(), "T"},
                                                         {otherTurnUUID.uuidString(), "U"},
                                                         {cardUUID.uuidString(), "C1"},
                                                         {secondCardUUID.uuidString(), "C2"}};
    for (const auto& [uuid, name] : names) {
        for (auto at = text.find(uuid); at != std::string::npos; at = text.find(uuid)) {
            text.replace(at, uuid.size(), name);
        }
    }
    return text;
}

/// One row as a line: its identifier ("fresh" for a random one), its turn when not "T", then its contents.
inline std::string line(const ChatUIMessage& row) {
    using Case = RuvoComponents::ChatMessageContents::Case;
    std::string id = UUID::parse(row.id()) ? "fresh" : named(row.id());
    if (!(row.turnID() == turnID())) {
        id += "@" + named(row.turnID().value().uuidString());
    }
    const auto& contents = row.contents();
    switch (contents.kind()) {
    case Case::userMessage: {
        const auto& user = std::get<RuvoComponents::UserMessageContents>(contents);
        return fmt::format("{} user \"{}\" files={}", id, user.text(), user.attachments().size());
    }
    case Case::ruvoTextMessage: {
        const auto text = *contents.ruvoTextMessage();
        const bool streaming = text.status().kind() == RuvoComponents::RuvoTextMessageContents::Status::Case::streaming;
        const auto vote =
            text.storedVote() ? (*text.storedVote() == RuvoDomain::ReplyVote::up ? " vote=up" : " vote=down") : "";
        return fmt::format("{} {} \"{}\"{}", id, streaming ? "streaming" : "finished", text.text(), vote);
    }
    case Case::toolCallProgress: {
        const auto& progress = std::get<RuvoComponents::ToolCallProgressContents>(contents);
        std::string items;
        for (const auto& item : progress.items()) {
            constexpr const char* statuses[] = {"inProgress", "success", "failed", "cancelled"};
            items += fmt::format(" [{} {} {}|{}{}]", item.id().value(), statuses[int(item.status())],
                                 item.verb().value_or("-"), item.title(),
                                 item.failureText() ? "|" + *item.failureText() : "");
        }
        return fmt::format("{} progress{}{}{}", id, progress.isTurnFinished() ? " finished" : "",
                           progress.waitsOnCard() ? " waits" : "", items);
    }
    case Case::ruvoFileMessage:
        return fmt::format("{} file {}", id,
                           std::get<RuvoComponents::RuvoFileMesageContents>(contents).fileURL().path());
    case Case::ruvoInstallAppCard: {
        const auto& card = std::get<RuvoComponents::RuvoInstallAppCardContents>(contents);
        return fmt::format("{} install-card {}", id, card.requestedCapability().value_or("-"));
    }
    case Case::confirmationCard:
        return id + " card";
    case Case::folderCard:
        return id + " folder";
    case Case::systemMessage:
        return id + " memory-saved";
    }
    return id;
}

inline Lines lines(const std::vector<ChatUIMessage>& rows) {
    Lines result;
    for (const auto& row : rows) {
        result.push_back(line(row));
    }
    return result;
}

} // namespace RuvoModule::TestSupport
