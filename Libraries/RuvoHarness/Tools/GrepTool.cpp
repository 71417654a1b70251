#include <RuvoHarness/Tools/GrepTool.hpp>

#include <RuvoHarness/Tools/ToolSchemaParts.hpp>

#include <RuvoHarness/Tools/CompiledGlob.hpp>
#include <RuvoHarness/Tools/FileTreeWalk.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/TextFiles.hpp>
#include <RuvoHarness/Tools/ToolArguments.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolPathHelper.hpp>

#include <fmt/format.h>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

namespace RuvoHarness {

namespace {

namespace fs = std::filesystem;

enum class Mode { content, filesWithMatches, count };

/// One matching file: its text, where each line starts, and which lines match.
struct MatchedFile {
    std::string path;
    std::string text;
    /// Byte offset of each line's start, plus the end of the text.
    std::vector<std::size_t> lineStarts;
    std::vector<std::size_t> hits;

    [[nodiscard]] std::size_t lineCount() const { return lineStarts.size() - 1; }
    [[nodiscard]] std::string_view line(std::size_t index) const {
        // The next start is one past this line's line feed, or one past the end for the last line.
        const std::size_t begin = lineStarts[index];
        return std::string_view(text).substr(begin, lineStarts[index + 1] - 1 - begin);
    }
};

/// Byte offsets where the lines of `text` start, split at line feeds only; the piece after the last one is a line.
std::vector<std::size_t> lineStarts(std::string_view text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
        starts.push_back(at + 1);
    }
    starts.push_back(text.size() + 1);
    return starts;
}

/// True when `pattern` has no group construct but "(?:" (so no lookaround and no inline flags) and no whole-text
/// anchor; written conservatively, so an escaped "(" or "\\" may refuse a pattern that would do.
bool allowsSkipping(std::string_view pattern) {
    for (std::size_t at = pattern.find("(?"); at != std::string_view::npos; at = pattern.find("(?", at + 2)) {
        if (pattern.substr(at, 3) != "(?:") {
            return false;
        }
    }
    for (const std::string_view anchor : {"\\A", "\\z", "\\Z", "\\G"}) {
        if (pattern.find(anchor) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

/// Finds the lines of a text that an expression matches, each line searched on its own (a region of the whole
/// text with opaque bounds, so "^", "$" and lookaround stop at the line's ends).
///
/// Without lookaround, inline flags or whole-text anchors, every match inside one line is also a match of the same
/// expression in multiline mode over the whole text, starting at the same place. The leftmost whole-text match from
/// a line's start therefore lies in the first line that can match, so the lines before it are skipped unsearched.
class LineMatcher {
public:
    /// The expression's compile error as text, or the matcher.
    static std::expected<LineMatcher, std::string> compile(const std::string& pattern, bool caseInsensitive) {
        const uint32_t flags = caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
        const icu::UnicodeString source = icu::UnicodeString::fromUTF8(pattern);
        UErrorCode status = U_ZERO_ERROR;
        UParseError where{};
        std::unique_ptr<icu::RegexPattern> line(icu::RegexPattern::compile(source, flags, where, status));
        if (U_FAILURE(status)) {
            return std::unexpected(fmt::format("{} at offset {}", u_errorName(status), where.offset));
        }
        LineMatcher matcher;
        matcher.line_.reset(line->matcher(status));
        matcher.linePattern_ = std::move(line);
        if (allowsSkipping(pattern)) {
            UErrorCode wholeStatus = U_ZERO_ERROR;
            std::unique_ptr<icu::RegexPattern> whole(
                icu::RegexPattern::compile(source, flags | UREGEX_MULTILINE, where, wholeStatus));
            if (U_SUCCESS(wholeStatus)) {
                matcher.whole_.reset(whole->matcher(wholeStatus));
                matcher.wholePattern_ = std::move(whole);
            }
        }
        return matcher;
    }

    /// The 0-based indexes of the matching lines of `text`, split at line feeds.
    std::vector<std::size_t> hits(const icu::UnicodeString& text) {
        std::vector<std::size_t> result;
        const int32_t length = text.length();
        const char16_t* units = text.getBuffer();
        auto lineEnd = [&](int32_t start) {
            const char16_t* feed =
                std::char_traits<char16_t>::find(units + start, static_cast<std::size_t>(length - start), u'\n');
            return feed ? static_cast<int32_t>(feed - units) : length;
        };
        line_->reset(text);
        int32_t lineStart = 0;
        std::size_t lineIndex = 0;
        auto checkLine = [&](int32_t end) {
            UErrorCode status = U_ZERO_ERROR;
            line_->region(lineStart, end, status);
            if (U_SUCCESS(status) && line_->find(status) && U_SUCCESS(status)) {
                result.push_back(lineIndex);
            }
        };
        if (whole_) {
            whole_->reset(text);
        }
        for (;;) {
            if (whole_) {
                UErrorCode status = U_ZERO_ERROR;
                if (!whole_->find(lineStart, status) || U_FAILURE(status)) {
                    // The empty piece after a final line feed is a line that multiline "^" never reaches.
                    if (length > 0 && units[length - 1] == u'\n') {
                        while (lineEnd(lineStart) < length) {
                            lineStart = lineEnd(lineStart) + 1;
                            ++lineIndex;
                        }
                        checkLine(length);
                    }
                    break;
                }
                const int32_t start = static_cast<int32_t>(whole_->start(status));
                for (int32_t end = lineEnd(lineStart); end < start; end = lineEnd(lineStart)) {
                    lineStart = end + 1;
                    ++lineIndex;
                }
            }
            const int32_t end = lineEnd(lineStart);
            checkLine(end);
            if (end >= length) {
                break;
            }
            lineStart = end + 1;
            ++lineIndex;
        }
        return result;
    }

private:
    LineMatcher() = default;

    std::unique_ptr<icu::RegexPattern> linePattern_;
    std::unique_ptr<icu::RegexMatcher> line_;
    std::unique_ptr<icu::RegexPattern> wholePattern_;
    std::unique_ptr<icu::RegexMatcher> whole_;
};

std::string contentText(const std::vector<MatchedFile>& files, std::int64_t before, std::int64_t after,
                        bool lineNumbers, std::int64_t limit) {
    std::string text;
    std::int64_t emitted = 0;
    auto append = [&](std::string_view entry) {
        if (!text.empty()) {
            text += '\n';
        }
        text.append(entry);
    };
    for (const auto& file : files) {
        std::optional<std::size_t> lastPrinted;
        const std::size_t lastIndex = file.lineCount() - 1;
        for (const std::size_t hit : file.hits) {
            const std::size_t start =
                hit >= static_cast<std::size_t>(before) ? hit - static_cast<std::size_t>(before) : 0;
            const std::size_t end =
                lastIndex - hit <= static_cast<std::size_t>(after) ? lastIndex : hit + static_cast<std::size_t>(after);
            if (lastPrinted && *lastPrinted + 1 < start) {
                append("--");
            }
            for (std::size_t i = start; i <= end; ++i) {
                if (lastPrinted && i <= *lastPrinted) {
                    continue;
                }
                lastPrinted = i;
                const char separator = i == hit ? ':' : '-';
                std::string entry = file.path;
                entry += separator;
                if (lineNumbers) {
                    entry += std::to_string(i + 1);
                    entry += separator;
                }
                entry.append(file.line(i));
                append(entry);
                if (++emitted >= limit) {
                    return text;
                }
            }
        }
    }
    return text;
}

} // namespace

std::string GrepTool::name() const {
    return std::string(InternalToolName::grep);
}

std::string GrepTool::description() const {
    return "Search files by regex. Supports glob filters, case-insensitive matching, -A/-B/-C context lines, and three "
           "output modes: 'content' (default \u2014 matching lines with optional context), 'files_with_matches', and "
           "'count'.";
}

JSONValue GrepTool::inputSchema() const {
    using ToolSchemaParts::property;
    return JSONValue::Object{
        {"type", "object"},
        {"required", JSONValue::Array{"pattern"}},
        {"properties",
         JSONValue::Object{
             {"pattern", property("string", "Regex pattern (NSRegularExpression syntax)")},
             {"path", property("string", "Search root (defaults to cwd)")},
             {"glob", property("string", "Glob filter, e.g. '*.cpp'")},
             {"output_mode", property("string", "'content', 'files_with_matches', or 'count'")},
             {"-i", property("boolean", "Case-insensitive match")},
             {"-n", property("boolean", "Show line numbers in content mode (default true)")},
             {"-A", property("integer", "Lines of trailing context")},
             {"-B", property("integer", "Lines of leading context")},
             {"-C", property("integer", "Lines of context (sets both -A and -B)")},
             {"head_limit", property("integer", "Maximum entries to return (default 250)")},
         }},
    };
}

ToolOutcome GrepTool::execute(const JSONValue::Object& arguments, const ToolExecutionContext& context) const {
    const std::string pattern = requireString(arguments, "pattern");
    const auto path = optionalString(arguments, "path");
    const auto folder = path && !path->empty() ? ToolPathHelper::resolve(*path, context.cwd()) : context.cwd();
    const auto glob = optionalString(arguments, "glob");
    const std::string modeText = optionalString(arguments, "output_mode").value_or("content");
    const Mode mode = modeText == "files_with_matches" ? Mode::filesWithMatches
                      : modeText == "count"            ? Mode::count
                                                       : Mode::content;
    const bool caseInsensitive = optionalBool(arguments, "-i").value_or(false);
    const bool lineNumbers = optionalBool(arguments, "-n").value_or(true);
    std::int64_t after = optionalInt(arguments, "-A").value_or(0);
    std::int64_t before = optionalInt(arguments, "-B").value_or(0);
    if (const auto both = optionalInt(arguments, "-C")) {
        after = std::max(after, *both);
        before = std::max(before, *both);
    }
    after = std::max<std::int64_t>(after, 0);
    before = std::max<std::int64_t>(before, 0);
    const std::int64_t limit = std::max<std::int64_t>(1, optionalInt(arguments, "head_limit").value_or(250));

    const std::string folderPath = folder.path();
    std::error_code error;
    if (!fs::exists(folderPath, error)) {
        return ToolOutcome::failure(ToolResultFailure::Kind::notFound, "Path not found: " + folderPath, true,
                                    std::nullopt);
    }
    auto matcher = LineMatcher::compile(pattern, caseInsensitive);
    if (!matcher) {
        return ToolOutcome::failure(ToolResultFailure::Kind::validationFailure, "Invalid regex: " + matcher.error(),
                                    true, std::nullopt);
    }
    const auto globs = glob && !glob->empty() ? std::optional(CompiledGlob::compile(*glob)) : std::nullopt;

    std::vector<MatchedFile> files;
    icu::UnicodeString wide;
    const auto walk = FileTreeWalk::open(folderPath);
    const bool walked = walk && walk->forEach(context.interruptionSignal(), [&](const FileTreeWalk::Item& item) {
        std::error_code flagError;
        // The entry itself, not what a link points to: links and special files are skipped.
        if (item.entry.symlink_status(flagError).type() != fs::file_type::regular || flagError) {
            return;
        }
        if (globs && !CompiledGlob::anyMatches(*globs, item.matchPath)) {
            return;
        }
        auto text = TextFiles::readUTF8(item.entry.path());
        if (!text) {
            return;
        }
        // Matched in UTF-16, each line a region of the one converted text.
        wide = icu::UnicodeString::fromUTF8(*text);
        auto hits = matcher->hits(wide);
        if (hits.empty()) {
            return;
        }
        MatchedFile file{item.resolvedPath, std::move(*text), {}, std::move(hits)};
        file.lineStarts = lineStarts(file.text);
        if (!file.hits.empty()) {
            files.push_back(std::move(file));
        }
    });
    if (!walked) {
        return ToolOutcome::failure(ToolResultFailure::Kind::unknown, "Failed to enumerate " + folderPath, true,
                                    std::nullopt);
    }

    std::string text;
    if (mode == Mode::content) {
        text = contentText(files, before, after, lineNumbers, limit);
    } else {
        const std::size_t shown = std::min(files.size(), static_cast<std::size_t>(limit));
        for (std::size_t i = 0; i < shown; ++i) {
            if (i > 0) {
                text += '\n';
            }
            text += files[i].path;
            if (mode == Mode::count) {
                text += ':' + std::to_string(files[i].hits.size());
            }
        }
    }
    return ToolOutcome::success(text.empty() ? "(no matches)" : text, std::nullopt);
}

} // namespace RuvoHarness
