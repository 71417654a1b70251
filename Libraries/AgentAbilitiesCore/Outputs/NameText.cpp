#include <AgentAbilitiesCore/Outputs/NameText.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace AgentAbilitiesCore::NameText {

namespace Unicode = Platform::Foundation::Unicode;

namespace {

bool becomesBlank(char32_t scalar) {
    if (scalar == U'\u200D') {
        return false;
    }
    const auto category = Unicode::generalCategory(scalar);
    return category == Unicode::GeneralCategory::control || category == Unicode::GeneralCategory::format ||
           Unicode::isWhitespaceOrNewline(scalar);
}

/// Below U+0300 no scalar joins a neighbour into one character (the first combining mark is U+0300; CR, the one
/// other joiner there, is blanked), so a text made only of such scalars has one character per scalar.
constexpr char32_t firstJoiningScalar = U'\u0300';

struct Collapsed {
    std::string text;
    /// Every scalar is below `firstJoiningScalar`.
    bool simple = true;
};

/// Steps 1 and 2: every scalar mapped, blanks collapsed to single spaces between words.
Collapsed collapsed(std::string_view name) {
    static constexpr std::string_view replacement = "\uFFFD";
    std::string result;
    result.reserve(name.size());
    bool simple = true;
    bool pendingBlank = false;
    std::size_t offset = 0;
    while (offset < name.size()) {
        const auto start = offset;
        // ASCII, most names, needs no Unicode tables: controls and white space become blanks, the rest stays.
        if (const auto byte = static_cast<unsigned char>(name[offset]); byte < 0x80) {
            ++offset;
            if (byte <= 0x20 || byte == 0x7F) {
                pendingBlank = !result.empty();
                continue;
            }
            if (pendingBlank) {
                result += ' ';
                pendingBlank = false;
            }
            result += byte == '"' ? '\'' : static_cast<char>(byte);
            continue;
        }
        const char32_t scalar = Unicode::detail::decodeScalar(name, offset);
        if (scalar == U' ' || becomesBlank(scalar)) {
            pendingBlank = !result.empty();
            continue;
        }
        if (pendingBlank) {
            result += ' ';
            pendingBlank = false;
        }
        simple = simple && scalar < firstJoiningScalar;
        if (scalar == U'"') {
            result += '\'';
        } else if (scalar == U'\uFFFD') {
            // An ill-formed sequence reads as the replacement character; write it, not the stray bytes.
            result += replacement;
        } else {
            result += name.substr(start, offset - start);
        }
    }
    return {std::move(result), simple};
}

/// The first `count` scalars of `text`.
std::string_view scalarPrefix(std::string_view text, std::size_t count) {
    std::size_t offset = 0;
    for (std::size_t taken = 0; taken < count && offset < text.size(); ++taken) {
        (void)Unicode::detail::decodeScalar(text, offset);
    }
    return text.substr(0, offset);
}

std::size_t scalarCount(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

} // namespace

std::optional<std::string> line(std::string_view name, std::size_t maxLength) {
    auto [text, simple] = collapsed(name);
    if (text.empty()) {
        return std::nullopt;
    }
    // The text is well-formed UTF-8 here, so counting lead bytes counts scalars; a text of no more scalars than
    // the limit has no more characters either.
    const auto scalars = scalarCount(text);
    if (scalars <= maxLength || (!simple && Unicode::graphemeCount(text) <= maxLength)) {
        return std::move(text);
    }
    const auto keep = maxLength <= 1 ? 0 : maxLength - 1;
    const auto kept = simple ? scalarPrefix(text, keep) : Unicode::graphemePrefix(text, keep);
    std::string cut(Unicode::trimmingWhitespaceAndNewlines(kept));
    cut += "\u2026";
    return cut;
}

std::vector<std::string> lines(const std::vector<std::string>& names, std::size_t maxLength) {
    std::vector<std::string> result;
    result.reserve(names.size());
    for (const auto& name : names) {
        if (auto text = line(name, maxLength)) {
            result.push_back(std::move(*text));
        }
    }
    return result;
}

} // namespace AgentAbilitiesCore::NameText
