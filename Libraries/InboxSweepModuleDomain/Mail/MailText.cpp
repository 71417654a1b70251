/*
 * Cleans mail text for display and folds addresses to lower case. Both jobs split on `isASCII`:
 * plain ASCII takes a direct path, while other text is first decoded and rebuilt by
 * `appendWellFormed`, so what follows works on well-formed UTF-8. The functions differ in what
 * they drop: `identifiedText` removes invisible scalars, `lowercasedAddress` removes nothing.
 */
#include <InboxSweepModuleDomain/Mail/MailText.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <unordered_set>

namespace InboxSweepModuleDomain {

namespace Unicode = Platform::Foundation::Unicode;

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

const std::unordered_set<char32_t>& invisibleScalars() {
    static const std::unordered_set<char32_t> scalars{0x200B, 0x200C, 0x2060, 0xFEFF, 0x00AD};
    return scalars;
}

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// Appends `text` scalar by scalar, ill-formed bytes as U+FFFD, leaving out the scalars `drop` names.
template <typename Drop> void appendWellFormed(std::string& result, std::string_view text, Drop drop) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        // `decodeScalar` moves `offset` past the scalar, so the start is kept to copy the original
        // bytes.
        const std::size_t start = offset;
        const char32_t scalar = Unicode::detail::decodeScalar(text, offset);
        if (drop(scalar)) {
            continue;
        }
        // Covers both ill-formed bytes and a genuine U+FFFD in the input; either way the same
        // three bytes are written.
        if (scalar == 0xFFFD) {
            result += replacementCharacter;
        } else {
            result.append(text.substr(start, offset - start));
        }
    }
}

} // namespace

std::optional<std::string> identifiedText(std::string_view text) {
    std::string result;
    // ASCII text is always well formed and holds none of the invisible scalars, so trimming is
    // enough.
    if (isASCII(text)) {
        result = Unicode::trimmingWhitespaceAndNewlines(text);
    } else {
        const auto& invisible = invisibleScalars();
        result.reserve(text.size());
        appendWellFormed(result, text, [&](char32_t scalar) { return invisible.contains(scalar); });
        const auto trimmed = Unicode::trimmingWhitespaceAndNewlines(result);
        const auto begin = static_cast<std::size_t>(trimmed.data() - result.data());
        // `trimmed` is a view into `result`, so the tail goes before the head; the other order
        // would shift `begin`. For "  hi ", `begin` is 2: erasing from 4 and then the first 2
        // leaves "hi".
        result.erase(begin + trimmed.size());
        result.erase(0, begin);
    }
    if (result.empty()) {
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> identifiedPresentText(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    return identifiedText(std::string_view(*text));
}

std::string lowercasedAddress(std::string_view text) {
    if (isASCII(text)) {
        std::string result(text);
        std::transform(result.begin(), result.end(), result.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        return result;
    }
    std::string wellFormed;
    wellFormed.reserve(text.size());
    appendWellFormed(wellFormed, text, [](char32_t) { return false; });
    return Unicode::lowercased(wellFormed);
}

} // namespace InboxSweepModuleDomain
