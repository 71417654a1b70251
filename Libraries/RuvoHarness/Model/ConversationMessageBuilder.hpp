#pragma once

#include <RuvoHarness/Engine/MessageRequest.hpp>
#include <RuvoHarness/Model/ConversationMessage.hpp>
#include <RuvoHarness/Skills/SkillDefinition.hpp>

#include <optional>
#include <string>
#include <vector>

namespace RuvoHarness {

/// Assembles one message step by step. Every step returns a new builder and leaves this one unchanged, and blocks
/// come out in call order.
class ConversationMessageBuilder {
public:
    explicit ConversationMessageBuilder(ConversationMessage::Role role) : role_(role) {}

    /// Appends a skill block; its path is the folder holding the definition's file. Nothing for an absent skill.
    [[nodiscard]] ConversationMessageBuilder addSkill(const std::optional<SkillDefinition>& skill) const;
    /// Appends a text block holding `text` unchanged; nothing for an absent or empty text.
    [[nodiscard]] ConversationMessageBuilder addText(const std::optional<std::string>& text) const;
    /// Appends one file reference per attachment, in order.
    [[nodiscard]] ConversationMessageBuilder
    addAttachments(const std::vector<MessageRequest::Attachment>& attachments) const;
    [[nodiscard]] ConversationMessageBuilder add(ContentBlock block) const;
    /// Appends the blocks in order.
    [[nodiscard]] ConversationMessageBuilder addContentsOf(const std::vector<ContentBlock>& blocks) const;
    /// Replaces the origin; absent clears it.
    [[nodiscard]] ConversationMessageBuilder addOrigin(std::optional<MessageOrigin> origin) const;
    /// Replaces the usage; absent clears it.
    [[nodiscard]] ConversationMessageBuilder addUsage(std::optional<TurnUsage> usage) const;

    /// A message with a fresh identity and the current time.
    [[nodiscard]] ConversationMessage build() const;

private:
    ConversationMessage::Role role_;
    std::vector<ContentBlock> content_;
    std::optional<MessageOrigin> origin_;
    std::optional<TurnUsage> usage_;
};

} // namespace RuvoHarness
