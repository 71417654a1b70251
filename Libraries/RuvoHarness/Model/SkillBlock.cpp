/*
 * Builds a skill's two texts, wireText() wrapping what text() returns in a sentence and a tag.
 */
#include <RuvoHarness/Model/SkillBlock.hpp>

#include <RuvoHarness/Model/HarnessTagEscaping.hpp>

namespace RuvoHarness {

std::string SkillBlock::text() const {
    if (!path_ || path_->empty()) {
        return content_;
    }
    return "Base directory for " + name_ + " skill: " + *path_ + "\n\n" + content_;
}

std::string SkillBlock::wireText() const {
    // The whole of text() is escaped, its base directory line included.
    return "The user invoked the \"" + name_ +
           "\" skill. Follow its instructions below.\n\n<agent-note kind=\"skill\">" + escapedForHarnessTag(text()) +
           "</agent-note>";
}

} // namespace RuvoHarness
