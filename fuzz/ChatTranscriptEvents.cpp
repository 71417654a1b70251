// Turn events of outside model text, in arbitrary order, through one chat's messages converter, and the messages
// among them through its history conversion. Nothing crashes, and every row identifier has one of the transcript's
// forms: the row's turn followed by a known suffix or a segment index, a card's prefix followed by a card identifier,
// the install card's fixed identifier, or a fresh identifier alone.
#include "FuzzCheck.hpp"

#include <RuvoModule/Transcript/ChatMessagesConverter.hpp>
#include <RuvoModule/Usecase/ChatToolNames.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesMCP/CapabilityMCPProjection.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace RuvoDomain;
using RuvoComponents::ChatUIMessage;
using RuvoModule::ChatMessagesConverter;

/// Reads the input front to back; past its end every read gives zero or nothing.
class Reader {
public:
    explicit Reader(std::string_view input) : input_(input) {}

    [[nodiscard]] bool atEnd() const { return input_.empty(); }
    std::uint8_t byte() {
        if (input_.empty()) {
            return 0;
        }
        const auto value = std::uint8_t(input_.front());
        input_.remove_prefix(1);
        return value;
    }
    /// A text of up to 255 bytes, its length first.
    std::string text() {
        const std::size_t wanted = byte();
        const auto length = std::min(wanted, input_.size());
        std::string result(input_.substr(0, length));
        input_.remove_prefix(length);
        return result;
    }

private:
    std::string_view input_;
};

const std::array<UUID, 3> turns{*UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"),
                                *UUID::parse("0F3A9C12-7B44-4D1E-8A65-2C9D0E1F3B77"),
                                *UUID::parse("C0FFEE00-1234-4567-89AB-CDEF01234567")};
const std::array<UUID, 3> ids{*UUID::parse("A1B2C3D4-E5F6-4789-8ABC-DEF012345678"),
                              *UUID::parse("B2C3D4E5-F6A7-4890-9BCD-EF0123456789"),
                              *UUID::parse("D4E5F6A7-B8C9-4012-8DEF-0123456789AB")};
const std::array<std::string_view, 6> tools{"mcp_sparrowick_scan_cleanup",
                                            "mcp_sparrowick_clean_up",
                                            "mcp_sparrowick_scan_applications",
                                            "mcp_sparrowick_",
                                            "SuggestRuvoApp",
                                            "other"};

bool isCanonicalUUID(std::string_view text) {
    const auto parsed = UUID::parse(text);
    return parsed && parsed->uuidString() == text;
}

bool hasTranscriptForm(const ChatUIMessage& row) {
    const std::string_view id = row.id();
    if (id == ChatUIMessage::ruvoInstallAppCardID || isCanonicalUUID(id)) {
        return true;
    }
    for (const std::string_view prefix : {"confirmation-card.", "folder-card."}) {
        if (id.starts_with(prefix)) {
            return isCanonicalUUID(id.substr(prefix.size()));
        }
    }
    const auto turn = row.turnID().value().uuidString();
    if (!id.starts_with(turn)) {
        return false;
    }
    const auto suffix = id.substr(turn.size());
    constexpr std::string_view segment = ".segment.";
    if (suffix.starts_with(segment)) {
        const auto index = suffix.substr(segment.size());
        return !index.empty() && index.front() != '0' &&
               std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    for (const std::string_view known :
         {".reply", ".intro", ".tool-progress", ".memory-saved", ".queued-request", ".queued-ack"}) {
        if (suffix == known) {
            return true;
        }
    }
    return false;
}

void check(const std::vector<ChatUIMessage>& rows) {
    for (const auto& row : rows) {
        RUVO_FUZZ_CHECK(hasTranscriptForm(row));
    }
}

ToolCallExecutionState state(std::uint8_t choice, std::string output) {
    using Status = ToolCallResult::ExecutionStatus;
    const std::array<Status, 3> statuses{Status::success, Status::failure, Status::cancelled};
    switch (choice % 5) {
    case 0:
        return ToolCallExecutionState::idle();
    case 1:
        return ToolCallExecutionState::executing();
    case 2:
        return ToolCallExecutionState::cancelled();
    default:
        return ToolCallExecutionState::finished(ToolCallResult{Phantom<ToolCall, std::string>("call"),
                                                               statuses[choice % 3],
                                                               std::move(output),
                                                               {},
                                                               std::nullopt,
                                                               {},
                                                               std::nullopt});
    }
}

ConfirmationCard card(const UUID& identifier, ConfirmationCard::Kind kind) {
    return ConfirmationCard(Phantom<ConfirmationCard, UUID>(identifier), "1 GB", "", ConfirmationCard::State::pending(),
                            {}, {}, true, std::nullopt, std::nullopt, 0, kind, true, std::nullopt, {}, {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto& server = AgentAbilitiesMCP::CapabilityMCPProjection::serverName();
    static const RuvoModule::ToolDisplayNameTable table(RuvoModule::capabilityToolPrefix(), server,
                                                        {AgentAbilitiesCore::SparrowickCapabilityCatalog::inAppChat()});
    const auto& names = RuvoModule::chatHelperToolNames();
    ChatMessagesConverter converter(HelperTools(HelperTools::CommandIDs(names.begin(), names.end())), table);

    const Phantom<Chat, UUID> chat(turns[2]);
    std::vector<AnyChatMessage> stored;
    Reader input(RuvoFuzz::text(data, size));
    for (int count = 0; !input.atEnd() && count < 256; ++count) {
        const auto kind = input.byte();
        const Phantom<TurnEvent, UUID> turn(turns[(kind >> 5) % turns.size()]);
        const auto message = [&](auto content) {
            const auto pick = input.byte();
            // A repeated identifier stands for the same card message arriving again.
            const UUID identifier = pick < 128 ? ids[pick % ids.size()] : UUID::random();
            stored.emplace_back(ChatMessage<decltype(content)>(Phantom<AnyChatMessage, UUID>(identifier), chat, turn,
                                                               std::move(content)));
            return TurnEvent::Kind::message(stored.back());
        };
        std::optional<TurnEvent::Kind> event;
        switch (kind % 16) {
        case 0:
        case 1:
        case 2:
            event = TurnEvent::Kind::assistantTextStreamed(input.text());
            break;
        case 3:
            event = message(AssistantReply{input.text(), {}});
            break;
        case 4:
            event = message(UserQuery{input.text(), {}, std::nullopt, std::nullopt});
            break;
        case 5:
            event = TurnEvent::Kind::requestQueued(input.text());
            break;
        case 6: {
            const auto pick = input.byte();
            const std::array<ConfirmationCard::Kind, 3> kinds{ConfirmationCard::Kind::cleanup,
                                                              ConfirmationCard::Kind::fullDiskAccess,
                                                              ConfirmationCard::Kind::options};
            event = message(SystemMessageContent(
                SystemMessageContent::Kind::confirmationCard(card(ids[pick % ids.size()], kinds[pick % 3]))));
            break;
        }
        case 7:
            event = message(SystemMessageContent(SystemMessageContent::Kind::cancelled()));
            break;
        case 8:
            event = message(SystemMessageContent(SystemMessageContent::Kind::turnFailure(
                TurnFailureReason::known(TurnFailureReason::allKinds[input.byte() % 8]))));
            break;
        case 9:
            event = message(
                ToolCallReply{input.text(), ToolCall(Phantom<ToolCall, std::string>("c"), RuvoToolID("mcp", "x"), {})});
            break;
        case 10:
        case 11: {
            const auto pick = input.byte();
            ToolParameters parameters;
            parameters.emplace("apps", ToolParameterValue(input.text()));
            parameters.emplace("requestedCapability", ToolParameterValue(input.text()));
            ToolCall call(Phantom<ToolCall, std::string>(std::to_string(pick % 4)),
                          RuvoToolID("mcp", std::string(tools[(pick >> 2) % tools.size()])), std::move(parameters));
            event =
                TurnEvent::Kind::toolCallProgress({std::move(call), state(input.byte(), input.text()), std::nullopt});
            break;
        }
        case 12:
            event = TurnEvent::Kind::memorySaved(Memory("s", "f", Memory::Value(true), {}));
            break;
        case 13:
            event = TurnEvent::Kind::turnCompleted();
            break;
        case 14:
            event = TurnEvent::Kind::turnStarted();
            break;
        default:
            event = message(DirectToolCall{input.text(), RuvoToolID("m", "c"), std::nullopt, {}});
            break;
        }
        check(converter.messages(TurnEvent(turn, chat, std::move(*event), {})));
    }
    ChatMessagesConverter::Votes votes{{Phantom<TurnEvent, UUID>(turns[0]), ReplyVote::up}};
    check(converter.messages(stored, votes));
    return 0;
}
