/*
 * Collects blocks, origin and usage for one message. Each step copies the builder, changes the
 * copy and returns it, so a caller must use the returned value, and one builder can be the base
 * for several messages.
 */
#include <RuvoHarness/Model/ConversationMessageBuilder.hpp>

#include <filesystem>

namespace RuvoHarness {

ConversationMessageBuilder ConversationMessageBuilder::addSkill(const std::optional<SkillDefinition>& skill) const {
    if (!skill) {
        return *this;
    }
    // The definition records its "SKILL.md" file; the block names the skill's base directory, the folder holding it.
    std::optional<std::string> baseDirectory;
    if (skill->path) {
        // "/skills/a/SKILL.md" gives "/skills/a"; a bare file name gives an empty but present
        // directory.
        baseDirectory = std::filesystem::path(*skill->path).parent_path().string();
    }
    return add(SkillBlock(skill->name, skill->description, skill->content, std::move(baseDirectory)));
}

ConversationMessageBuilder ConversationMessageBuilder::addText(const std::optional<std::string>& text) const {
    if (!text || text->empty()) {
        return *this;
    }
    return add(TextBlock{*text});
}

ConversationMessageBuilder
ConversationMessageBuilder::addAttachments(const std::vector<MessageRequest::Attachment>& attachments) const {
    ConversationMessageBuilder copy = *this;
    for (const auto& attachment : attachments) {
        // emplace_back may call the explicit ContentBlock constructor for attachments, which
        // push_back could not do implicitly.
        copy.content_.emplace_back(attachment);
    }
    return copy;
}

ConversationMessageBuilder ConversationMessageBuilder::add(ContentBlock block) const {
    // The copy includes the blocks gathered so far, so long chains copy them again at each step.
    ConversationMessageBuilder copy = *this;
    copy.content_.push_back(std::move(block));
    return copy;
}

ConversationMessageBuilder ConversationMessageBuilder::addContentsOf(const std::vector<ContentBlock>& blocks) const {
    ConversationMessageBuilder copy = *this;
    copy.content_.insert(copy.content_.end(), blocks.begin(), blocks.end());
    return copy;
}

ConversationMessageBuilder ConversationMessageBuilder::addOrigin(std::optional<MessageOrigin> origin) const {
    ConversationMessageBuilder copy = *this;
    copy.origin_ = std::move(origin);
    return copy;
}

ConversationMessageBuilder ConversationMessageBuilder::addUsage(std::optional<TurnUsage> usage) const {
    ConversationMessageBuilder copy = *this;
    copy.usage_ = std::move(usage);
    return copy;
}

// Leaves the builder as it was; calling it twice gives two messages with different identities.
ConversationMessage ConversationMessageBuilder::build() const {
    ConversationMessage message(role_, content_);
    message.origin = origin_;
    message.usage = usage_;
    return message;
}

} // namespace RuvoHarness
