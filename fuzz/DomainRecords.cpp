// The domain's stored and exchanged records: each reads, writes and reads back to an equal record.
#include "RecordRoundTrip.hpp"

#include <RuvoDomain/Cards/ConfirmationCard.hpp>
#include <RuvoDomain/Cards/FolderCard.hpp>
#include <RuvoDomain/Cards/HostCard.hpp>
#include <RuvoDomain/Chat/AnyChatMessage.hpp>
#include <RuvoDomain/Chat/HarnessSession.hpp>
#include <RuvoDomain/Chat/ReplySuggestion.hpp>
#include <RuvoDomain/Chat/SessionListing.hpp>
#include <RuvoDomain/Chat/SessionMessage.hpp>
#include <RuvoDomain/Chat/SessionMetadata.hpp>
#include <RuvoDomain/Chat/SystemMessageContent.hpp>
#include <RuvoDomain/Turn/AssistantReply.hpp>
#include <RuvoDomain/Turn/ChatInputQuery.hpp>
#include <RuvoDomain/Turn/DirectToolCall.hpp>
#include <RuvoDomain/Turn/FileSystemItem.hpp>
#include <RuvoDomain/Turn/Memory.hpp>
#include <RuvoDomain/Turn/ModelIdentifier.hpp>
#include <RuvoDomain/Turn/RuvoToolID.hpp>
#include <RuvoDomain/Turn/ToolCall.hpp>
#include <RuvoDomain/Turn/ToolCallExecutionState.hpp>
#include <RuvoDomain/Turn/ToolCallProgress.hpp>
#include <RuvoDomain/Turn/ToolCallReply.hpp>
#include <RuvoDomain/Turn/ToolCallResult.hpp>
#include <RuvoDomain/Turn/ToolCallResultReply.hpp>
#include <RuvoDomain/Turn/ToolParameterValue.hpp>
#include <RuvoDomain/Turn/TurnFailureReason.hpp>
#include <RuvoDomain/Turn/UserQuery.hpp>

using namespace RuvoDomain;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RuvoFuzz::expectRoundTrips<
        AnyChatMessage, ChatInputQuery, UserQuery, AssistantReply, ToolCall, ToolCallReply, ToolCallResult,
        ToolCallResultReply, ToolCallProgress, ToolCallExecutionState, DirectToolCall, ToolParameterValue,
        FileSystemItem, HostCard, ConfirmationCard, FolderCard, SessionMetadata, SessionListing, SessionMessage,
        HarnessSession, Memory, SystemMessageContent, TurnFailureReason, ModelIdentifier, RuvoToolID, ReplySuggestion>(
        RuvoFuzz::text(data, size));
}
