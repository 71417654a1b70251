/*
 * Derives from a folder's feature path the values that are later compared with an app: name
 * tokens, an identifier that may be embedded in the path, and a hash of the anchor path. The
 * constructor at the end drives everything and runs each helper on the same `input.featurePath`;
 * the record goes only to the folder features. An identifier that cannot be found is an empty
 * optional, not an error.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderAnchor.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageFolderContext.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageHashing.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/LineageTokens.hpp>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace CapabilityFront {
namespace {

/// Compiled once; none when ICU rejects it, which disables implied bundles.
const icu::RegexPattern* impliedBundlePattern() {
    // The static is initialised on the first call only, so later calls reuse the compiled pattern.
    // The pattern asks for at least two dots: "com.example.Tool" fits, "Tool.app" does not.
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError{};
        std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
            icu::UnicodeString::fromUTF8(R"(^[A-Za-z]{2,}[A-Za-z0-9._-]*\.[A-Za-z0-9._-]+\.[A-Za-z0-9._-]+$)"), 0,
            parseError, status));
        return U_SUCCESS(status) ? std::move(compiled) : nullptr;
    }();
    return pattern.get();
}

bool matchesWhole(const icu::RegexPattern& pattern, std::string_view piece) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(piece.data(), static_cast<int32_t>(piece.size())));
    // The matcher refers to `text` without copying it, so `text` has to outlive it.
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
    if (U_FAILURE(status) || !matcher) {
        return false;
    }
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

} // namespace

std::vector<std::string> pathTokens(std::string_view path) {
    std::vector<std::string_view> pieces;
    std::string_view rest = path;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        if (slash != 0) {
            pieces.push_back(rest.substr(0, slash));
        }
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    if (pieces.empty()) {
        return lineageTokens(path);
    }
    std::string joined;
    // Starts at the third component from the end: "/Users/me/Library/Caches/com.example.Tool" has
    // five, so i begins at 2 and "Library/Caches/com.example.Tool" is tokenised. The "/" between
    // pieces keeps neighbouring names from merging into one token.
    for (std::size_t i = pieces.size() > 3 ? pieces.size() - 3 : 0; i < pieces.size(); ++i) {
        if (!joined.empty()) {
            joined += '/';
        }
        joined += pieces[i];
    }
    return lineageTokens(joined);
}

std::optional<std::string> impliedBundle(std::string_view path) {
    const icu::RegexPattern* pattern = impliedBundlePattern();
    if (pattern == nullptr) {
        return std::nullopt;
    }
    std::size_t end = path.size();
    while (end > 0) {
        // After the first round `end` is the index of a separator, so searching from `end - 1`
        // steps past it. A trailing separator gives an empty piece, which is skipped.
        const auto separator = path.find_last_of("/\\", end - 1);
        const std::size_t begin = separator == std::string_view::npos ? 0 : separator + 1;
        const std::string_view piece = path.substr(begin, end - begin);
        if (!piece.empty() && matchesWhole(*pattern, piece)) {
            return std::string(piece);
        }
        if (separator == std::string_view::npos) {
            break;
        }
        end = separator;
    }
    return std::nullopt;
}

// The members hide the free functions of the same names here, hence the `CapabilityFront::` and
// `LineageHashing::` qualifiers.
LineageFolderContext::LineageFolderContext(const LineageFeatureInput& input)
    : features(input.record, input.featurePath), pathTokens(CapabilityFront::pathTokens(input.featurePath)),
      impliedBundle(CapabilityFront::impliedBundle(input.featurePath)),
      anchorHash(LineageHashing::anchorHash(FolderAnchor::anchorPath(input.featurePath))) {}

} // namespace CapabilityFront
