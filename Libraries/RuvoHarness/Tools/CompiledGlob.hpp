#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoHarness {

class InterruptionSignal;

/// One brace alternative of a glob, translated to an anchored ICU regular expression; the dialect the glob and
/// grep tools share. "**/" stands for zero or more folders, "**" for anything, "*" and "?" stay inside one path
/// component, a bracket class is copied as written ("^" negates, "!" does not).
///
/// The alternatives that `compile` makes are matched by a wildcard automaton that answers as ICU answers for the
/// translated expression, in time linear in the name whatever the pattern; ICU itself runs only for what the
/// automaton cannot express exactly (a bracket class beyond plain characters and ranges, a stray brace), under a
/// time limit.
class CompiledGlob {
public:
    /// Matched by ICU alone: the reference the automaton is held to.
    explicit CompiledGlob(std::string regex);

    /// Every alternative of `pattern`, in brace-expansion order.
    [[nodiscard]] static std::vector<CompiledGlob> compile(std::string_view pattern);
    /// Groups in a row multiply: only the first this many alternatives are kept, so a pattern of many groups cannot
    /// exhaust memory.
    static constexpr std::size_t maxAlternatives = 4096;

    /// Brace alternatives: "a{b,c}d" gives "abd", "acd"; nested groups expand in place, and an unclosed group
    /// leaves the pattern as it is.
    [[nodiscard]] static std::vector<std::string> expandBraces(std::string_view pattern);
    /// The anchored expression of one brace-free alternative.
    [[nodiscard]] static std::string translate(std::string_view alternative);

    [[nodiscard]] const std::string& regex() const { return regex_; }
    /// Whether the whole of `matchPath` matches; an expression that does not compile matches nothing.
    /// When ICU runs, a raised `signal` or a cancelled task stops it with `CancellationError`, and a match past
    /// its time limit counts as no match.
    [[nodiscard]] bool matches(std::string_view matchPath, const InterruptionSignal* signal = nullptr) const;
    /// Whether the automaton answers for this alternative (otherwise ICU does).
    [[nodiscard]] bool isAutomaton() const { return automaton_ != nullptr; }

    /// True when any of `globs` matches.
    [[nodiscard]] static bool anyMatches(const std::vector<CompiledGlob>& globs, std::string_view matchPath,
                                         const InterruptionSignal* signal = nullptr);

    /// How long one ICU match may run, in ICU's time-limit steps (about a millisecond each).
    static constexpr std::int32_t icuTimeLimitSteps = 5000;

private:
    struct Pattern;
    struct Automaton;

    CompiledGlob(std::string regex, std::shared_ptr<const Automaton> automaton);

    static void expandBraces(std::string_view pattern, std::vector<std::string>& result);

    std::string regex_;
    /// Null when the expression does not compile or the automaton answers.
    std::shared_ptr<const Pattern> pattern_;
    std::shared_ptr<const Automaton> automaton_;
};

} // namespace RuvoHarness
