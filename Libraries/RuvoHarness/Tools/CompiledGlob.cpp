/*
 * Turns a glob into brace-free alternatives and tests paths against them. `compile` expands the
 * braces, then for each alternative writes the regular expression and tries to build a list of
 * steps; where `build` declines, the expression is compiled by ICU instead. `matches` takes the
 * automaton when there is one and otherwise runs ICU under a `RegexWatch`. `translate` and
 * `Automaton::build` read the glob by the same rules and must be changed together, or the two ways
 * of matching drift apart. Copies of a glob share its compiled, constant state.
 */
#include <RuvoHarness/Tools/CompiledGlob.hpp>

#include <RuvoHarness/Tools/RegexWatch.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <unicode/regex.h>
#include <unicode/utf8.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace RuvoHarness {

namespace {

struct UTextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

/// What ICU's "." refuses outside dot-all mode, and what its "$" may stand before at the end of the text.
bool isLineTerminator(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

/// Code points as ICU's UTF-8 text reads them: each ill-formed piece is one U+FFFD.
std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> result;
    // The byte count is an upper bound, as each code point takes at least one byte.
    result.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // The ICU macro below indexes with `int32_t`, so the length is capped to fit. The macro also
    // advances `i`, which is why the loop has no step.
    const auto length = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, i, length, c);
        result.push_back(static_cast<char32_t>(c));
    }
    return result;
}

} // namespace

struct CompiledGlob::Pattern {
    std::unique_ptr<icu::RegexPattern> regex;
};

/// The translated expression as a list of steps, run as a set of states over the name's code points, one pass.
struct CompiledGlob::Automaton {
    enum class Accepts : std::uint8_t { one, notSlash, notLineTerminator, inClass, notInClass };
    struct Step {
        // `one` takes a code point and moves on; `repeat` takes a code point and stays, or is
        // passed over; `optional` takes nothing and only forks to the next step and to `skipTo`.
        enum class Kind : std::uint8_t { one, repeat, optional } kind;
        Accepts accepts;
        char32_t codePoint = 0;
        /// For `inClass` and `notInClass`: closed ranges of code points.
        std::vector<std::pair<char32_t, char32_t>> ranges;
        /// For `optional`: the step the skip leads to.
        std::size_t skipTo = 0;

        [[nodiscard]] bool takes(char32_t c) const {
            switch (accepts) {
            case Accepts::one:
                return c == codePoint;
            case Accepts::notSlash:
                return c != U'/';
            case Accepts::notLineTerminator:
                return !isLineTerminator(c);
            case Accepts::inClass:
            case Accepts::notInClass: {
                const bool inside = std::any_of(ranges.begin(), ranges.end(), [c](const auto& range) {
                    return c >= range.first && c <= range.second;
                });
                // For a negated class both sides are false when no range holds `c`, so it is
                // taken. "[^a]" therefore takes a slash or a line break too, as the copied class
                // does in ICU.
                return inside == (accepts == Accepts::inClass);
            }
            }
            return false;
        }
    };

    // State i means that everything before step i is done; state `steps.size()` is the accepting
    // one.
    std::vector<Step> steps;

    /// The steps of one alternative, or absent when ICU must answer for it.
    static std::optional<Automaton> build(std::string_view alternative);
    [[nodiscard]] bool matches(std::string_view name) const;

private:
    void addOne(Accepts accepts, char32_t codePoint = 0) {
        steps.push_back({Step::Kind::one, accepts, codePoint, {}, 0});
    }
    void addRepeat(Accepts accepts) { steps.push_back({Step::Kind::repeat, accepts, 0, {}, 0}); }
    /// A class copied as written, when it holds only plain characters and ranges of letters or digits.
    bool addClass(std::string_view body);
};

namespace {

// Characters that stand for themselves inside an ICU set. Others, such as a backslash, "[", "&" or
// a byte of a non-ASCII character, make `addClass` refuse, which leaves the alternative to ICU.
bool isPlainClassCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_.,!@%=~;<>/*?+|()#").find(c) != std::string_view::npos;
}

bool isAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

// `body` is the text between the brackets. The step is added only once the whole body has been
// accepted, so a refusal leaves `steps` unchanged.
bool CompiledGlob::Automaton::addClass(std::string_view body) {
    Step step{Step::Kind::one, Accepts::inClass, 0, {}, 0};
    if (body.starts_with('^')) {
        step.accepts = Accepts::notInClass;
        body.remove_prefix(1);
    }
    // Reached for "[]" and "[^]", since `build` ends a class at the first "]".
    if (body.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (!isPlainClassCharacter(c)) {
            return false;
        }
        // For "a-z0", the first round stores the range a to z and moves `i` to the "z"; the next
        // round stores "0" as a range of one.
        if (i + 2 < body.size() && body[i + 1] == '-') {
            const char last = body[i + 2];
            // Refuses a reversed range such as "z-a" and ends that are not letters or digits, such
            // as ".-a".
            if (!isAlphanumeric(c) || !isAlphanumeric(last) || last < c) {
                return false;
            }
            step.ranges.emplace_back(c, last);
            i += 2;
        } else {
            // A dash with nothing after it, as in "a-". A leading dash is already refused as not
            // plain.
            if (i + 1 < body.size() && body[i + 1] == '-') {
                return false;
            }
            step.ranges.emplace_back(c, c);
        }
    }
    steps.push_back(std::move(step));
    return true;
}

std::optional<CompiledGlob::Automaton> CompiledGlob::Automaton::build(std::string_view alternative) {
    // A glob that is not UTF-8 reaches ICU through its replacement characters; it is left to ICU.
    if (!Platform::Foundation::isValidUTF8(alternative)) {
        return std::nullopt;
    }
    Automaton automaton;
    // Follows `translate` piece by piece.
    for (std::size_t i = 0; i < alternative.size(); ++i) {
        const char c = alternative[i];
        if (c == '*') {
            if (i + 1 < alternative.size() && alternative[i + 1] == '*') {
                ++i;
                if (i + 1 < alternative.size() && alternative[i + 1] == '/') {
                    ++i;
                    // "(?:.*/)?": skip, or any run then a slash.
                    const std::size_t at = automaton.steps.size();
                    automaton.steps.push_back({Step::Kind::optional, Accepts::one, 0, {}, at + 3});
                    automaton.addRepeat(Accepts::notLineTerminator);
                    automaton.addOne(Accepts::one, U'/');
                } else {
                    // The expression has ".*" here, and "." does not take line terminators;
                    // "[^/]*" for a single star does.
                    automaton.addRepeat(Accepts::notLineTerminator);
                }
            } else {
                automaton.addRepeat(Accepts::notSlash);
            }
        } else if (c == '?') {
            automaton.addOne(Accepts::notSlash);
        } else if (c == '[') {
            const std::size_t end = alternative.find(']', i + 1);
            if (end == std::string_view::npos) {
                // An unclosed bracket is an ordinary character, as `translate` escapes it.
                automaton.addOne(Accepts::one, U'[');
            } else {
                if (!automaton.addClass(alternative.substr(i + 1, end - i - 1))) {
                    return std::nullopt;
                }
                // Leaves `i` on the "]"; the loop's increment moves past it.
                i = end;
            }
        } else if (c == '{' || c == '}') {
            // Copied raw, a brace may be read as a quantifier.
            return std::nullopt;
        } else {
            const auto* bytes = reinterpret_cast<const uint8_t*>(alternative.data());
            auto at = static_cast<int32_t>(i);
            UChar32 codePoint = 0;
            // Decodes a whole character, because `matches` compares code points and not bytes. The
            // check at the top rules out ill-formed input here.
            U8_NEXT_OR_FFFD(bytes, at, static_cast<int32_t>(alternative.size()), codePoint);
            automaton.addOne(Accepts::one, static_cast<char32_t>(codePoint));
            // `at` is already past the character and the loop adds one. A two-byte character at 0
            // gives `at` 2 and `i` 1, so the next round starts at 2.
            i = static_cast<std::size_t>(at) - 1;
        }
    }
    return automaton;
}

bool CompiledGlob::Automaton::matches(std::string_view name) const {
    const std::vector<char32_t> text = codePoints(name);
    const std::size_t count = steps.size();
    // One slot more than there are steps, for the accepting state.
    std::vector<char> active(count + 1, 0);
    std::vector<char> next(count + 1, 0);
    // Every skip leads forward, so one pass in step order closes a state set.
    auto close = [&](std::vector<char>& states) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!states[i]) {
                continue;
            }
            // A run may be empty and an optional group may be entered, both without taking a code
            // point.
            if (steps[i].kind != Step::Kind::one) {
                states[i + 1] = 1;
            }
            if (steps[i].kind == Step::Kind::optional) {
                states[steps[i].skipTo] = 1;
            }
        }
    };
    // "$" holds at the end and before one final line terminator ("\r\n" counting as one, and never between them).
    std::size_t lastEnd = text.size();
    // For "a\n" `lastEnd` is 1, and for "a\r\n" it is 1 as well, so the glob "a" matches both.
    if (!text.empty() && isLineTerminator(text.back())) {
        const std::size_t n = text.size();
        lastEnd = n >= 2 && text[n - 2] == U'\r' && text[n - 1] == U'\n' ? n - 2 : n - 1;
    }
    active[0] = 1;
    close(active);
    for (std::size_t position = 0;; ++position) {
        // Being in the accepting state is not enough: the glob "a" reaches it after the first
        // letter of "ab", but position 1 is no end there. Testing before a code point is taken
        // also lets "*" match an empty name.
        if (active[count] && (position == text.size() || position == lastEnd)) {
            return true;
        }
        if (position == text.size()) {
            return false;
        }
        // After the swap below, `next` holds the set from an earlier position and must be cleared.
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (std::size_t i = 0; i < count; ++i) {
            // An `optional` step never takes text; its `accepts` value only fills the field.
            if (!active[i] || steps[i].kind == Step::Kind::optional || !steps[i].takes(text[position])) {
                continue;
            }
            next[steps[i].kind == Step::Kind::repeat ? i : i + 1] = 1;
            any = true;
        }
        // An empty set can never fill again, so the rest of the name need not be read.
        if (!any) {
            return false;
        }
        close(next);
        active.swap(next);
    }
}

// Leaves `pattern_` null: the expression is kept as text for `regex()` and is not compiled.
CompiledGlob::CompiledGlob(std::string regex, std::shared_ptr<const Automaton> automaton)
    : regex_(std::move(regex)), automaton_(std::move(automaton)) {}

CompiledGlob::CompiledGlob(std::string regex) : regex_(std::move(regex)) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    // Flags of 0 leave dot-all and multi-line mode off, which the automaton's treatment of "." and
    // "$" relies on.
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(regex_), 0, where, status));
    // On failure `pattern_` stays null, and `matches` then answers false.
    if (U_SUCCESS(status)) {
        pattern_ = std::make_shared<const Pattern>(Pattern{std::move(compiled)});
    }
}

std::vector<std::string> CompiledGlob::expandBraces(std::string_view pattern) {
    std::vector<std::string> result;
    expandBraces(pattern, result);
    return result;
}

// Expands the first group only and sends each candidate through again, which handles later and
// nested groups. The first group varies slowest: "{a,b}{c,d}" gives "ac", "ad", "bc", "bd". Each
// round removes one pair of braces, so the recursion ends.
void CompiledGlob::expandBraces(std::string_view pattern, std::vector<std::string>& result) {
    // Each call adds at most one entry itself, after this check, so the limit is never exceeded.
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
    // Starts on the opening brace, so `depth` is 1 from the first round and the matching brace is
    // the one met at depth 1.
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
    // The whole text is kept even if a complete group follows inside: "a{b{c,d}" stays as it is.
    if (close == std::string_view::npos) {
        result.emplace_back(pattern);
        return;
    }
    const std::string_view prefix = pattern.substr(0, open);
    const std::string_view inner = pattern.substr(open + 1, close - open - 1);
    const std::string_view suffix = pattern.substr(close + 1);
    // Views into `pattern`, which in a nested call is the caller's `candidate`; that string
    // outlives the call.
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
    // Added even when empty, so "a{}b" gives "ab", and "x{,y}" gives "x" and "xy".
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
                // Copies both brackets and everything between without escaping, so the class means
                // what ICU takes it to mean.
                regex.append(alternative.substr(i, end - i + 1));
                i = end;
            }
        } else if (std::string_view("+()^$|.\\").find(c) != std::string_view::npos) {
            // Escaped, so that these characters match only themselves.
            regex += '\\';
            regex += c;
        } else {
            // Bytes of a multi-byte character pass one at a time and stay in order, so the
            // character is whole again in the result.
            regex += c;
        }
    }
    regex += '$';
    return regex;
}

// The expression text is made in both cases, so `regex()` has it even when the automaton does the
// matching. Repeated alternatives are kept: "{a,a}" gives two globs.
std::vector<CompiledGlob> CompiledGlob::compile(std::string_view pattern) {
    std::vector<CompiledGlob> globs;
    for (const auto& alternative : expandBraces(pattern)) {
        if (auto automaton = Automaton::build(alternative)) {
            globs.push_back(CompiledGlob(translate(alternative),
                                         std::make_shared<const Automaton>(std::move(*automaton))));
        } else {
            globs.emplace_back(translate(alternative));
        }
    }
    return globs;
}

bool CompiledGlob::matches(std::string_view matchPath, const InterruptionSignal* signal) const {
    if (automaton_) {
        // `signal` is not looked at on this path.
        return automaton_->matches(matchPath);
    }
    if (!pattern_) {
        return false;
    }
    // ICU calls do nothing once the status holds a failure, so a single check after both calls is
    // enough.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, UTextCloser> text(
        utext_openUTF8(nullptr, matchPath.data(), static_cast<int64_t>(matchPath.size()), &status));
    // A matcher carries the state of one search and is made anew for each call, while the compiled
    // pattern is shared.
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->regex->matcher(status));
    if (U_FAILURE(status)) {
        return false;
    }
    RegexWatch watch(signal, icuTimeLimitSteps);
    watch.attach(*matcher);
    matcher->reset(text.get());
    // `find` is enough for a whole-path match because `translate` anchors the expression at both
    // ends.
    const bool found = matcher->find(status);
    // Tested before the general status, so that an interruption reaches the caller as an exception
    // and not as a plain "no match".
    if (watch.stopOf(status) == RegexWatch::Stop::interrupted) {
        throw Platform::Concurrency::CancellationError();
    }
    return U_SUCCESS(status) && found;
}

bool CompiledGlob::anyMatches(const std::vector<CompiledGlob>& globs, std::string_view matchPath,
                              const InterruptionSignal* signal) {
    // Stops at the first match, and an empty list matches nothing. A `CancellationError` from one
    // glob ends the search and passes to the caller.
    for (const auto& glob : globs) {
        if (glob.matches(matchPath, signal)) {
            return true;
        }
    }
    return false;
}

} // namespace RuvoHarness
