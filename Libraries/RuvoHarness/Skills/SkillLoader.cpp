/*
 * Finds skill folders on disk and turns the "SKILL.md" in each into a definition. The bundled root
 * comes from the library's resource folder and the user root from `Paths`; both go through
 * `loadFromDirectories`, which differs between them only in the source label. There each file is
 * read, its front matter is cut out and parsed, and a header with a name and description is
 * required. A folder or file that fails one of these steps is skipped without a report, so a
 * missing skill shows only by its absence.
 */
#include <RuvoHarness/Skills/SkillLoader.hpp>

#include <RuvoHarness/Engine/Paths.hpp>
#include <RuvoHarness/Skills/Frontmatter.hpp>

#include <Platform/Foundation/Bundle.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <algorithm>
#include <fstream>
#include <set>

namespace RuvoHarness::SkillLoader {
namespace {

namespace fs = std::filesystem;

/// "---" followed only by spaces and tabs.
bool isDelimiter(std::string_view line) {
    // Trailing blanks are accepted, but "----" and an indented "---" are not delimiters.
    return line.starts_with("---") && line.find_first_not_of(" \t", 3) == std::string_view::npos;
}

// Turns CRLF and lone CR into LF, so "a\r\nb\rc" becomes "a\nb\nc". The delimiter test would
// reject a line ending in CR, and the later steps split at LF alone.
std::string normalizedLineBreaks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '\r') {
            result.push_back('\n');
            if (index + 1 < text.size() && text[index + 1] == '\n') {
                // Steps over the LF of a pair, which would otherwise add a second line break.
                ++index;
            }
        } else {
            result.push_back(text[index]);
        }
    }
    return result;
}

// An empty file gives an empty string; none means that it could not be opened or read, or is not
// valid UTF-8.
std::optional<std::string> readUTF8File(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad() || !Platform::Foundation::isValidUTF8(text)) {
        return std::nullopt;
    }
    return text;
}

bool isDirectory(const fs::path& path) {
    std::error_code error;
    // The error-code overload answers false for a path that cannot be examined, where the other
    // one would throw.
    return fs::is_directory(path, error);
}

/// The sorted entries of `folder`; empty when it cannot be listed.
std::vector<fs::path> sortedEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator iterator(folder, error), end; !error && iterator != end; iterator.increment(error)) {
        entries.push_back(iterator->path());
    }
    if (error) {
        // A listing that breaks off halfway is dropped whole rather than returned in part.
        return {};
    }
    // Directory iteration has no fixed order; sorting by file name makes the order of the loaded
    // skills repeatable.
    std::ranges::sort(entries, {}, [](const fs::path& entry) { return entry.filename().string(); });
    return entries;
}

} // namespace

// The opening delimiter must be the very first line. An empty block gives an empty string, while
// none means that a delimiter is missing.
std::optional<std::string> frontmatterBlock(std::string_view text) {
    std::size_t lineEnd = text.find('\n');
    if (!isDelimiter(text.substr(0, lineEnd))) {
        return std::nullopt;
    }
    if (lineEnd == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t blockStart = lineEnd + 1;
    for (std::size_t lineStart = blockStart;;) {
        lineEnd = text.find('\n', lineStart);
        // For "---\na: 1\n---" the block starts at 4 and the closing line at 9, so the length is 9
        // - 1 - 4 = 4, which is "a: 1". When the closing line follows at once, that subtraction
        // would wrap below zero, hence the separate 0.
        if (isDelimiter(text.substr(lineStart, lineEnd == std::string_view::npos ? lineEnd : lineEnd - lineStart))) {
            // Lines 1 to i-1 joined with LF: everything between, without the LF that ends the last of them.
            return std::string(text.substr(blockStart, lineStart == blockStart ? 0 : lineStart - 1 - blockStart));
        }
        if (lineEnd == std::string_view::npos) {
            return std::nullopt;
        }
        lineStart = lineEnd + 1;
    }
}

std::optional<SkillHeader> skillHeader(std::string_view text) {
    // Only this copy has its line breaks changed; the caller's text, which becomes the skill's
    // content, keeps its own.
    const auto block = frontmatterBlock(normalizedLineBreaks(text));
    if (!block) {
        return std::nullopt;
    }
    auto fields = Frontmatter::parseFields(*block);
    const auto name = fields.find("name");
    const auto description = fields.find("description");
    // An empty name is refused, but an empty description is accepted as long as its key is there.
    if (name == fields.end() || name->second.empty() || description == fields.end()) {
        return std::nullopt;
    }
    return SkillHeader{std::move(name->second), std::move(description->second)};
}

std::optional<fs::path> bundledSkillsRoot(const fs::path& resourceFolder) {
    for (const fs::path& candidate :
         {resourceFolder, resourceFolder / "Bundled", resourceFolder / "Skills" / "Bundled"}) {
        // A candidate counts only when every bundled skill is in it, so a folder holding just some
        // of them is passed over for the next.
        const bool complete = std::ranges::all_of(bundledSkillNames, [&](std::string_view name) {
            std::error_code error;
            return fs::exists(candidate / name / "SKILL.md", error);
        });
        if (complete) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> bundledSkillsRoot() {
    // Any function of this library locates its file, and the resource folder beside it.
    const auto bundle = Platform::Foundation::Bundle::containing(reinterpret_cast<const void*>(&skillHeader));
    if (!bundle) {
        return std::nullopt;
    }
    return bundledSkillsRoot(bundle->resourcePath());
}

std::vector<SkillDefinition> loadFromDirectories(const std::vector<fs::path>& folders, std::string_view source) {
    std::vector<SkillDefinition> skills;
    std::set<std::string> taken;
    for (const fs::path& folder : folders) {
        if (!isDirectory(folder)) {
            continue;
        }
        for (const fs::path& entry : sortedEntries(folder)) {
            if (!isDirectory(entry)) {
                continue;
            }
            // Normalising lets "a/./b" and "a/b" count as one file in `taken`. It works on the
            // path's text alone, so a file reached through a symbolic link under another path
            // counts as a different one.
            const fs::path file = (entry / "SKILL.md").lexically_normal();
            std::error_code error;
            if (!fs::is_regular_file(file, error)) {
                continue;
            }
            // Taken before reading, so a file that fails is not tried again in this call.
            if (!taken.insert(file.string()).second) {
                continue;
            }
            auto text = readUTF8File(file);
            if (!text) {
                continue;
            }
            auto header = skillHeader(*text);
            if (!header) {
                continue;
            }
            skills.push_back(SkillDefinition{std::move(header->name), std::move(header->description), std::move(*text),
                                             std::string(source), file.string()});
        }
    }
    return skills;
}

// Without a complete root the result is empty, not an error.
std::vector<SkillDefinition> loadBundledSkills(const fs::path& resourceFolder) {
    const auto root = bundledSkillsRoot(resourceFolder);
    return root ? loadFromDirectories({*root}, "bundled") : std::vector<SkillDefinition>{};
}

std::vector<SkillDefinition> loadBundledSkills() {
    const auto root = bundledSkillsRoot();
    return root ? loadFromDirectories({*root}, "bundled") : std::vector<SkillDefinition>{};
}

std::vector<SkillDefinition> loadUserSkills() {
    return loadFromDirectories({Paths::skillsDir().filePath()}, "user");
}

std::vector<SkillDefinition> loadAllSkills() {
    auto skills = loadBundledSkills();
    auto user = loadUserSkills();
    // Bundled skills come first and nothing is merged by name: a user skill named like a bundled
    // one appears as a second entry after it.
    skills.insert(skills.end(), std::make_move_iterator(user.begin()), std::make_move_iterator(user.end()));
    return skills;
}

} // namespace RuvoHarness::SkillLoader
