#pragma once

#include <RuvoHarness/Skills/SkillDefinition.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoHarness {

/// The name and description a skill file's header gives.
struct SkillHeader {
    std::string name;
    std::string description;

    friend bool operator==(const SkillHeader&, const SkillHeader&) = default;
};

/// Finds and reads skill folders: folders holding a "SKILL.md" that opens with a front-matter block. Nothing is
/// kept between calls, nothing is thrown or reported: each fault drops only the folder concerned.
namespace SkillLoader {

/// The built-in skills; they also serve to recognise the built-in root.
inline constexpr std::array<std::string_view, 4> bundledSkillNames{"commit", "debug", "plan", "test"};

/// The lines between the opening delimiter (the very first line: "---" and then only spaces or tabs) and the next
/// such line, joined with LF; none when the text does not open with one or never closes it.
[[nodiscard]] std::optional<std::string> frontmatterBlock(std::string_view text);

/// The header of a skill file's text (line breaks normalised to LF first): present when "name" is present and not
/// empty and "description" is present.
[[nodiscard]] std::optional<SkillHeader> skillHeader(std::string_view text);

/// The first of the resource folder of the harness library, that folder + "Bundled" and that folder +
/// "Skills/Bundled" that holds a "SKILL.md" for every built-in name; probed on every call.
[[nodiscard]] std::optional<std::filesystem::path> bundledSkillsRoot();
/// The same over another resource folder (tests point it at a fixture).
[[nodiscard]] std::optional<std::filesystem::path> bundledSkillsRoot(const std::filesystem::path& resourceFolder);

/// The skills of the skill folders directly inside `folders`: in the order of the folders, then by folder name
/// (case-sensitive, hidden folders included, links followed); a "SKILL.md" met twice is read once.
[[nodiscard]] std::vector<SkillDefinition> loadFromDirectories(const std::vector<std::filesystem::path>& folders,
                                                               std::string_view source);

/// The built-in root loaded with source "bundled"; empty when there is no root.
[[nodiscard]] std::vector<SkillDefinition> loadBundledSkills();
[[nodiscard]] std::vector<SkillDefinition> loadBundledSkills(const std::filesystem::path& resourceFolder);

/// The "skills" folder of the harness data directory, read from `Paths` on every call, loaded with source "user".
[[nodiscard]] std::vector<SkillDefinition> loadUserSkills();

/// The built-in skills, then the user's, nothing removed: a registry made from them lets a user skill replace a
/// built-in one of the same name.
[[nodiscard]] std::vector<SkillDefinition> loadAllSkills();

} // namespace SkillLoader

} // namespace RuvoHarness
