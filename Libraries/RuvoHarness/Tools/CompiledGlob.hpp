#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoHarness {

/// One brace alternative of a glob, translated to an anchored ICU regular expression; the dialect the glob and
/// grep tools share. "**/" stands for zero or more folders, "**" for anything, "*" and "?" stay inside one path
/// component, a bracket class is copied as written ("^" negates, "!" does not).
class CompiledGlob {
public:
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
    [[nodiscard]] bool matches(std::string_view matchPath) const;

    /// True when any of `globs` matches.
    [[nodiscard]] static bool anyMatches(const std::vector<CompiledGlob>& globs, std::string_view matchPath);

private:
    struct Pattern;

    static void expandBraces(std::string_view pattern, std::vector<std::string>& result);

    std::string regex_;
    /// Null when the expression does not compile.
    std::shared_ptr<const Pattern> pattern_;
};

} // namespace RuvoHarness
