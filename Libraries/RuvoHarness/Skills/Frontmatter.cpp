/*
 * Reads flat fields out of front-matter text in one forward pass. The text is cut into lines, and
 * `parseFields` walks them with an index that it shares with `readBlock`, so a block scalar uses
 * up its own lines and the walk resumes at the first line after it. Lines and values stay views
 * into the caller's text until they are stored in the map, so that text must outlive the call.
 */
#include <RuvoHarness/Skills/Frontmatter.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <vector>

namespace RuvoHarness::Frontmatter {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

// The piece after the last LF counts as a line even when empty: "a\n" gives "a" and "", and empty
// text gives one empty line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string_view trimmedHorizontally(std::string_view text) {
    return Unicode::trimming(text, [](char32_t scalar) { return Unicode::isWhitespace(scalar); });
}

bool isNumeric(char32_t scalar) {
    switch (Unicode::generalCategory(scalar)) {
    case Unicode::GeneralCategory::decimalNumber:
    case Unicode::GeneralCategory::letterNumber:
    case Unicode::GeneralCategory::otherNumber:
        return true;
    default:
        return false;
    }
}

enum class BlockStyle { none, literal, folded };

/// The style a value opens: its first word is "|" or ">" followed only by "+", "-" and numeric characters.
BlockStyle blockStyle(std::string_view value) {
    if (value.empty() || (value.front() != '|' && value.front() != '>')) {
        return BlockStyle::none;
    }
    std::size_t offset = 1;
    while (offset < value.size()) {
        const std::size_t start = offset;
        const char32_t scalar = Unicode::detail::decodeScalar(value, offset);
        if (Unicode::isWhitespace(scalar)) {
            offset = start;
            break;
        }
        if (scalar != U'+' && scalar != U'-' && !isNumeric(scalar)) {
            // Any other character in the first word makes the value plain text: ">=3" stays as
            // written, while "> note" opens a folded block and "note" is dropped.
            return BlockStyle::none;
        }
    }
    return value.front() == '|' ? BlockStyle::literal : BlockStyle::folded;
}

/// Reads the block scalar starting at `lines[next]`, advancing `next` past the lines it takes.
std::string readBlock(const std::vector<std::string_view>& lines, std::size_t& next, BlockStyle style) {
    std::vector<std::string_view> contributed;
    std::size_t indentation = 0;
    bool indentationSet = false;
    for (; next < lines.size(); ++next) {
        const std::string_view line = lines[next];
        if (trimmedHorizontally(line).empty()) {
            // Blank lines are kept as empty entries and never set the indentation, even ahead of
            // the first text line.
            contributed.emplace_back();
            continue;
        }
        const std::size_t spaces = std::min(line.find_first_not_of(' '), line.size());
        if (spaces == 0) {
            // `next` stays on this line, so `parseFields` reads it as an ordinary line. Only
            // spaces count as indentation, so a line starting with a tab ends the block as well.
            break;
        }
        if (!indentationSet) {
            // The first non-blank line decides the indentation; a digit after "|" or ">" has no
            // influence on it.
            indentation = spaces;
            indentationSet = true;
        }
        // With an indentation of 4, a line with 6 spaces keeps 2 of them, and one with 2 spaces
        // loses just those 2.
        contributed.push_back(line.substr(std::min(spaces, indentation)));
    }

    std::string result;
    if (style == BlockStyle::literal) {
        for (std::size_t index = 0; index < contributed.size(); ++index) {
            if (index > 0) {
                result.push_back('\n');
            }
            result.append(contributed[index]);
        }
    } else {
        // Groups are split at every empty line, kept even when empty: a single break folds into a space, and k
        // blank lines leave k-1 empty lines between paragraphs.
        bool groupStarted = false;
        // The lines "a", "b", "" and "c" become "a b\nc".
        for (const std::string_view line : contributed) {
            if (line.empty()) {
                result.push_back('\n');
                groupStarted = false;
                continue;
            }
            if (groupStarted) {
                result.push_back(' ');
            }
            result.append(line);
            groupStarted = true;
        }
    }
    // Blank lines between the block and the next key were collected too and are dropped here,
    // whether the header had "+", "-" or neither.
    return std::string(Unicode::trimmingWhitespaceAndNewlines(result));
}

std::string unquoted(std::string_view value) {
    // Only the outermost pair goes, so "a" and "b" in one value becomes a" and "b. A lone quote
    // character matches itself and gives an empty string.
    if (!value.empty() && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.size() == 1 ? std::string() : std::string(value.substr(1, value.size() - 2));
    }
    return std::string(value);
}

} // namespace

std::map<std::string, std::string> parseFields(std::string_view text) {
    std::map<std::string, std::string> fields;
    const std::vector<std::string_view> lines = splitLines(text);
    for (std::size_t next = 0; next < lines.size();) {
        // The index moves on before the value is examined, because `readBlock` must start at the
        // line below the key. Trimming first means that an indented "key: value" line outside a
        // block counts as a field like any other.
        const std::string_view line = trimmedHorizontally(lines[next++]);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Later colons belong to the value: "a: b:c" gives the key "a" and the value "b:c".
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view key = trimmedHorizontally(line.substr(0, colon));
        if (key.empty()) {
            continue;
        }
        const std::string_view value = trimmedHorizontally(line.substr(colon + 1));
        const BlockStyle style = blockStyle(value);
        fields.insert_or_assign(std::string(key),
                                style == BlockStyle::none ? unquoted(value) : readBlock(lines, next, style));
    }
    return fields;
}

} // namespace RuvoHarness::Frontmatter
