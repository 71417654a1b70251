#include <RuvoHarness/Tools/GrepTool.hpp>

#include <RuvoHarness/Tools/ToolSchemaParts.hpp>

#include <RuvoHarness/Tools/CompiledGlob.hpp>
#include <RuvoHarness/Tools/FileTreeWalk.hpp>
#include <RuvoHarness/Tools/InterruptionSignal.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/RegexWatch.hpp>
#include <RuvoHarness/Tools/TextFiles.hpp>
#include <RuvoHarness/Tools/ToolArguments.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolPathHelper.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/TaskContext.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <fmt/format.h>

#include <unicode/regex.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

#include <sched.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <atomic>
#include <queue>
#include <thread>
#include <mutex>
#include <exception>
#include <deque>
#include <condition_variable>
#include <array>
#include <functional>
#include <cstring>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

namespace RuvoHarness {

namespace {

namespace fs = std::filesystem;

enum class Mode { content, filesWithMatches, count };

struct GrepTextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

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

/// A text that every match of `pattern` contains, found conservatively: the longest run of plain characters outside
/// groups and classes, without a last character that a quantifier makes optional. Empty when there is none, or when
/// an alternation, an inline flag, a quoted run or a numeric or named escape might make the run mean something else.
std::string requiredLiteral(std::string_view pattern) {
    if (pattern.find('|') != std::string_view::npos || pattern.find("[]") != std::string_view::npos ||
        pattern.find("[^]") != std::string_view::npos) {
        return {};
    }
    for (std::size_t at = pattern.find("(?"); at != std::string_view::npos; at = pattern.find("(?", at + 2)) {
        if (pattern.substr(at, 3) != "(?:") {
            return {};
        }
    }
    auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view(" _-,:;=/'\"<>!@%&~`").find(c) != std::string_view::npos;
    };
    std::string best;
    std::string run;
    auto endRun = [&](bool optionalLast) {
        if (optionalLast && !run.empty()) {
            run.pop_back();
        }
        if (run.size() > best.size()) {
            best = run;
        }
        run.clear();
    };
    int depth = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (depth == 0 && plain(c)) {
            run += c;
            continue;
        }
        // "+" keeps at least one of what it repeats.
        endRun(depth == 0 && (c == '?' || c == '*' || c == '{'));
        if (c == '\\') {
            if (i + 1 < pattern.size() &&
                std::string_view("0123456789xuUNpPcQEk").find(pattern[i + 1]) != std::string_view::npos) {
                return {};
            }
            ++i;
        } else if (c == '{') {
            // A counted quantifier's digits are no text.
            const std::size_t close = pattern.find('}', i);
            if (close == std::string_view::npos) {
                return {};
            }
            i = close;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == '[') {
            // A class, nested sets and escapes included, is skipped whole.
            int nesting = 1;
            for (++i; i < pattern.size() && nesting > 0; ++i) {
                if (pattern[i] == '\\') {
                    ++i;
                } else if (pattern[i] == '[') {
                    ++nesting;
                } else if (pattern[i] == ']') {
                    --nesting;
                }
            }
            --i;
        }
    }
    endRun(false);
    return best;
}

/// The ASCII characters that some other character folds to (a KELVIN SIGN to "k", a LONG S to "s", a ligature to
/// letters): a case-insensitive match of a literal holding one may span bytes that an ASCII search misses.
const std::array<bool, 128>& foldsBeyondASCII() {
    static const std::array<bool, 128> table = [] {
        std::array<bool, 128> found{};
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeSet changing(icu::UnicodeString(u"[:Changes_When_Casefolded:]"), status);
        for (int32_t range = 0; U_SUCCESS(status) && range < changing.getRangeCount(); ++range) {
            for (UChar32 c = changing.getRangeStart(range); c <= changing.getRangeEnd(range); ++c) {
                if (c < 128) {
                    continue;
                }
                icu::UnicodeString folded(c);
                folded.foldCase();
                for (int32_t k = 0; k < folded.length(); ++k) {
                    const char16_t unit = folded.charAt(k);
                    if (unit < 128) {
                        found[unit] = true;
                        // Either case of a letter matches it.
                        if (unit >= 'a' && unit <= 'z') {
                            found[unit - 'a' + 'A'] = true;
                        }
                    }
                }
            }
        }
        if (U_FAILURE(status)) {
            found.fill(true);
        }
        return found;
    }();
    return table;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// How common a byte is in text and code, higher for more common; case is ignored.
int commonness(char c) {
    constexpr std::string_view byFrequency = "zqjxkvb_ywgpfmucdlhrsnioate ";
    const std::size_t at = byFrequency.find(asciiLower(c));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

/// Finds `literal` in `text` from `from`: as bytes, or ignoring ASCII case (`literal` is then in lower case); npos
/// when absent. Start places are filtered sixteen at a time by two of the literal's bytes, the least common.
std::size_t findLiteral(std::string_view text, std::size_t from, const std::string& literal, bool ignoreCase) {
    const std::size_t size = literal.size();
    if (from >= text.size() || text.size() - from < size) {
        return std::string_view::npos;
    }
    const char* base = text.data();
    const char* at = base + from;
    const char* last = base + (text.size() - size);
    auto matchesAt = [&](const char* place) {
        if (!ignoreCase) {
            return std::memcmp(place, literal.data(), size) == 0;
        }
        for (std::size_t k = 0; k < size; ++k) {
            if (asciiLower(place[k]) != literal[k]) {
                return false;
            }
        }
        return true;
    };
#if defined(__SSE2__)
    // Ignoring case, a letter is compared with its lower-case bit set: a filter that lets a few other bytes by.
    auto folding = [ignoreCase](char c) {
        return _mm_set1_epi8(ignoreCase && c >= 'a' && c <= 'z' ? char{0x20} : char{0});
    };
    std::size_t one = 0;
    for (std::size_t k = 1; k < size; ++k) {
        one = commonness(literal[k]) < commonness(literal[one]) ? k : one;
    }
    std::size_t two = one == 0 ? size - 1 : 0;
    for (std::size_t k = 0; k < size; ++k) {
        two = k != one && commonness(literal[k]) < commonness(literal[two]) ? k : two;
    }
    const __m128i oneByte = _mm_set1_epi8(literal[one]);
    const __m128i twoByte = _mm_set1_epi8(literal[two]);
    const __m128i oneFold = folding(literal[one]);
    const __m128i twoFold = folding(literal[two]);
    // Sixteen start places from `at`, all at most `last`, so every byte loaded lies inside the text.
    for (; last - at >= 15; at += 16) {
        const __m128i ones = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + one)), oneFold);
        const __m128i twos = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + two)), twoFold);
        auto candidates = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(ones, oneByte), _mm_cmpeq_epi8(twos, twoByte))));
        for (; candidates != 0; candidates &= candidates - 1) {
            const char* place = at + std::countr_zero(candidates);
            if (matchesAt(place)) {
                return static_cast<std::size_t>(place - base);
            }
        }
    }
#endif
    for (; at <= last; ++at) {
        if (matchesAt(at)) {
            return static_cast<std::size_t>(at - base);
        }
    }
    return std::string_view::npos;
}

/// Files up to this size are read into a buffer kept per thread rather than mapped.
constexpr std::size_t readFileBytes = 1 << 20;

/// How a search of one file ended.
enum class Searched { completed, stoppedByCaller, interrupted, timedOut };

/// Finds the lines of a text that an expression matches, each line searched on its own (a region of the whole
/// text with opaque bounds, so "^", "$" and lookaround stop at the line's ends). The text is read in place as
/// UTF-8, so indexes are byte offsets.
///
/// Without lookaround, inline flags or whole-text anchors, every match inside one line is also a match of the same
/// expression in multiline mode over the whole text, starting at the same place. The leftmost whole-text match from
/// a line's start therefore lies in the first line that can match, so the lines before it are skipped unsearched.
class LineMatcher {
public:
    /// The expression's compile error as text, or the matcher; `watch` must outlive it.
    static std::expected<LineMatcher, std::string> compile(const std::string& pattern, bool caseInsensitive,
                                                           RegexWatch& watch, std::size_t convertedLimit) {
        const uint32_t flags = caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
        const icu::UnicodeString source = icu::UnicodeString::fromUTF8(pattern);
        UErrorCode status = U_ZERO_ERROR;
        UParseError where{};
        std::unique_ptr<icu::RegexPattern> line(icu::RegexPattern::compile(source, flags, where, status));
        if (U_FAILURE(status)) {
            return std::unexpected(fmt::format("{} at offset {}", u_errorName(status), where.offset));
        }
        LineMatcher matcher(watch, convertedLimit);
        matcher.literal_ = requiredLiteral(pattern);
        matcher.ignoreCase_ = caseInsensitive;
        // A pattern of plain characters only matches exactly the lines that hold it.
        bool wholeLiteral = !pattern.empty() && matcher.literal_.size() == pattern.size();
        if (caseInsensitive) {
            // Case folding can match other bytes than a character's own where another character folds to it: the
            // filter is the longest run of the literal without such characters, matched ignoring ASCII case.
            const auto& beyond = foldsBeyondASCII();
            std::string best;
            std::string run;
            for (const char c : matcher.literal_ + '\x7f') {
                if (c == '\x7f' || beyond[static_cast<unsigned char>(c)]) {
                    best = run.size() > best.size() ? run : best;
                    run.clear();
                } else {
                    run += asciiLower(c);
                }
            }
            wholeLiteral = wholeLiteral && best.size() == pattern.size();
            matcher.literal_ = std::move(best);
        }
        matcher.literalIsWhole_ = wholeLiteral;
        matcher.line_.reset(line->matcher(status));
        matcher.linePattern_ = std::move(line);
        watch.attach(*matcher.line_);
        if (allowsSkipping(pattern)) {
            UErrorCode wholeStatus = U_ZERO_ERROR;
            std::unique_ptr<icu::RegexPattern> whole(
                icu::RegexPattern::compile(source, flags | UREGEX_MULTILINE, where, wholeStatus));
            if (U_SUCCESS(wholeStatus)) {
                matcher.whole_.reset(whole->matcher(wholeStatus));
                matcher.wholePattern_ = std::move(whole);
                watch.attach(*matcher.whole_);
            }
        }
        return matcher;
    }

    /// Whether `hits` must give each line's index; without, it may give any.
    void countLines(bool counts) { countsLines_ = counts; }

    /// Calls `hit` with the 0-based index of each matching line of `text`, split at line feeds, in order, until it
    /// returns false.
    template <typename Hit> Searched hits(std::string_view text, Hit&& hit) {
        watch_->restart();
        // ICU matches UTF-16 held whole markedly faster than UTF-8 read through a text adapter, so a small file
        // is converted into a buffer that is kept for the next; a large one is matched in place.
        if (literal_.empty() && text.size() <= convertedLimit_) {
            wide_.resize(text.size());
            UErrorCode status = U_ZERO_ERROR;
            int32_t length = 0;
            u_strFromUTF8(wide_.data(), static_cast<int32_t>(wide_.size()), &length, text.data(),
                          static_cast<int32_t>(text.size()), &status);
            if (U_SUCCESS(status)) {
                return scan(std::u16string_view(wide_.data(), static_cast<std::size_t>(length)), hit);
            }
        }
        return scan(text, hit);
    }

private:
    LineMatcher(RegexWatch& watch, std::size_t convertedLimit) : watch_(&watch), convertedLimit_(convertedLimit) {}

    template <typename Unit, typename Hit> Searched scan(std::basic_string_view<Unit> text, Hit& hit) {
        const auto length = static_cast<int64_t>(text.size());
        auto lineEnd = [&](int64_t start) {
            if (start >= length) {
                return length;
            }
            const Unit* feed =
                std::char_traits<Unit>::find(text.data() + start, static_cast<std::size_t>(length - start), Unit('\n'));
            return feed ? static_cast<int64_t>(feed - text.data()) : length;
        };
        UErrorCode openStatus = U_ZERO_ERROR;
        if constexpr (std::is_same_v<Unit, char>) {
            text_.reset(utext_openUTF8(text_.release(), text.data(), length, &openStatus));
        } else {
            text_.reset(utext_openUChars(text_.release(), text.data(), length, &openStatus));
        }
        if (U_FAILURE(openStatus)) {
            return Searched::completed;
        }
        line_->reset(text_.get());
        int64_t lineStart = 0;
        std::size_t lineIndex = 0;
        std::optional<Searched> stop;
        auto failed = [&](UErrorCode status) {
            switch (watch_->stopOf(status)) {
            case RegexWatch::Stop::interrupted:
                stop = Searched::interrupted;
                return true;
            case RegexWatch::Stop::timedOut:
                stop = Searched::timedOut;
                return true;
            case RegexWatch::Stop::none:
                return false;
            }
            return false;
        };
        // False when the search ends here.
        auto checkLine = [&](int64_t end) {
            if (literalIsWhole_) {
                // Only lines holding the literal get here, and such a line is a match.
                if (!hit(lineIndex)) {
                    stop = Searched::stoppedByCaller;
                    return false;
                }
                return true;
            }
            UErrorCode status = U_ZERO_ERROR;
            line_->region(lineStart, end, status);
            const bool found = U_SUCCESS(status) && line_->find(status);
            if (failed(status)) {
                return false;
            }
            if (found && U_SUCCESS(status) && !hit(lineIndex)) {
                stop = Searched::stoppedByCaller;
                return false;
            }
            return true;
        };
        if constexpr (std::is_same_v<Unit, char>) {
            if (!literal_.empty()) {
                // Only lines holding the literal can match: each is found by a byte search and matched on its own.
                std::size_t counted = 0;
                for (std::size_t from = 0;;) {
                    const std::size_t at = findLiteral(text, from, literal_, ignoreCase_);
                    if (at == std::string_view::npos) {
                        break;
                    }
                    // A line holding the whole pattern is not matched, so its start is not needed, and uncounted
                    // lines need no index.
                    std::size_t start = at;
                    if (!literalIsWhole_ || countsLines_) {
                        const std::size_t feed = text.rfind('\n', at);
                        start = feed == std::string_view::npos || feed < from ? from : feed + 1;
                    }
                    if (countsLines_) {
                        const auto begin = text.begin();
                        lineIndex += static_cast<std::size_t>(std::count(
                            begin + static_cast<std::ptrdiff_t>(counted), begin + static_cast<std::ptrdiff_t>(start), '\n'));
                        counted = start;
                    }
                    lineStart = static_cast<int64_t>(start);
                    const int64_t end = lineEnd(lineStart);
                    if (!checkLine(end) || end >= length) {
                        break;
                    }
                    from = static_cast<std::size_t>(end) + 1;
                }
                return stop.value_or(Searched::completed);
            }
        }
        if (whole_) {
            whole_->reset(text_.get());
        }
        for (;;) {
            if (whole_) {
                UErrorCode status = U_ZERO_ERROR;
                const bool found = whole_->find(lineStart, status);
                if (failed(status)) {
                    return *stop;
                }
                if (!found || U_FAILURE(status)) {
                    // The empty piece after a final line feed is a line that multiline "^" never reaches.
                    if (length > 0 && text.back() == '\n') {
                        while (lineEnd(lineStart) < length) {
                            lineStart = lineEnd(lineStart) + 1;
                            ++lineIndex;
                        }
                        checkLine(length);
                    }
                    break;
                }
                const int64_t start = whole_->start64(status);
                for (int64_t end = lineEnd(lineStart); end < start; end = lineEnd(lineStart)) {
                    lineStart = end + 1;
                    ++lineIndex;
                }
            }
            const int64_t end = lineEnd(lineStart);
            if (!checkLine(end) || end >= length) {
                break;
            }
            lineStart = end + 1;
            ++lineIndex;
        }
        return stop.value_or(Searched::completed);
    }

    RegexWatch* watch_;
    std::size_t convertedLimit_;
    /// Bytes every match contains (in lower case when case is ignored); empty when none is known.
    std::string literal_;
    bool ignoreCase_ = false;
    /// The pattern is `literal_` itself, so a line holding it needs no expression match.
    bool literalIsWhole_ = false;
    bool countsLines_ = true;
    std::unique_ptr<UText, GrepTextCloser> text_;
    std::u16string wide_;
    std::unique_ptr<icu::RegexPattern> linePattern_;
    std::unique_ptr<icu::RegexMatcher> line_;
    std::unique_ptr<icu::RegexPattern> wholePattern_;
    std::unique_ptr<icu::RegexMatcher> whole_;
};

/// The content-mode entries of one file: its windows, each "--" separated from the last when they do not touch,
/// up to a number of entries.
class ContentText {
public:
    ContentText(std::int64_t before, std::int64_t after, bool lineNumbers, std::size_t limit)
        : before_(static_cast<std::size_t>(before)), after_(static_cast<std::size_t>(after)),
          lineNumbers_(lineNumbers), limit_(limit) {}

    /// The windows around `hits` (ascending line indexes) of the file `text`: entries and "--" separators, which no
    /// entry can equal as every entry begins with the path.
    [[nodiscard]] std::vector<std::string> windows(const std::string& path, std::string_view text,
                                                   const std::vector<std::size_t>& hits) const {
        std::vector<std::string> entries;
        std::size_t emitted = 0;
        // Lines are reached by a cursor that only moves forward: windows only grow past what was printed.
        std::size_t cursorLine = 0;
        std::size_t cursorOffset = 0;
        auto line = [&](std::size_t index) {
            for (; cursorLine < index; ++cursorLine) {
                cursorOffset = text.find('\n', cursorOffset) + 1;
            }
            const std::size_t feed = text.find('\n', cursorOffset);
            return text.substr(cursorOffset, feed == std::string_view::npos ? feed : feed - cursorOffset);
        };
        const auto lastIndex = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        std::optional<std::size_t> lastPrinted;
        for (const std::size_t hit : hits) {
            const std::size_t start = hit >= before_ ? hit - before_ : 0;
            const std::size_t end = lastIndex - hit <= after_ ? lastIndex : hit + after_;
            if (lastPrinted && *lastPrinted + 1 < start) {
                entries.emplace_back("--");
            }
            for (std::size_t i = std::max(start, lastPrinted ? *lastPrinted + 1 : 0); i <= end; ++i) {
                lastPrinted = i;
                const char separator = i == hit ? ':' : '-';
                std::string entry = path;
                entry += separator;
                if (lineNumbers_) {
                    entry += std::to_string(i + 1);
                    entry += separator;
                }
                entry.append(line(i));
                entries.push_back(std::move(entry));
                if (++emitted >= limit_) {
                    return entries;
                }
            }
        }
        return entries;
    }

private:
    std::size_t before_;
    std::size_t after_;
    bool lineNumbers_;
    std::size_t limit_;
};

/// What the search of one file gave.
struct FileResult {
    Searched searched = Searched::completed;
    std::size_t count = 0;
    /// Content mode: the file's entries.
    std::vector<std::string> entries;
    std::exception_ptr error;
};

/// A file to search: its path as the walk met it and as reported.
struct FileJob {
    std::string path;
    std::string resolvedPath;
};

/// A piece of the walk: the listing of one folder, or a run of files next to each other in one listing, searched
/// together.
struct Piece {
    enum class State { pending, running, done };
    /// Its place in walk order: the indexes of the pieces from the root's listing to it, compared in order.
    std::vector<std::uint32_t> key;
    State state = State::pending;
    /// Done on the pool: it counts against the pool's bounds until it is taken back, with the bytes of its entries.
    bool byPool = false;
    std::size_t held = 0;
    bool listing = false;
    /// A listing: the folder, whether it could be read, and its pieces in walk order.
    std::string folder;
    bool readable = true;
    std::vector<std::unique_ptr<Piece>> parts;
    /// A run: its files and, once searched, their results.
    std::vector<FileJob> files;
    std::vector<FileResult> results;
    /// What listing threw, a cancellation included; thrown again when the piece is taken back.
    std::exception_ptr error;
};

/// The bytes a piece's results hold in entries.
std::size_t heldBytes(const Piece& piece) {
    std::size_t bytes = 0;
    for (const FileResult& result : piece.results) {
        for (const std::string& entry : result.entries) {
            bytes += sizeof entry + entry.size();
        }
    }
    return bytes;
}

/// Orders a queue of pieces so that the earliest in walk order comes first.
struct LaterFirst {
    bool operator()(const Piece* a, const Piece* b) const { return a->key > b->key; }
};

/// The cores this process may run on.
std::size_t availableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0) {
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&cores)));
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

} // namespace

GrepTool::GrepTool() : GrepTool(Settings{}) {}

GrepTool::GrepTool(Settings settings) : settings_(settings) {}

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
    RegexWatch watch(&context.interruptionSignal(), settings_.matchTimeLimitSteps);
    auto matcher = LineMatcher::compile(pattern, caseInsensitive, watch, settings_.convertedFileBytes);
    if (!matcher) {
        return ToolOutcome::failure(ToolResultFailure::Kind::validationFailure, "Invalid regex: " + matcher.error(),
                                    true, std::nullopt);
    }
    // Only content shows where lines are.
    matcher->countLines(mode == Mode::content);
    const auto globs = glob && !glob->empty() ? std::optional(CompiledGlob::compile(*glob)) : std::nullopt;

    // The walk is cut into pieces, each the listing of one folder or a run of files next to each other in one
    // listing. A pool of threads, each with its own matcher, does them earliest in walk order first; the calling
    // thread takes them back in walk order and does a piece itself when no thread has started it. The pool stops
    // while `window` of its pieces, or `heldLimit` bytes of entries, are out and not taken back, so what is held
    // stays bounded; the window is wide, as the pool waits whenever the calling thread is not scheduled in time to
    // take results back. A file's part of the output is made while its bytes are held, and only that part is kept.
    // The output stops at the head limit, so once it is reached later files cannot change it and are not searched.
    const auto walk = FileTreeWalk::open(folderPath);
    const std::size_t workerCount = std::max<std::size_t>(1, std::min(settings_.threads, availableCores()));
    const std::size_t window = workerCount * 64;
    constexpr std::size_t heldLimit = std::size_t{32} << 20;
    const ContentText windows(before, after, lineNumbers, static_cast<std::size_t>(limit));
    const InterruptionSignal& signal = context.interruptionSignal();
    const Platform::Concurrency::TaskContext task = Platform::Concurrency::TaskContext::current();

    std::atomic<std::int64_t> emitted = 0;
    bool timedOut = false;
    auto isFull = [&] { return timedOut || emitted >= limit; };

    // Searches one file into `result`; what it throws is kept there.
    auto searchFile = [&](const FileJob& job, FileResult& result, std::size_t room, LineMatcher& own,
                          std::vector<std::size_t>& lineHits, std::string& scratch) {
        try {
            // Opened again to be read, and checked again on the descriptor: a file swapped since is skipped.
            const auto mapped = TextFiles::MappedFile::open(job.path, settings_.maxFileBytes, scratch, readFileBytes);
            if (!mapped || !Platform::Foundation::isValidUTF8(mapped->bytes())) {
                return;
            }
            const std::string_view text = mapped->bytes();
            lineHits.clear();
            room = mode == Mode::content ? room : 1;
            result.searched = own.hits(text, [&](std::size_t line) {
                ++result.count;
                if (mode == Mode::content) {
                    lineHits.push_back(line);
                }
                return mode == Mode::count || result.count < room;
            });
            if (mode == Mode::content && result.count > 0 && result.searched != Searched::interrupted &&
                result.searched != Searched::timedOut) {
                result.entries = windows.windows(job.resolvedPath, text, lineHits);
            }
        } catch (...) {
            result.error = std::current_exception();
        }
    };
    // Lists a folder into its pieces or searches a run of files; what it throws is kept in the piece.
    auto doPiece = [&](Piece& piece, LineMatcher& own, std::vector<std::size_t>& lineHits, std::string& scratch) {
        if (!piece.listing) {
            // Entries a file can still add: the output only grows, so this is never too few.
            const auto room = static_cast<std::size_t>(std::max<std::int64_t>(1, limit - emitted.load()));
            piece.results.resize(piece.files.size());
            for (std::size_t i = 0; i < piece.files.size(); ++i) {
                searchFile(piece.files[i], piece.results[i], room, own, lineHits, scratch);
            }
            return;
        }
        try {
            std::vector<FileTreeWalk::Listed> items;
            piece.readable = walk->list(piece.folder, signal, items);
            auto add = [&](std::unique_ptr<Piece> part) {
                part->key = piece.key;
                part->key.push_back(static_cast<std::uint32_t>(piece.parts.size()));
                piece.parts.push_back(std::move(part));
            };
            std::vector<FileJob> files;
            // A run is cut so that a few files go to each thread, and no more than eight to one piece.
            auto addRuns = [&] {
                const std::size_t size = std::clamp<std::size_t>((files.size() + workerCount - 1) / workerCount, 1, 8);
                for (std::size_t start = 0; start < files.size(); start += size) {
                    auto part = std::make_unique<Piece>();
                    const auto first = files.begin() + static_cast<std::ptrdiff_t>(start);
                    part->files.assign(std::make_move_iterator(first),
                                       std::make_move_iterator(first + static_cast<std::ptrdiff_t>(
                                                                           std::min(size, files.size() - start))));
                    add(std::move(part));
                }
                files.clear();
            };
            for (FileTreeWalk::Listed& item : items) {
                if (item.kind == FileTreeWalk::Listed::Kind::folder) {
                    addRuns();
                    auto part = std::make_unique<Piece>();
                    part->listing = true;
                    part->folder = std::move(item.path);
                    add(std::move(part));
                } else if (item.kind == FileTreeWalk::Listed::Kind::file &&
                           (!globs || CompiledGlob::anyMatches(*globs, item.matchPath, &signal))) {
                    files.push_back(FileJob{std::move(item.path), std::move(item.resolvedPath)});
                }
            }
            addRuns();
        } catch (...) {
            piece.error = std::current_exception();
        }
    };

    std::mutex lock;
    std::condition_variable piecesChanged; // the pool waits on it for pieces and for room
    std::condition_variable pieceDone;     // the calling thread waits on it for the piece it needs
    std::priority_queue<Piece*, std::vector<Piece*>, LaterFirst> queue; // guarded by lock: pieces to do
    std::size_t out = 0;                                                  // guarded by lock: the pool's, not taken back
    std::size_t held = 0;                                                 // guarded by lock: their entries' bytes
    const Piece* awaited = nullptr;                                       // guarded by lock
    bool stopped = false;                                                 // guarded by lock

    // Marks `piece` done and queues a listing's pieces; under lock. True when the calling thread waits for it.
    auto finish = [&](Piece& piece) {
        piece.state = Piece::State::done;
        for (const auto& part : piece.parts) {
            queue.push(part.get());
        }
        return awaited == &piece;
    };
    auto work = [&] {
        const Platform::Concurrency::TaskContext::Scope scope(task);
        RegexWatch ownWatch(&signal, settings_.matchTimeLimitSteps);
        auto own = LineMatcher::compile(pattern, caseInsensitive, ownWatch, settings_.convertedFileBytes);
        own->countLines(mode == Mode::content);
        std::vector<std::size_t> lineHits;
        std::string scratch;
        std::unique_lock guard(lock);
        for (;;) {
            // A piece the calling thread took on itself stays queued until it comes up.
            while (!queue.empty() && queue.top()->state != Piece::State::pending) {
                queue.pop();
            }
            if (stopped) {
                return;
            }
            if (queue.empty() || out >= window || held >= heldLimit) {
                piecesChanged.wait(guard);
                continue;
            }
            Piece& piece = *queue.top();
            queue.pop();
            piece.state = Piece::State::running;
            piece.byPool = true;
            ++out;
            guard.unlock();
            doPiece(piece, *own, lineHits, scratch);
            piece.held = heldBytes(piece);
            guard.lock();
            held += piece.held;
            if (finish(piece)) {
                pieceDone.notify_one();
            }
            // This thread takes one of the new pieces itself.
            for (std::size_t i = 1; i < piece.parts.size(); ++i) {
                piecesChanged.notify_one();
            }
        }
    };

    // Owns every piece, so it outlives the pool.
    Piece root;
    root.listing = true;
    if (walk) {
        root.folder = walk->root();
    }
    std::vector<std::jthread> threads;
    // Stops and joins the pool however the search ends, a thrown cancellation included.
    struct PoolStop {
        std::mutex& lock;
        std::condition_variable& changed;
        bool& stopped;
        std::vector<std::jthread>& threads;
        ~PoolStop() {
            {
                const std::lock_guard guard(lock);
                stopped = true;
            }
            changed.notify_all();
            threads.clear();
        }
    } poolStop{lock, piecesChanged, stopped, threads};

    std::vector<std::size_t> lineHits;
    std::string scratch;
    // Waits for `piece` to be done, doing it here when no thread has started it.
    auto obtain = [&](Piece& piece) {
        std::unique_lock guard(lock);
        if (piece.state == Piece::State::pending) {
            piece.state = Piece::State::running;
            guard.unlock();
            doPiece(piece, *matcher, lineHits, scratch);
            guard.lock();
            finish(piece);
            if (!piece.parts.empty()) {
                piecesChanged.notify_all();
            }
        } else {
            awaited = &piece;
            pieceDone.wait(guard, [&] { return piece.state == Piece::State::done; });
            awaited = nullptr;
        }
        if (piece.byPool) {
            const bool blocked = out >= window || held >= heldLimit;
            --out;
            held -= piece.held;
            if (blocked && out < window && held < heldLimit) {
                piecesChanged.notify_all();
            }
        }
    };

    std::string output;
    auto append = [&](std::string_view entry) {
        if (!output.empty()) {
            output += '\n';
        }
        output.append(entry);
    };
    // Adds one file's result to the output; throws what the file's search threw.
    auto take = [&](const std::string& resolvedPath, FileResult& result) {
        if (result.error) {
            std::rethrow_exception(result.error);
        }
        if (result.searched == Searched::interrupted) {
            throw Platform::Concurrency::CancellationError();
        }
        if (result.searched == Searched::timedOut) {
            timedOut = true;
            return;
        }
        if (result.count == 0 || isFull()) {
            return;
        }
        if (mode == Mode::content) {
            for (const std::string& entry : result.entries) {
                if (emitted >= limit) {
                    break;
                }
                append(entry);
                emitted += entry == "--" ? 0 : 1;
            }
            return;
        }
        append(mode == Mode::count ? resolvedPath + ':' + std::to_string(result.count) : resolvedPath);
        ++emitted;
    };

    // Pieces still to take back, the next last.
    std::vector<Piece*> order{&root};
    while (walk && !order.empty() && !isFull()) {
        if (signal.isInterrupted() || Platform::Concurrency::isCancelled()) {
            throw Platform::Concurrency::CancellationError();
        }
        Piece& piece = *order.back();
        order.pop_back();
        obtain(piece);
        if (piece.error) {
            std::rethrow_exception(piece.error);
        }
        if (!piece.listing) {
            for (std::size_t i = 0; i < piece.files.size() && !isFull(); ++i) {
                take(piece.files[i].resolvedPath, piece.results[i]);
            }
            piece.files = {};
            piece.results = {};
            continue;
        }
        if (&piece == &root && !piece.readable) {
            break;
        }
        for (auto part = piece.parts.rbegin(); part != piece.parts.rend(); ++part) {
            order.push_back(part->get());
        }
        // The pool starts with the second piece: a search of a few files runs on the calling thread.
        if (threads.empty() && order.size() > 1) {
            for (std::size_t i = 0; i < workerCount; ++i) {
                threads.emplace_back(work);
            }
        }
    }
    if (!walk || !root.readable) {
        return ToolOutcome::failure(ToolResultFailure::Kind::unknown, "Failed to enumerate " + folderPath, true,
                                    std::nullopt);
    }
    if (timedOut) {
        return ToolOutcome::failure(ToolResultFailure::Kind::validationFailure,
                                    "The pattern " + pattern + " took too long to match", true, std::nullopt);
    }

    return ToolOutcome::success(output.empty() ? "(no matches)" : output, std::nullopt);
}

} // namespace RuvoHarness
