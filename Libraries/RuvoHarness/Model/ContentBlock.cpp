/*
 * Stores a content block as an object with a "type" name and a "payload", and reads it back. A
 * known block finds its name through its position in typeNames, and decoding turns that position
 * back into a case, so the array, the Case enum and the payload variant must keep the same order.
 * A type that is not in the array survives as its name and the JSON text of its payload, so it can
 * be written out again later.
 */
#include <RuvoHarness/Model/ContentBlock.hpp>

#include <RuvoHarness/Engine/MessageRequest.hpp>
#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/JSONDecoder.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <algorithm>
#include <array>
#include <type_traits>

namespace RuvoHarness {

namespace {

/// The "type" names of the known cases, in case order.
constexpr std::array<std::string_view, 9> typeNames{
    "binary_reference", "compaction_summary", "file_reference", "reasoning", "skill", "text",
    "tool_result",      "tool_use",           "turn_seal",
};

/// True when a text or key anywhere in `value` is not valid UTF-8; the writer refuses such text.
bool holdsInvalidUTF8(const JSONValue& value) {
    if (const auto* text = value.ifString()) {
        return !Platform::Foundation::isValidUTF8(*text);
    }
    if (const auto* array = value.ifArray()) {
        return std::ranges::any_of(*array, holdsInvalidUTF8);
    }
    if (const auto* object = value.ifObject()) {
        return std::ranges::any_of(*object, [](const auto& member) {
            return !Platform::Foundation::isValidUTF8(member.first) || holdsInvalidUTF8(member.second);
        });
    }
    // Any other value holds no text to check.
    return false;
}

template <typename Block> ContentBlock decodePayload(const Platform::Foundation::KeyedDecodingContainer& container) {
    return ContentBlock(container.decode<Block>("payload"));
}

} // namespace

// Only the attachment's URL goes into the block.
ContentBlock::ContentBlock(const MessageRequestAttachment& attachment)
    : payload_(FileReferenceBlock(FileURLRef(attachment.fileAttachment().url))) {}

void ContentBlock::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    if (const auto* unknown = as<UnknownBlock>()) {
        // The stored name goes out as it was read, and the stored text is parsed first so that the
        // payload is nested as JSON rather than written as a quoted string.
        container.encode("type", unknown->kind);
        // Read with a decoder of default settings; a payload that is not JSON fails the encode with the parse error.
        container.encode("payload", Platform::Foundation::JSONDecoder().decode<JSONValue>(unknown->payload));
        return;
    }
    // Unknown blocks have returned by now, which matters because the array has no name for them.
    container.encode("type", typeNames[payload_.index()]);
    std::visit(
        [&](const auto& block) {
            // The visitor is compiled for every alternative, so this check drops the encode call
            // for UnknownBlock, a case that cannot occur here at run time.
            if constexpr (!std::is_same_v<std::decay_t<decltype(block)>, UnknownBlock>) {
                container.encode("payload", block);
            }
        },
        payload_);
}

ContentBlock ContentBlock::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    auto type = container.decode<std::string>("type");
    const auto* known = std::find(typeNames.begin(), typeNames.end(), type);
    // The offset of the match is the case: "reasoning" is at offset 3 and selects Case::reasoning.
    // A name that is not found yields the end of the array, offset 9, which has to be the value of
    // Case::unknown.
    switch (static_cast<Case>(known - typeNames.begin())) {
    case Case::binaryReference:
        return decodePayload<BinaryReferenceBlock>(container);
    case Case::compactionSummary:
        return decodePayload<CompactionSummaryBlock>(container);
    case Case::fileReference:
        return decodePayload<FileReferenceBlock>(container);
    case Case::reasoning:
        return decodePayload<ReasoningBlock>(container);
    case Case::skill:
        return decodePayload<SkillBlock>(container);
    case Case::text:
        return decodePayload<TextBlock>(container);
    case Case::toolResult:
        return decodePayload<ToolResultBlock>(container);
    case Case::toolUse:
        return decodePayload<ToolUseBlock>(container);
    case Case::turnSeal:
        return decodePayload<TurnSealBlock>(container);
    case Case::unknown:
        break;
    }
    // An unknown type without a payload is given an empty object, so that encoding it later has
    // valid JSON to parse.
    JSONValue payload = container.decodeIfPresent<JSONValue>("payload").value_or(JSONValue(JSONValue::Object{}));
    // One invalid text or key anywhere replaces the whole payload with "{}", since the encoder
    // would otherwise fail on it; the type name is kept.
    std::string text = holdsInvalidUTF8(payload) ? "{}" : defaultJSONEncoder().encode(payload);
    return ContentBlock(UnknownBlock{std::move(type), std::move(text)});
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::ContentBlock>::operator()(const RuvoHarness::ContentBlock& block) const noexcept {
    Platform::Foundation::Hasher hasher;
    // The kind is mixed in before the payload, so that blocks of different cases with similar
    // contents tend to hash apart.
    hasher.combine(block.kind());
    block.visit([&](const auto& payload) { hasher.combine(payload); });
    return hasher.finalize();
}
