/*
 * Checks glob matching first on plain strings and then through the tool on real folders. A pattern
 * is expanded into brace alternatives, each translated to an anchored expression and answered by
 * an automaton or by ICU; a path matches when one alternative does. The tool walks a folder,
 * matches paths relative to it and lists them newest first. The tree fixture sets file dates
 * explicitly, because the expected order rests on them.
 */
#include "ToolTestSupport.hpp"

#include <RuvoHarness/Tools/CompiledGlob.hpp>
#include <RuvoHarness/Tools/GlobTool.hpp>
#include <RuvoHarness/Tools/ToolArgumentError.hpp>

#include <Platform/Concurrency/CancellationError.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace RuvoHarness {
namespace {

using namespace Testing;
namespace fs = std::filesystem;
using Testing::Kind;

TEST(CompiledGlobTests, BracesExpandInOrder) {
    using List = std::vector<std::string>;
    // The last group varies fastest, as in x1ya, x1yb, x2ya. An empty group adds nothing, and a
    // brace without a partner stays an ordinary character.
    const std::pair<const char*, List> cases[] = {
        {"*.txt", {"*.txt"}},
        {"{a,{b,c}}", {"a", "b", "c"}},
        {"x{1,2}y{a,b}", {"x1ya", "x1yb", "x2ya", "x2yb"}},
        {"f.{cpp,}", {"f.cpp", "f."}},
        {"f{}", {"f"}},
        {"a{b,c", {"a{b,c"}},
        {"a}{b,c}", {"a}b", "a}c"}},
    };
    for (const auto& [pattern, expected] : cases) {
        EXPECT_EQ(CompiledGlob::expandBraces(pattern), expected) << pattern;
    }
    // Forty groups of two would make 2^40 alternatives; the first 4096 are kept, in order.
    std::string many;
    for (int i = 0; i < 40; ++i) {
        many += "{a,b}";
    }
    const auto kept = CompiledGlob::expandBraces(many);
    ASSERT_EQ(kept.size(), CompiledGlob::maxAlternatives);
    EXPECT_EQ(kept.front(), std::string(40, 'a'));
    // 4096 is 2^12, so only the last 12 groups have run through their choices: the first 28
    // letters are still "a" and the last 12 have all reached "b".
    EXPECT_EQ(kept.back(), std::string(28, 'a') + std::string(12, 'b'));
}

TEST(CompiledGlobTests, TranslationAndMatching) {
    EXPECT_EQ(CompiledGlob::translate("**/*.txt"), "^(?:.*/)?[^/]*\\.txt$");
    // Characters special only to regular expressions are escaped, the backslash included, so they
    // match themselves.
    EXPECT_EQ(CompiledGlob::translate("a+()^$|.\\b"), "^a\\+\\(\\)\\^\\$\\|\\.\\\\b$");
    // A bracket that is never closed is taken literally.
    EXPECT_EQ(CompiledGlob::translate("[!a]?["), "^[!a][^/]\\[$");

    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    };
    const Case cases[] = {
        {"*.txt", "a.txt", true},
        {"*.txt", "d/a.txt", false},
        {"**/*.txt", "a.txt", true},
        {"**/*.txt", "d/e/a.txt", true},
        {"**/foo.txt", "xfoo.txt", false},
        {"**/foo.txt", "d/foo.txt", true},
        {"src/**", "src/a/b", true},
        {"src/**", "src", false},
        {"**", "anything/at/all", true},
        {"[abc].md", "b.md", true},
        {"[abc].md", "d.md", false},
        {"[!a].md", "!.md", true},
        {"[!a].md", "b.md", false},
        {"[^a].md", "b.md", true},
        {"[x", "[x", true},
        {"a+(b).c", "a+(b).c", true},
        {"a$|^b", "a$|^b", true},
        {"a\\b", "a\\b", true},
        {"A.txt", "a.txt", false},
        {"?.txt", "/.txt", false},
        {"*.{cpp,hpp}", "x.hpp", true},
        {"[]", "x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompiledGlob::anyMatches(CompiledGlob::compile(c.pattern), c.path), c.matches)
            << c.pattern << " on " << c.path;
    }
}

// The automaton answers exactly as ICU answers for the translated expression.
TEST(CompiledGlobTests, TheAutomatonAgreesWithTheTranslationRunByICU) {
    // The fixed seed repeats the same run with the same standard library, so a mismatch can be
    // reproduced.
    std::mt19937 random(20261227);
    const std::string_view globLetters = "ab/*?[]^-!.{},\\\n";
    // Line ends are included because "." and "$" treat them specially in regular expressions,
    // which is where two matchers could easily differ.
    const std::string_view nameLetters = "ab/.-!*[]\n\r";
    auto text = [&](std::string_view letters, std::size_t longest) {
        // The length may be 0, so empty globs and names are tried too. The spaces only reserve
        // room and are all overwritten.
        std::string result(std::uniform_int_distribution<std::size_t>(0, longest)(random), ' ');
        for (auto& c : result) {
            c = letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(random)];
        }
        return result;
    };
    // Counts how often the automaton is really used. If every glob fell back to ICU, the
    // comparison would set ICU against itself and prove nothing.
    std::size_t byAutomaton = 0;
    std::size_t alternatives = 0;
    for (int round = 0; round < 100000; ++round) {
        const std::string glob = text(globLetters, 8);
        const std::string name = text(nameLetters, 8);
        const auto compiled = CompiledGlob::compile(glob);
        const auto expanded = CompiledGlob::expandBraces(glob);
        // Must stop the test on a difference, since the loop below uses one index for both lists.
        ASSERT_EQ(compiled.size(), expanded.size());
        for (std::size_t i = 0; i < compiled.size(); ++i) {
            ++alternatives;
            byAutomaton += compiled[i].isAutomaton() ? 1 : 0;
            // Built from the expression itself instead of through `compile`, which makes it the
            // ICU side of the comparison.
            const CompiledGlob reference(CompiledGlob::translate(expanded[i]));
            ASSERT_EQ(compiled[i].regex(), reference.regex());
            ASSERT_EQ(compiled[i].matches(name), reference.matches(name))
                << "glob \"" << expanded[i] << "\" on \"" << name << "\"";
        }
    }
    // Only stray braces and unusual classes are left to ICU.
    EXPECT_GT(byAutomaton, alternatives / 2);
}

struct Tree {
    WorkFolder folder;
    ContextParts parts;

    Tree() { parts.cwd = folder.path(); }

    /// Writes a file dated `age` seconds before a fixed instant.
    std::string file(const std::string& relative, int age = 0) const {
        const std::string path = folder.write(relative, "x");
        // A larger `age` means an older file. Files left at the default age get exactly the same
        // date, whatever the clock says when they are written.
        fs::last_write_time(path, fs::file_time_type(std::chrono::seconds(2'000'000'000 - age)));
        return path;
    }
    ToolOutcome glob(JSONValue::Object arguments) const { return GlobTool().execute(arguments, parts.context()); }
    // Splits the report into lines. "(no matches)" would come back as one entry, so tests for an
    // empty result compare the text from `glob` instead.
    std::vector<std::string> paths(JSONValue::Object arguments) const {
        const std::string text = successText(glob(std::move(arguments)));
        std::vector<std::string> lines;
        std::stringstream stream(text);
        for (std::string line; std::getline(stream, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

TEST(GlobToolTests, ListsMatchesNewestFirstSkippingHiddenItems) {
    const Tree tree;
    const auto a = tree.file("a.txt", 30);
    const auto b = tree.file("sub/b.txt", 10);
    const auto c = tree.file("sub/deeper/c.txt", 20);
    const auto d = tree.file("d.txt", 20);
    // The hidden files have age 0, newer than all the others, so they would head the lists if they
    // were not skipped.
    tree.file(".hidden.txt");
    tree.file(".git/e.txt");
    tree.file("sub/.cache/f.txt");
    tree.file("g.md", 5);

    using List = std::vector<std::string>;
    EXPECT_EQ(tree.paths({{"pattern", "*.txt"}}), (List{d, a}));
    const auto all = tree.paths({{"pattern", "**/*.txt"}});
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], b);
    // Both files have age 20, so their order follows the walk, which the file system decides; only
    // the pair is compared.
    EXPECT_EQ(std::set<std::string>(all.begin() + 1, all.begin() + 3), (std::set<std::string>{c, d}));
    EXPECT_EQ(all[3], a);
    // The limit applies after sorting: ages 5 and 10 are kept, whichever files the walk met first.
    EXPECT_EQ(tree.paths({{"pattern", "**/*.{txt,md}"}, {"head_limit", 2}}), (List{tree.folder / "g.md", b}));
    // A limit of 0 acts as 1.
    EXPECT_EQ(tree.paths({{"pattern", "**"}, {"head_limit", 0}}).size(), 1u);
    // The folder "sub/deeper" fits the pattern too, so a count of two shows that it is not listed
    // beside the two files.
    EXPECT_EQ(tree.paths({{"pattern", "sub/**"}}).size(), 2u);
    EXPECT_EQ(tree.paths({{"pattern", "*.txt"}, {"path", "sub"}}), (List{b}));
    EXPECT_EQ(successText(tree.glob({{"pattern", "*.none"}})), "(no matches)");
}

TEST(GlobToolTests, EqualDatesKeepWalkOrderAndLinksAreCandidatesNotEntered) {
    const Tree tree;
    const auto one = tree.file("one.log");
    const auto two = tree.file("two.log");
    const auto real = tree.file("target/inner.log", 50);
    fs::create_directory_symlink(tree.folder.path() / "target", tree.folder.path() / "linked");
    fs::create_symlink(one, tree.folder.path() / "alias.log");
    // A second folder, so that one link leads out of the tree being searched.
    const WorkFolder outside;
    const auto away = outside.write("away.log", "x");
    fs::create_symlink(away, tree.folder.path() / "far.log");

    const auto logs = tree.paths({{"pattern", "**/*.log"}});
    // "alias.log" is reported as the file it leads to; "far.log" too, matched by its own name.
    EXPECT_EQ(std::count(logs.begin(), logs.end(), one), 2);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), away), 1);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), real), 1);
    // The five are one.log twice, two.log, inner.log and away.log. Entering the linked folder
    // would add inner.log again.
    EXPECT_EQ(logs.size(), 5u);
    // Globs see a link by its target's path: the linked folder is a candidate as "target", the real folder is not,
    // and the folder's contents are not walked twice.
    EXPECT_EQ(tree.paths({{"pattern", "target"}}), std::vector<std::string>{tree.folder / "target"});
    EXPECT_EQ(successText(tree.glob({{"pattern", "linked"}})), "(no matches)");
    EXPECT_EQ(std::count(logs.begin(), logs.end(), two), 1);

    for (const char* name : {"c.log", "a.log", "d.log", "b.log"}) {
        tree.file(std::string("order/") + name);
    }
    std::vector<std::string> walkOrder;
    // The order of a directory iterator is unspecified, so the test asks for it instead of
    // assuming names or creation order. All four dates are equal, so sorting must leave this order
    // as it is.
    for (const auto& entry : fs::directory_iterator(tree.folder.path() / "order")) {
        walkOrder.push_back(entry.path().string());
    }
    EXPECT_EQ(tree.paths({{"pattern", "*.log"}, {"path", "order"}}), walkOrder);
}

TEST(GlobToolTests, ALinkedRootReportsTargetPaths) {
    const Tree tree;
    const auto file = tree.file("real/x.cpp");
    fs::create_directory_symlink(tree.folder.path() / "real", tree.folder.path() / "via");
    EXPECT_EQ(tree.paths({{"pattern", "*.cpp"}, {"path", "via"}}), std::vector<std::string>{file});
    // An absolute path with a trailing slash gives the same result as the relative name.
    EXPECT_EQ(tree.paths({{"pattern", "*.cpp"}, {"path", tree.folder / "via/"}}), std::vector<std::string>{file});
}

TEST(GlobToolTests, FailuresAndInterruption) {
    const Tree tree;
    tree.file("a.txt");
    // A missing root and a root that is a plain file fail differently: the first is not found, the
    // second cannot be enumerated.
    EXPECT_EQ(failureOf(tree.glob({{"pattern", "*"}, {"path", "missing"}})),
              ToolResultFailure(Kind::notFound, "Path not found: " + (tree.folder / "missing"), true));
    EXPECT_EQ(failureOf(tree.glob({{"pattern", "*"}, {"path", "a.txt"}})),
              ToolResultFailure(Kind::unknown, "Failed to enumerate " + (tree.folder / "a.txt"), true));
    EXPECT_THROW((void)tree.glob({}), ToolArgumentError);
    // Comes last because the signal belongs to the parts that all calls of this test share. An
    // interruption leaves the tool as an exception, not as a failure in the outcome.
    tree.parts.signal->raise(false);
    EXPECT_THROW((void)tree.glob({{"pattern", "*"}}), Platform::Concurrency::CancellationError);
}

} // namespace
} // namespace RuvoHarness
