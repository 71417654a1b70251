/*
 * Looks a name up among the cleanup policy's rule files and renders the match as Markdown.
 */
#include <SparrowickRSkill/RSkillSkillFile.hpp>

#include <AgentAbilitiesCore/Definitions/CleanupPolicy.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupSkillTopic.hpp>

namespace SparrowickRSkill {

std::optional<std::string> RSkillSkillFile::render(std::string_view name) {
    using AgentAbilitiesCore::CleanupPolicy;
    // Checked before the topics, so the basics file would win over a topic of the same name.
    if (name == CleanupPolicy::rSkillBasicsName) {
        return CleanupPolicy::rSkillBasics().markdown();
    }
    for (const auto& topic : CleanupPolicy::rSkillTopics()) {
        if (topic.name == name) {
            return topic.policy().markdown();
        }
    }
    return std::nullopt;
}

} // namespace SparrowickRSkill
