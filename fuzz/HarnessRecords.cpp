// The harness transcript records: each reads, writes and reads back to an equal record.
#include "RecordRoundTrip.hpp"

#include <RuvoHarness/Engine/DeferredToolsConfig.hpp>
#include <RuvoHarness/Engine/ToolConcurrencyConfig.hpp>
#include <RuvoHarness/Model/BinaryReferenceBlock.hpp>
#include <RuvoHarness/Model/CompactionSummaryBlock.hpp>
#include <RuvoHarness/Model/ContentBlock.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Model/FileReferenceBlock.hpp>
#include <RuvoHarness/Model/FileURLRef.hpp>
#include <RuvoHarness/Model/ImageMetadata.hpp>
#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Model/MessageOrigin.hpp>
#include <RuvoHarness/Model/ReasoningBlock.hpp>
#include <RuvoHarness/Model/SkillBlock.hpp>
#include <RuvoHarness/Model/TextBlock.hpp>
#include <RuvoHarness/Model/ToolResult.hpp>
#include <RuvoHarness/Model/ToolResultBlock.hpp>
#include <RuvoHarness/Model/ToolResultFailure.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>
#include <RuvoHarness/Model/TurnSealBlock.hpp>
#include <RuvoHarness/Model/TurnUsage.hpp>
#include <RuvoHarness/Model/UsageSnapshot.hpp>
#include <RuvoHarness/Model/WireModelID.hpp>
#include <RuvoHarness/Sessions/SessionRecord.hpp>

#include <vector>

using namespace RuvoHarness;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return RuvoFuzz::expectRoundTrips<
        ConversationMessage, std::vector<ConversationMessage>, ContentBlock, TextBlock, ToolUseBlock, ToolResultBlock,
        ReasoningBlock, SkillBlock, TurnSealBlock, CompactionSummaryBlock, BinaryReferenceBlock, FileReferenceBlock,
        ImageMetadata, FileURLRef, MessageOrigin, ToolResult, ToolResultFailure, TurnUsage, UsageSnapshot, WireModelID,
        RuvoHarness::JSONValue, SessionRecord, DeferredToolsConfig, ToolConcurrencyConfig>(RuvoFuzz::text(data, size));
}
