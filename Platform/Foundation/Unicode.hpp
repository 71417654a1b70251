#pragma once

#include <Platform/Foundation/HashCombine.hpp>

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Unicode text services over UTF-8 `std::string`s.
//
// Texts compare as Unicode text: two texts are equal when they are canonically equivalent ("é" written as U+00E9
// and as "e" followed by U+0301), and their hashes agree with that equality. A record with text fields writes:
//
//     friend bool operator==(const Note& a, const Note& b) {
//         return Unicode::equivalent(a.title, b.title) && Unicode::equivalent(a.tags, b.tags) && a.pinned == b.pinned;
//     }
//
// and hashes through `Hasher` (Hasher.hpp), which feeds texts through `canonicalHash`.
//
// Ill-formed UTF-8 is never rejected: normalisation leaves ill-formed bytes as they are, and grapheme breaking and
// character classes read each of them as U+FFFD.
namespace Platform::Foundation::Unicode {

/// True when `a` and `b` are canonically equivalent (their NFC forms are equal).
[[nodiscard]] bool equivalent(std::string_view a, std::string_view b);

/// Absent equals absent; present values compare as text.
template <typename T>
requires std::same_as<T, std::string>
[[nodiscard]] bool equivalent(const std::optional<T>& a, const std::optional<T>& b);

/// Same length and pairwise equivalent elements.
template <typename T>
requires std::same_as<T, std::string>
[[nodiscard]] bool equivalent(const std::vector<T>& a, const std::vector<T>& b);

/// A hash of the NFC form: canonically equivalent texts hash alike. Optional texts and lists of texts hash through
/// `Hasher` (Hasher.hpp), which feeds presence or length first.
[[nodiscard]] std::size_t canonicalHash(std::string_view text);

/// The shared mixing step, here too for records that hash their texts and other fields by hand.
using Platform::Foundation::hashCombine;

/// Key equality and hash for unordered containers whose text keys compare as Unicode text.
struct CanonicalEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return equivalent(a, b); }
};
struct CanonicalHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return canonicalHash(text); }
};

/// Canonical composition (NFC), the form equality and hashing use.
[[nodiscard]] std::string canonicalComposition(std::string_view text);

/// Compatibility composition (NFKC): also folds compatibility forms, so a narrow no-break space becomes a space.
[[nodiscard]] std::string compatibilityComposition(std::string_view text);

/// The number of extended grapheme clusters, the characters a user sees (an emoji ZWJ sequence or a flag is one).
[[nodiscard]] std::size_t graphemeCount(std::string_view text);

/// The extended grapheme clusters of `text`, in order, as views into it.
[[nodiscard]] std::vector<std::string_view> graphemes(std::string_view text);

/// The first `count` grapheme clusters of `text` (all of it when it has fewer).
[[nodiscard]] std::string_view graphemePrefix(std::string_view text, std::size_t count);

/// Full lower-case mapping in the root locale (language-neutral).
[[nodiscard]] std::string lowercased(std::string_view text);

/// Full upper-case mapping in the root locale ("ß" becomes "SS").
[[nodiscard]] std::string uppercased(std::string_view text);

/// Full case folding (the default, not the Turkic, mapping): "ß" and "SS" both fold to "ss". Accents stay.
[[nodiscard]] std::string caseFolded(std::string_view text);

/// True when `text` contains `other`, ignoring case: both sides are composed canonically and folded, then searched
/// as bytes. An empty `other` is contained in any text.
[[nodiscard]] bool caseInsensitiveContains(std::string_view text, std::string_view other);

/// The Unicode scalars of `text`; each ill-formed byte sequence reads as U+FFFD.
[[nodiscard]] std::u32string scalars(std::string_view text);

/// Appends `scalar` to `out` in UTF-8 (one to four bytes); the caller passes a Unicode scalar value.
void appendScalar(std::string& out, char32_t scalar);

/// The Unicode general categories.
enum class GeneralCategory {
    uppercaseLetter,
    lowercaseLetter,
    titlecaseLetter,
    modifierLetter,
    otherLetter,
    nonspacingMark,
    spacingMark,
    enclosingMark,
    decimalNumber,
    letterNumber,
    otherNumber,
    connectorPunctuation,
    dashPunctuation,
    openPunctuation,
    closePunctuation,
    initialPunctuation,
    finalPunctuation,
    otherPunctuation,
    mathSymbol,
    currencySymbol,
    modifierSymbol,
    otherSymbol,
    spaceSeparator,
    lineSeparator,
    paragraphSeparator,
    control,
    format,
    surrogate,
    privateUse,
    unassigned,
};

[[nodiscard]] GeneralCategory generalCategory(char32_t scalar);

/// General category Z* (space, line and paragraph separators).
[[nodiscard]] bool isSeparator(char32_t scalar);

/// Horizontal white space: general category Zs and U+0009.
[[nodiscard]] bool isWhitespace(char32_t scalar);

/// Line breaks: U+000A to U+000D, U+0085, U+2028 and U+2029.
[[nodiscard]] bool isNewline(char32_t scalar);

/// The Unicode White_Space property: white space and line breaks together.
[[nodiscard]] bool isWhitespaceOrNewline(char32_t scalar);

/// True when the scalar has a numeric type other than none (decimal digits of any script, fractions, numerals).
[[nodiscard]] bool hasNumericType(char32_t scalar);

/// The scalar's numeric value when it is a whole number ("7" and "٧" give 7, "½" and "A" give none).
[[nodiscard]] std::optional<long long> wholeNumberValue(char32_t scalar);

/// The Unicode Uppercase property.
[[nodiscard]] bool isUppercase(char32_t scalar);

/// The Unicode Cased property: the scalar has case (upper, lower or title, or takes part in case mapping).
[[nodiscard]] bool isCased(char32_t scalar);

/// General category Sm, Sc, Sk or So.
[[nodiscard]] bool isSymbol(char32_t scalar);

/// `text` without the leading and trailing scalars for which `predicate` holds.
template <typename Predicate> [[nodiscard]] std::string_view trimming(std::string_view text, Predicate predicate);

/// `text` without leading and trailing white space and line breaks.
[[nodiscard]] std::string_view trimmingWhitespaceAndNewlines(std::string_view text);

namespace detail {
/// Decodes the scalar starting at `offset` and advances `offset` past it (one byte for an ill-formed sequence).
char32_t decodeScalar(std::string_view text, std::size_t& offset);
/// The offset where the scalar ending just before `end` starts.
std::size_t previousScalarStart(std::string_view text, std::size_t end);
} // namespace detail

template <typename T>
requires std::same_as<T, std::string>
bool equivalent(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a.has_value() || equivalent(std::string_view(*a), std::string_view(*b));
}

template <typename T>
requires std::same_as<T, std::string>
bool equivalent(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!equivalent(std::string_view(a[i]), std::string_view(b[i]))) {
            return false;
        }
    }
    return true;
}

template <typename Predicate> std::string_view trimming(std::string_view text, Predicate predicate) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!predicate(detail::decodeScalar(text, next))) {
            break;
        }
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = detail::previousScalarStart(text, end);
        std::size_t cursor = start;
        if (!predicate(detail::decodeScalar(text, cursor))) {
            break;
        }
        end = start;
    }
    return text.substr(begin, end - begin);
}

} // namespace Platform::Foundation::Unicode
