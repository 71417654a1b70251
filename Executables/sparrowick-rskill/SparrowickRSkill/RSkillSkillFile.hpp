#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace SparrowickRSkill {

/// The skill's rule files by name: the basics file first, then the topics in order; names compare exactly.
struct RSkillSkillFile {
    RSkillSkillFile() = delete;

    /// The rule file's Markdown as UTF-8 bytes, or none.
    [[nodiscard]] static std::optional<std::string> render(std::string_view name);
};

} // namespace SparrowickRSkill
