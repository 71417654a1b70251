#include <Platform/Foundation/Unicode.hpp>

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <variant>

namespace Platform::Foundation::Unicode {
namespace {

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

const icu::Normalizer2& nfcNormalizer() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || normalizer == nullptr) {
        throw std::runtime_error("ICU NFC data is unavailable");
    }
    return *normalizer;
}

const icu::Normalizer2& nfkcNormalizer() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status) || normalizer == nullptr) {
        throw std::runtime_error("ICU NFKC data is unavailable");
    }
    return *normalizer;
}

std::string normalize(const icu::Normalizer2& normalizer, std::string_view text) {
    std::string result;
    result.reserve(text.size());
    icu::StringByteSink<std::string> sink(&result);
    UErrorCode status = U_ZERO_ERROR;
    normalizer.normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr,
                             status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    return result;
}

/// The NFC form of `text`, borrowed when `text` already is in NFC (always so for ASCII).
class CanonicalForm {
public:
    explicit CanonicalForm(std::string_view text) {
        if (isASCII(text) || isNormalized(text)) {
            form_ = text;
        } else {
            form_ = normalize(nfcNormalizer(), text);
        }
    }
    [[nodiscard]] std::string_view view() const {
        return std::visit([](const auto& form) { return std::string_view(form); }, form_);
    }

private:
    static bool isNormalized(std::string_view text) {
        UErrorCode status = U_ZERO_ERROR;
        bool normalized =
            nfcNormalizer().isNormalizedUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), status);
        return U_SUCCESS(status) && normalized;
    }

    std::variant<std::string_view, std::string> form_;
};

struct UTextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

/// Calls `visit(begin, end)` for every grapheme cluster until it returns false.
template <typename Visitor> void forEachGrapheme(std::string_view text, Visitor visit) {
    if (text.empty()) {
        return;
    }
    if (isASCII(text)) {
        // Among ASCII only CR LF joins two scalars into one cluster.
        std::size_t offset = 0;
        while (offset < text.size()) {
            std::size_t length = (text[offset] == '\r' && offset + 1 < text.size() && text[offset + 1] == '\n') ? 2 : 1;
            if (!visit(offset, offset + length)) {
                return;
            }
            offset += length;
        }
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, UTextCloser> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    // Making a break iterator costs far more than breaking a short text, so each thread keeps one.
    thread_local std::unique_ptr<icu::BreakIterator> cached;
    if (!cached) {
        cached.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    }
    if (U_FAILURE(status) || !cached) {
        throw std::runtime_error("ICU grapheme break data is unavailable");
    }
    // Taken for the walk so that a visitor breaking text on the same thread cannot disturb it.
    std::unique_ptr<icu::BreakIterator> iterator = std::move(cached);
    iterator->setText(utext.get(), status);
    if (U_FAILURE(status)) {
        throw std::runtime_error("ICU could not read the text for grapheme breaking");
    }
    int32_t begin = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; begin = end, end = iterator->next()) {
        if (!visit(static_cast<std::size_t>(begin), static_cast<std::size_t>(end))) {
            break;
        }
    }
    // The iterator keeps a shallow copy of the text's UText; the next setText replaces it without reading it.
    cached = std::move(iterator);
}

} // namespace

bool equivalent(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    if (isASCII(a) && isASCII(b)) {
        return false;
    }
    return CanonicalForm(a).view() == CanonicalForm(b).view();
}

std::size_t canonicalHash(std::string_view text) {
    return std::hash<std::string_view>{}(CanonicalForm(text).view());
}

std::string canonicalComposition(std::string_view text) {
    return std::string(CanonicalForm(text).view());
}

std::string compatibilityComposition(std::string_view text) {
    if (isASCII(text)) {
        return std::string(text);
    }
    return normalize(nfkcNormalizer(), text);
}

std::size_t graphemeCount(std::string_view text) {
    std::size_t count = 0;
    forEachGrapheme(text, [&](std::size_t, std::size_t) {
        ++count;
        return true;
    });
    return count;
}

std::vector<std::string_view> graphemes(std::string_view text) {
    std::vector<std::string_view> result;
    forEachGrapheme(text, [&](std::size_t begin, std::size_t end) {
        result.push_back(text.substr(begin, end - begin));
        return true;
    });
    return result;
}

std::string_view graphemePrefix(std::string_view text, std::size_t count) {
    std::size_t taken = 0;
    std::size_t prefixEnd = 0;
    forEachGrapheme(text, [&](std::size_t, std::size_t end) {
        if (taken == count) {
            return false;
        }
        ++taken;
        prefixEnd = end;
        return true;
    });
    return text.substr(0, prefixEnd);
}

std::string lowercased(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    icu::StringByteSink<std::string> sink(&result);
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr,
                              status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    return result;
}

std::string caseFolded(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    icu::StringByteSink<std::string> sink(&result);
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink,
                           nullptr, status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    return result;
}

bool caseInsensitiveContains(std::string_view text, std::string_view other) {
    if (other.empty()) {
        return true;
    }
    // Folding can decompose (U+01F0 folds to "j" and a combining caron), so the folded forms are composed again before
    // the search.
    const std::string haystack = canonicalComposition(caseFolded(canonicalComposition(text)));
    const std::string needle = canonicalComposition(caseFolded(canonicalComposition(other)));
    return haystack.find(needle) != std::string::npos;
}

std::string uppercased(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    icu::StringByteSink<std::string> sink(&result);
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8ToUpper("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr,
                              status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    return result;
}

std::u32string scalars(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        result.push_back(detail::decodeScalar(text, offset));
    }
    return result;
}

GeneralCategory generalCategory(char32_t scalar) {
    switch (u_charType(static_cast<UChar32>(scalar))) {
    case U_UPPERCASE_LETTER:
        return GeneralCategory::uppercaseLetter;
    case U_LOWERCASE_LETTER:
        return GeneralCategory::lowercaseLetter;
    case U_TITLECASE_LETTER:
        return GeneralCategory::titlecaseLetter;
    case U_MODIFIER_LETTER:
        return GeneralCategory::modifierLetter;
    case U_OTHER_LETTER:
        return GeneralCategory::otherLetter;
    case U_NON_SPACING_MARK:
        return GeneralCategory::nonspacingMark;
    case U_COMBINING_SPACING_MARK:
        return GeneralCategory::spacingMark;
    case U_ENCLOSING_MARK:
        return GeneralCategory::enclosingMark;
    case U_DECIMAL_DIGIT_NUMBER:
        return GeneralCategory::decimalNumber;
    case U_LETTER_NUMBER:
        return GeneralCategory::letterNumber;
    case U_OTHER_NUMBER:
        return GeneralCategory::otherNumber;
    case U_CONNECTOR_PUNCTUATION:
        return GeneralCategory::connectorPunctuation;
    case U_DASH_PUNCTUATION:
        return GeneralCategory::dashPunctuation;
    case U_START_PUNCTUATION:
        return GeneralCategory::openPunctuation;
    case U_END_PUNCTUATION:
        return GeneralCategory::closePunctuation;
    case U_INITIAL_PUNCTUATION:
        return GeneralCategory::initialPunctuation;
    case U_FINAL_PUNCTUATION:
        return GeneralCategory::finalPunctuation;
    case U_OTHER_PUNCTUATION:
        return GeneralCategory::otherPunctuation;
    case U_MATH_SYMBOL:
        return GeneralCategory::mathSymbol;
    case U_CURRENCY_SYMBOL:
        return GeneralCategory::currencySymbol;
    case U_MODIFIER_SYMBOL:
        return GeneralCategory::modifierSymbol;
    case U_OTHER_SYMBOL:
        return GeneralCategory::otherSymbol;
    case U_SPACE_SEPARATOR:
        return GeneralCategory::spaceSeparator;
    case U_LINE_SEPARATOR:
        return GeneralCategory::lineSeparator;
    case U_PARAGRAPH_SEPARATOR:
        return GeneralCategory::paragraphSeparator;
    case U_CONTROL_CHAR:
        return GeneralCategory::control;
    case U_FORMAT_CHAR:
        return GeneralCategory::format;
    case U_SURROGATE:
        return GeneralCategory::surrogate;
    case U_PRIVATE_USE_CHAR:
        return GeneralCategory::privateUse;
    default:
        return GeneralCategory::unassigned;
    }
}

bool isSeparator(char32_t scalar) {
    switch (generalCategory(scalar)) {
    case GeneralCategory::spaceSeparator:
    case GeneralCategory::lineSeparator:
    case GeneralCategory::paragraphSeparator:
        return true;
    default:
        return false;
    }
}

bool isWhitespace(char32_t scalar) {
    return scalar == U'\t' || generalCategory(scalar) == GeneralCategory::spaceSeparator;
}

bool isNewline(char32_t scalar) {
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

bool isWhitespaceOrNewline(char32_t scalar) {
    if (scalar < 0x80) {
        // The ASCII white space of the property: tab, line feed, vertical tab, form feed, return and space.
        return scalar == ' ' || (scalar >= '\t' && scalar <= '\r');
    }
    return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_WHITE_SPACE);
}

bool hasNumericType(char32_t scalar) {
    return u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::optional<long long> wholeNumberValue(char32_t scalar) {
    const double value = u_getNumericValue(static_cast<UChar32>(scalar));
    if (value == U_NO_NUMERIC_VALUE || value != std::floor(value) || std::fabs(value) > 1e15) {
        return std::nullopt;
    }
    return static_cast<long long>(value);
}

bool isUppercase(char32_t scalar) {
    return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_UPPERCASE);
}

bool isCased(char32_t scalar) {
    return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_CASED);
}

bool isSymbol(char32_t scalar) {
    switch (generalCategory(scalar)) {
    case GeneralCategory::mathSymbol:
    case GeneralCategory::currencySymbol:
    case GeneralCategory::modifierSymbol:
    case GeneralCategory::otherSymbol:
        return true;
    default:
        return false;
    }
}

std::string_view trimmingWhitespaceAndNewlines(std::string_view text) {
    return trimming(text, isWhitespaceOrNewline);
}

void appendScalar(std::string& out, char32_t scalar) {
    if (scalar < 0x80) {
        out.push_back(static_cast<char>(scalar));
    } else if (scalar < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else if (scalar < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
    }
}

namespace detail {

char32_t decodeScalar(std::string_view text, std::size_t& offset) {
    constexpr char32_t replacement = 0xFFFD;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(offset);
    if (lead < 0x80) {
        ++offset;
        return lead;
    }
    std::size_t length = 0;
    char32_t scalar = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, scalar = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, scalar = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, scalar = lead & 0x07, minimum = 0x10000;
    } else {
        ++offset;
        return replacement;
    }
    if (offset + length > text.size()) {
        ++offset;
        return replacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char continuation = byte(offset + i);
        if ((continuation & 0xC0) != 0x80) {
            ++offset;
            return replacement;
        }
        scalar = (scalar << 6) | (continuation & 0x3F);
    }
    if (scalar < minimum || scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) {
        ++offset;
        return replacement;
    }
    offset += length;
    return scalar;
}

std::size_t previousScalarStart(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    std::size_t cursor = start;
    decodeScalar(text, cursor);
    return cursor == end ? start : end - 1;
}

} // namespace detail

} // namespace Platform::Foundation::Unicode
