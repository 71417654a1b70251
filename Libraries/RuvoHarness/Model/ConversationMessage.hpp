#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <RuvoHarness/Model/ContentBlock.hpp>
#include <RuvoHarness/Model/MessageOrigin.hpp>
#include <RuvoHarness/Model/TurnUsage.hpp>
#include <RuvoHarness/Model/WireModelID.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/UUID.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RuvoHarness {

/// The transcript unit of the agent harness: a role, ordered content blocks, an identity, a creation time, and
/// optionally who produced it and what it cost.
struct ConversationMessage {
    /// There is no system or tool role: tool results and checkpoints travel in user messages.
    enum class Role { user, assistant };

    using MessageOrigin = RuvoHarness::MessageOrigin;
    using DeviceContext = RuvoHarness::DeviceContext;
    using ModelContext = RuvoHarness::ModelContext;
    using TurnUsage = RuvoHarness::TurnUsage;

    std::vector<ContentBlock> content;
    Platform::Foundation::Date createdAt;
    Platform::Foundation::UUID messageID;
    std::optional<MessageOrigin> origin;
    Role role = Role::user;
    std::optional<TurnUsage> usage;

    /// Exactly the given values.
    ConversationMessage(Platform::Foundation::UUID messageID, Platform::Foundation::Date createdAt, Role role,
                        std::vector<ContentBlock> content, std::optional<TurnUsage> usage,
                        std::optional<MessageOrigin> origin);
    /// A fresh identity and the current time; no origin or usage.
    ConversationMessage(Role role, std::vector<ContentBlock> content);

    /// One text block holding `text` unchanged (an empty text still makes one block).
    [[nodiscard]] static ConversationMessage userText(std::string text, std::optional<MessageOrigin> origin);
    [[nodiscard]] static ConversationMessage userContent(std::vector<ContentBlock> content,
                                                         std::optional<MessageOrigin> origin);
    [[nodiscard]] static ConversationMessage assistantContent(std::vector<ContentBlock> content,
                                                              std::optional<TurnUsage> usage,
                                                              std::optional<MessageOrigin> origin);
    /// A user message stamped with source `tool` and the harness version, on `device` when one is known.
    [[nodiscard]] static ConversationMessage toolResults(std::vector<ContentBlock> content,
                                                         std::optional<DeviceContext> device);
    /// A user message holding one compaction summary, stamped with source `harness` and the model compacted for.
    [[nodiscard]] static ConversationMessage compactionCheckpoint(std::string summary, const WireModelID& wireModelID);

    /// The readable text: text, summary, skill rendering and unknown payload text, joined with nothing between.
    [[nodiscard]] std::string text() const;
    /// The payloads of the tool-use blocks, in content order.
    [[nodiscard]] std::vector<ToolUseBlock> toolUses() const;
    /// True when the message carries nothing but blank text, summaries or skills.
    [[nodiscard]] bool isEffectivelyEmpty() const;
    /// True when any block is a compaction summary.
    [[nodiscard]] bool isCompactionCheckpoint() const;

    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static ConversationMessage decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const ConversationMessage&, const ConversationMessage&) = default;
};

constexpr auto rawValues(ConversationMessage::Role) {
    using Role = ConversationMessage::Role;
    return std::to_array<std::pair<Role, std::string_view>>({{Role::user, "user"}, {Role::assistant, "assistant"}});
}

/// The tail of a transcript from its last compaction checkpoint on, the checkpoint included; the whole transcript
/// when it has none.
[[nodiscard]] std::vector<ConversationMessage>
afterLastCompactionCheckpoint(std::span<const ConversationMessage> messages);

} // namespace RuvoHarness

template <> struct std::hash<RuvoHarness::ConversationMessage> {
    std::size_t operator()(const RuvoHarness::ConversationMessage& message) const noexcept;
};
