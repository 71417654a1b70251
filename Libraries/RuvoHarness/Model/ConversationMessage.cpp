/*
 * Creates, inspects and stores transcript messages. The factories for user text, tool results and
 * checkpoints go through userContent, which, like assistantContent, makes a message with a new
 * identity and then sets its optional parts. text and isEffectivelyEmpty share readableText, so
 * they agree on what text a block holds, except that text also adds unknown payloads.
 * isCompactionCheckpoint supplies the test by which afterLastCompactionCheckpoint cuts a
 * transcript.
 */
#include <RuvoHarness/Model/ConversationMessage.hpp>

#include <RuvoHarness/Engine/RuvoHarnessVersion.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace RuvoHarness {

namespace {

/// The readable text of a block that has one: text, summary, skill rendering and unknown payload text.
const std::string* readableText(const ContentBlock& block, std::string& storage) {
    // Text and summary are returned as pointers into the block itself, so they hold only while the
    // block lives and is unchanged.
    if (const auto* text = block.as<TextBlock>()) {
        return &text->text;
    }
    if (const auto* summary = block.as<CompactionSummaryBlock>()) {
        return &summary->text();
    }
    if (const auto* skill = block.as<SkillBlock>()) {
        // The skill's text is put in the caller's storage so that a pointer to it can be returned.
        // The next skill read with the same storage overwrites it.
        storage = skill->text();
        return &storage;
    }
    // Unknown blocks end here too, as do tool calls, results, reasoning, files and seals. Callers
    // take null to mean "not plain text", which isEffectivelyEmpty relies on.
    return nullptr;
}

} // namespace

ConversationMessage::ConversationMessage(Platform::Foundation::UUID messageID, Platform::Foundation::Date createdAt,
                                         Role role, std::vector<ContentBlock> content, std::optional<TurnUsage> usage,
                                         std::optional<MessageOrigin> origin)
    : content(std::move(content)), createdAt(createdAt), messageID(messageID), origin(std::move(origin)), role(role),
      usage(std::move(usage)) {}

// Because identity and time take part in equality, two messages made here from the same role and
// content do not compare equal.
ConversationMessage::ConversationMessage(Role role, std::vector<ContentBlock> content)
    : ConversationMessage(Platform::Foundation::UUID::random(), Platform::Foundation::Date::now(), role,
                          std::move(content), std::nullopt, std::nullopt) {}

ConversationMessage ConversationMessage::userText(std::string text, std::optional<MessageOrigin> origin) {
    return userContent({TextBlock{std::move(text)}}, std::move(origin));
}

ConversationMessage ConversationMessage::userContent(std::vector<ContentBlock> content,
                                                     std::optional<MessageOrigin> origin) {
    ConversationMessage message(Role::user, std::move(content));
    message.origin = std::move(origin);
    return message;
}

ConversationMessage ConversationMessage::assistantContent(std::vector<ContentBlock> content,
                                                          std::optional<TurnUsage> usage,
                                                          std::optional<MessageOrigin> origin) {
    ConversationMessage message(Role::assistant, std::move(content));
    message.usage = std::move(usage);
    message.origin = std::move(origin);
    return message;
}

ConversationMessage ConversationMessage::toolResults(std::vector<ContentBlock> content,
                                                     std::optional<DeviceContext> device) {
    // Results travel under the user role, so only the origin's source tells them from what a
    // person typed.
    return userContent(std::move(content),
                       MessageOrigin{std::move(device), std::nullopt, std::string(RuvoHarnessVersion::current),
                                     MessageOrigin::Source::tool});
}

ConversationMessage ConversationMessage::compactionCheckpoint(std::string summary, const WireModelID& wireModelID) {
    ModelContext model;
    // The checkpoint records the requested model and states outright that no fallback was used.
    model.fallbackUsed = false;
    model.requestedModel = wireModelID.rawValue;
    return userContent({CompactionSummaryBlock(std::move(summary))},
                       MessageOrigin{std::nullopt, std::move(model), std::string(RuvoHarnessVersion::current),
                                     MessageOrigin::Source::harness});
}

std::string ConversationMessage::text() const {
    std::string result;
    std::string storage;
    for (const auto& block : content) {
        if (const auto* text = readableText(block, storage)) {
            // Appended at once, since a later skill block reuses storage.
            result += *text;
        } else if (const auto* unknown = block.as<UnknownBlock>()) {
            result += unknown->payload;
        }
    }
    return result;
}

std::vector<ToolUseBlock> ConversationMessage::toolUses() const {
    std::vector<ToolUseBlock> uses;
    for (const auto& block : content) {
        if (const auto* use = block.as<ToolUseBlock>()) {
            uses.push_back(*use);
        }
    }
    return uses;
}

bool ConversationMessage::isEffectivelyEmpty() const {
    std::string storage;
    // A message without blocks counts as empty, because all_of is true for an empty range.
    return std::ranges::all_of(content, [&](const ContentBlock& block) {
        const std::string* text = readableText(block, storage);
        // One block without readable text is enough to make the message non-empty: blank text
        // beside a tool call gives false, while blank text alone gives true.
        return text && Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(*text).empty();
    });
}

bool ConversationMessage::isCompactionCheckpoint() const {
    return std::ranges::any_of(content, [](const ContentBlock& block) { return block.isCompactionSummary(); });
}

void ConversationMessage::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    // The keys must match those in decode, or messages already stored can no longer be read.
    container.encode("content", content);
    container.encode("createdAt", createdAt);
    container.encode("messageID", messageID);
    container.encodeIfPresent("origin", origin);
    container.encode("role", role);
    container.encodeIfPresent("usage", usage);
}

ConversationMessage ConversationMessage::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    // Uses the constructor that takes every value, so a stored message keeps its identity and
    // creation time instead of getting new ones. Origin and usage may be missing; the other four
    // keys are required.
    return ConversationMessage(container.decode<Platform::Foundation::UUID>("messageID"),
                               container.decode<Platform::Foundation::Date>("createdAt"),
                               container.decode<Role>("role"), container.decode<std::vector<ContentBlock>>("content"),
                               container.decodeIfPresent<TurnUsage>("usage"),
                               container.decodeIfPresent<MessageOrigin>("origin"));
}

std::vector<ConversationMessage> afterLastCompactionCheckpoint(std::span<const ConversationMessage> messages) {
    // Searches from the back, so with several checkpoints the latest one wins.
    auto last = std::find_if(messages.rbegin(), messages.rend(),
                             [](const ConversationMessage& message) { return message.isCompactionCheckpoint(); });
    // base() points one past the element found, hence the step back. With a checkpoint at index 2
    // of 5 messages, base() is at 3, the start is 2, and messages 2, 3 and 4 are returned. The
    // step is taken only after a match, so it cannot go before the beginning.
    auto start = last == messages.rend() ? messages.begin() : std::prev(last.base());
    return {start, messages.end()};
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::ConversationMessage>::operator()(
    const RuvoHarness::ConversationMessage& message) const noexcept {
    // Covers the same six fields that equality compares, so equal messages hash alike. A field
    // added to the struct should be added here as well.
    return Platform::Foundation::hashValues(message.content, message.createdAt, message.messageID, message.origin,
                                            message.role, message.usage);
}
