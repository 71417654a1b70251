/*
 * Turns raw text into a valid suggestion or refuses it. The text is trimmed, checked for line
 * breaks, has its blanks collapsed, is trimmed again, and only then is checked for forbidden
 * characters and length. Decoding goes through the same steps, so stored text gets no shortcut
 * around them.
 */
#include <RuvoDomain/Chat/ReplySuggestion.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <array>

namespace RuvoDomain {

namespace Unicode = Platform::Foundation::Unicode;

namespace {

// Unicode classes these as format characters, not controls, so the category test in isForbidden
// would let them through.
constexpr std::array<char32_t, 9> bidirectionalControls = {
    0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069,
};

// The range starts at 0x0A, which leaves out the tab (0x09); tabs are left for collapsingBlanks.
bool isTrimmed(char32_t scalar) {
    return Unicode::isSeparator(scalar) || (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85;
}

bool isForbidden(char32_t scalar) {
    if (scalar == U'<' || std::ranges::find(bidirectionalControls, scalar) != bidirectionalControls.end()) {
        return true;
    }
    const auto category = Unicode::generalCategory(scalar);
    return category == Unicode::GeneralCategory::lineSeparator ||
           category == Unicode::GeneralCategory::paragraphSeparator || category == Unicode::GeneralCategory::control;
}

/// Runs of blanks and tabs become one blank; other white space stays as it is.
std::string collapsingBlanks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = std::min(text.find_first_of(" \t", start), text.size());
        // An empty piece means two blanks in a row or one at the start, and adds nothing. For "a
        // \t b" the pieces are "a", "", "" and "b", which gives "a b".
        if (end > start) {
            if (!result.empty()) {
                result += ' ';
            }
            result.append(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return result;
}

} // namespace

std::optional<ReplySuggestion> ReplySuggestion::make(std::string_view text) {
    const auto trimmed = Unicode::trimming(text, isTrimmed);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    const auto scalars = Unicode::scalars(trimmed);
    if (std::ranges::any_of(scalars, Unicode::isNewline)) {
        return std::nullopt;
    }
    // Tabs are not trimmed, so dropping them can leave other blanks at an edge ("\t\u00A0x"): trim again, or the
    // suggestion would not come back the same when made from its own text.
    const auto collapsed = std::string(Unicode::trimming(collapsingBlanks(trimmed), isTrimmed));
    // Text of tabs alone gets this far and is empty only now. Tabs are control characters, so
    // testing before the collapse would refuse "a\tb" instead of turning it into "a b".
    if (collapsed.empty() || std::ranges::any_of(Unicode::scalars(collapsed), isForbidden)) {
        return std::nullopt;
    }
    if (Unicode::graphemeCount(collapsed) > maxLength) {
        return std::nullopt;
    }
    return ReplySuggestion(collapsed);
}

ReplySuggestion ReplySuggestion::decode(const Platform::Foundation::Decoder& decoder) {
    if (auto suggestion = make(decoder.decode<std::string>())) {
        return *std::move(suggestion);
    }
    throw decoder.dataCorruptedError("Not a valid reply suggestion");
}

// Compares by Unicode equivalence, not by bytes, so the hash below has to use a canonical form
// too: equal suggestions must hash alike.
bool operator==(const ReplySuggestion& a, const ReplySuggestion& b) {
    return Unicode::equivalent(a.text_, b.text_);
}

} // namespace RuvoDomain

std::size_t std::hash<RuvoDomain::ReplySuggestion>::operator()(const RuvoDomain::ReplySuggestion& suggestion) const {
    return Platform::Foundation::Unicode::canonicalHash(suggestion.text());
}
