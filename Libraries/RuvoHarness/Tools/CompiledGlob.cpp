#include <RuvoHarness/Tools/CompiledGlob.hpp>

#include <unicode/regex.h>
#include <unicode/utext.h>

#include <memory>

namespace RuvoHarness {

namespace {

struct UTextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

} // namespace

struct CompiledGlob::Pattern {
    std::unique_ptr<icu::RegexPattern> regex;
};

CompiledGlob::CompiledGlob(std::string regex) : regex_(std::move(regex)) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(regex_), 0, where, status));
    if (U_SUCCESS(status)) {
        pattern_ = std::make_shared<const Pattern>(Pattern{std::move(compiled)});
    }
}

std::vector<std::string> CompiledGlob::expandBraces(std::string_view pattern) {
    std::vector<std::string> result;
    expandBraces(pattern, result);
    return result;
}

void CompiledGlob::expandBraces(std::string_view pattern, std::vector<std::string>& result) {
    if (result.size() >= maxAlternatives) {
        return;
    }
    const std::size_t open = pattern.find('{');
    if (open == std::string_view::npos) {
        result.emplace_back(pattern);
        return;
    }
    std::size_t close = std::string_view::npos;
    int depth = 0;
    for (std::size_t i = open; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            ++depth;
        } else if (pattern[i] == '}') {
            if (depth == 1) {
                close = i;
                break;
            }
            --depth;
        }
    }
    if (close == std::string_view::npos) {
        result.emplace_back(pattern);
        return;
    }
    const std::string_view prefix = pattern.substr(0, open);
    const std::string_view inner = pattern.substr(open + 1, close - open - 1);
    const std::string_view suffix = pattern.substr(close + 1);
    std::vector<std::string_view> pieces;
    std::size_t pieceStart = 0;
    depth = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '{') {
            ++depth;
        } else if (inner[i] == '}') {
            --depth;
        } else if (inner[i] == ',' && depth == 0) {
            pieces.push_back(inner.substr(pieceStart, i - pieceStart));
            pieceStart = i + 1;
        }
    }
    pieces.push_back(inner.substr(pieceStart));
    for (const auto piece : pieces) {
        std::string candidate;
        candidate.reserve(prefix.size() + piece.size() + suffix.size());
        candidate.append(prefix).append(piece).append(suffix);
        expandBraces(candidate, result);
    }
}

std::string CompiledGlob::translate(std::string_view alternative) {
    std::string regex = "^";
    for (std::size_t i = 0; i < alternative.size(); ++i) {
        const char c = alternative[i];
        if (c == '*') {
            if (i + 1 < alternative.size() && alternative[i + 1] == '*') {
                ++i;
                if (i + 1 < alternative.size() && alternative[i + 1] == '/') {
                    ++i;
                    // Zero or more whole folders, so "**/a" matches "a" and "x/a" but not "xa".
                    regex += "(?:.*/)?";
                } else {
                    regex += ".*";
                }
            } else {
                regex += "[^/]*";
            }
        } else if (c == '?') {
            regex += "[^/]";
        } else if (c == '[') {
            const std::size_t end = alternative.find(']', i + 1);
            if (end == std::string_view::npos) {
                regex += "\\[";
            } else {
                regex.append(alternative.substr(i, end - i + 1));
                i = end;
            }
        } else if (std::string_view("+()^$|.\\").find(c) != std::string_view::npos) {
            regex += '\\';
            regex += c;
        } else {
            regex += c;
        }
    }
    regex += '$';
    return regex;
}

std::vector<CompiledGlob> CompiledGlob::compile(std::string_view pattern) {
    std::vector<CompiledGlob> globs;
    for (const auto& alternative : expandBraces(pattern)) {
        globs.emplace_back(translate(alternative));
    }
    return globs;
}

bool CompiledGlob::matches(std::string_view matchPath) const {
    if (!pattern_) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, UTextCloser> text(
        utext_openUTF8(nullptr, matchPath.data(), static_cast<int64_t>(matchPath.size()), &status));
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->regex->matcher(status));
    if (U_FAILURE(status)) {
        return false;
    }
    matcher->reset(text.get());
    const bool found = matcher->find(status);
    return U_SUCCESS(status) && found;
}

bool CompiledGlob::anyMatches(const std::vector<CompiledGlob>& globs, std::string_view matchPath) {
    for (const auto& glob : globs) {
        if (glob.matches(matchPath)) {
            return true;
        }
    }
    return false;
}

} // namespace RuvoHarness
