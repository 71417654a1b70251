/*
 * Checks the text GrepTool returns by writing small file trees, searching them and comparing the
 * whole output. The early tests spell out the expected text, while the later ones take it from a
 * second source: the same tool with other settings or an equivalent pattern, ICU run line by line,
 * a plain directory walk, or the system grep. Each test owns a Search whose folder is also the
 * working directory, so a relative "path" argument resolves inside it. Raising the cancel signal
 * comes last in a test, since a search made with the same parts afterwards is expected to throw.
 */
#include "ToolTestSupport.hpp"

#include <RuvoHarness/Tools/GrepTool.hpp>
#include <RuvoHarness/Tools/ToolArgumentError.hpp>

#include <Platform/Concurrency/CancellationError.hpp>

#include <gtest/gtest.h>

#include <unicode/regex.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <memory>

namespace RuvoHarness {
namespace {

using namespace Testing;
namespace fs = std::filesystem;
using Testing::Kind;

// Joins a folder to a tool context whose working directory is that folder. A new GrepTool with
// default settings is built for each call, so tests that need other settings make their own tool
// and pass it parts.context().
struct Search {
    WorkFolder folder;
    ContextParts parts;

    Search() { parts.cwd = folder.path(); }

    ToolOutcome grep(JSONValue::Object arguments) const { return GrepTool().execute(arguments, parts.context()); }
    // For searches that must succeed; tests of failures take the raw outcome of grep() instead.
    std::string text(JSONValue::Object arguments) const { return successText(grep(std::move(arguments))); }
};

/// Twelve lines "l1" to "l12", with "hit" on the given lines.
std::string numberedLines(std::initializer_list<int> hits) {
    std::string text;
    for (int i = 1; i <= 12; ++i) {
        // Every line ends in a line feed, the twelfth too, so a search also sees an empty
        // thirteenth line. With hits {5, 9} the fifth line reads "l5 hit" and the sixth "l6".
        text += "l" + std::to_string(i) + (std::find(hits.begin(), hits.end(), i) != hits.end() ? " hit" : "") + "\n";
    }
    return text;
}

TEST(GrepToolTests, ContextWindowsJoinSeparateAndNeverRepeat) {
    const Search search;
    const std::string p = search.folder.write("f.txt", numberedLines({5, 9}));
    EXPECT_EQ(search.text({{"pattern", "hit"}, {"-C", 1}}), p + "-4-l4\n" + p + ":5:l5 hit\n" + p + "-6-l6\n--\n" + p +
                                                                "-8-l8\n" + p + ":9:l9 hit\n" + p + "-10-l10");

    search.folder.write("f.txt", numberedLines({5, 7}));
    EXPECT_EQ(search.text({{"pattern", "hit"}, {"-C", 1}}),
              p + "-4-l4\n" + p + ":5:l5 hit\n" + p + "-6-l6\n" + p + ":7:l7 hit\n" + p + "-8-l8");

    // A hit printed as trailing context keeps "-".
    search.folder.write("f.txt", numberedLines({5, 6}));
    EXPECT_EQ(search.text({{"pattern", "hit"}, {"-A", 1}}), p + ":5:l5 hit\n" + p + "-6-l6 hit\n" + p + "-7-l7");
    // Turning "-n" off drops the number from the prefix; the other calls show that numbers are on
    // when it is left out.
    EXPECT_EQ(search.text({{"pattern", "hit"}, {"-n", false}}), p + ":l5 hit\n" + p + ":l6 hit");
    EXPECT_EQ(search.text({{"pattern", "hit"}, {"-B", 2}, {"-C", 1}, {"-A", -3}, {"head_limit", 3}}),
              p + "-3-l3\n" + p + "-4-l4\n" + p + ":5:l5 hit");
    // A head limit of 0 still yields one line, here the first context line of the window that
    // starts at 3.
    EXPECT_EQ(search.text({{"pattern", "hit"}, {"-C", 2}, {"head_limit", 0}}), p + "-3-l3");
    EXPECT_EQ(search.text({{"pattern", "l12"}, {"-A", 9223372036854775807}}), p + ":12:l12\n" + p + "-13-");
}

TEST(GrepToolTests, FilesAndCountModesInWalkOrder) {
    const Search search;
    search.folder.write("a/one.txt", "x\nx\ny\n");
    search.folder.write("b/two.md", "X\n");
    search.folder.write("c/none.txt", "y\n");
    std::vector<std::string> order;
    // The order of directory entries is unspecified, so the expected order is read from a walk of
    // the same folder. none.txt has no match in the searches that use this list and is left out.
    for (const auto& entry : fs::recursive_directory_iterator(search.folder.path())) {
        if (entry.is_regular_file() && entry.path().filename() != "none.txt") {
            order.push_back(entry.path().string());
        }
    }
    const auto counts = std::map<std::string, int>{{search.folder / "a/one.txt", 2}, {search.folder / "b/two.md", 1}};
    std::string files;
    std::string counted;
    for (const auto& path : order) {
        files += (files.empty() ? "" : "\n") + path;
        // at() throws if the walk meets a file that has no expected count, so a stray file cannot
        // go unnoticed.
        counted += (counted.empty() ? "" : "\n") + path + ":" + std::to_string(counts.at(path));
    }
    EXPECT_EQ(search.text({{"pattern", "x"}, {"-i", true}, {"output_mode", "files_with_matches"}}), files);
    EXPECT_EQ(search.text({{"pattern", "x"}, {"-i", true}, {"output_mode", "count"}}), counted);
    // "yes" is not a boolean and leaves the search case-sensitive, so the "X" in two.md no longer
    // matches.
    EXPECT_EQ(search.text({{"pattern", "x"}, {"-i", "yes"}, {"output_mode", "count"}}),
              search.folder / "a/one.txt" + ":2");
    // In count mode the limit applies to the printed lines, one per file, not to the matches
    // behind them: the first entry keeps its full count.
    EXPECT_EQ(search.text({{"pattern", "x"}, {"-i", true}, {"output_mode", "count"}, {"head_limit", 1}}),
              counted.substr(0, counted.find('\n')));
    EXPECT_EQ(search.text({{"pattern", "zzz"}, {"output_mode", "count"}}), "(no matches)");
    // An unknown output mode falls back to printing content.
    EXPECT_EQ(search.text({{"pattern", "X"}, {"output_mode", "other"}}), search.folder / "b/two.md" + ":1:X");
}

TEST(GrepToolTests, SkipsLinksHiddenAndNonTextFilesAndFiltersByGlob) {
    const Search search;
    const std::string top = search.folder.write("top.cpp", "needle\n");
    const std::string deep = search.folder.write("src/deep.cpp", "needle");
    search.folder.write("src/deep.h", "needle\n");
    search.folder.write(".hidden.cpp", "needle\n");
    search.folder.write(".git/config.cpp", "needle\n");
    search.folder.write("image.png", std::string("\x89PNG needle \xFF\n", 13));
    // The link matches the "*.cpp" filter and leads to a file with a hit, so following it would
    // add a second path to the first search below.
    fs::create_symlink(top, search.folder.path() / "link.cpp");

    // A glob without a slash reaches just the top level of the searched folder, which is why
    // src/deep.cpp is absent.
    EXPECT_EQ(search.text({{"pattern", "needle"}, {"glob", "*.cpp"}, {"output_mode", "files_with_matches"}}), top);
    const std::string every =
        search.text({{"pattern", "needle"}, {"glob", "**/*.cpp"}, {"output_mode", "files_with_matches"}});
    EXPECT_NE(every.find(top), std::string::npos);
    EXPECT_NE(every.find(deep), std::string::npos);
    // The output has no final line feed, so one feed means exactly two paths. Together with the
    // two finds above this rules out the hidden file, the file below .git and the link, without
    // fixing the order of the two.
    EXPECT_EQ(std::count(every.begin(), every.end(), '\n'), 1);
    // The glob is matched against the path relative to the searched folder, and the braces list
    // alternative endings.
    EXPECT_EQ(search.text({{"pattern", "needle"}, {"glob", "src/*.{h,hpp}"}}),
              search.folder / "src/deep.h" + ":1:needle");
    // The empty piece after a final line feed is a line too.
    EXPECT_EQ(search.text({{"pattern", "^$"}, {"path", "src"}, {"glob", "*.h"}}), search.folder / "src/deep.h" + ":2:");
}

TEST(GrepToolTests, PathErrorsComeBeforeExpressionErrors) {
    const Search search;
    search.folder.write("a.txt", "text\n");
    // Both arguments are bad here, and the outcome must be the one for the path.
    EXPECT_EQ(failureOf(search.grep({{"pattern", "("}, {"path", "missing"}})),
              ToolResultFailure(Kind::notFound, "Path not found: " + (search.folder / "missing"), true));
    const auto invalid = failureOf(search.grep({{"pattern", "("}}));
    EXPECT_EQ(invalid.kind(), Kind::validationFailure);
    // Just the prefix is compared, because the rest is the name of the ICU error.
    EXPECT_TRUE(invalid.message().starts_with("Invalid regex: U_REGEX_")) << invalid.message();
    // A missing pattern leaves the tool as an exception, not as a failed outcome, and so does the
    // cancellation below.
    EXPECT_THROW((void)search.grep({{"path", "a.txt"}}), ToolArgumentError);
    search.parts.signal->raise(false);
    EXPECT_THROW((void)search.grep({{"pattern", "t"}}), Platform::Concurrency::CancellationError);
}

// Lines before the first possible match are skipped by a whole-text search; an empty lookahead turns that off
// without changing what matches, so both forms must find the same lines.
TEST(GrepToolTests, SkippingLinesFindsWhatLineByLineSearchFinds) {
    const Search search;
    // These cover the places where a jump over lines could miscount: no text at all, nothing but
    // line feeds, CR LF endings, a last line without a feed, a two-byte letter, and a plain e
    // followed by a combining accent.
    const char* texts[] = {"a\nb\n",
                           "x\ny",
                           "",
                           "\n",
                           "\n\n",
                           "word\r\nwords\n",
                           "abab\nb\nxa",
                           "\xC3\xA9\ne\xCC\x81\n",
                           "tail without feed",
                           "\t\n  \nend"};
    // Several of these can match an empty line, and others can reach across a line feed in the
    // whole text. In "abab\nb\nxa" the pattern b\n?x is found across the last feed, but no single
    // line contains "bx", so such a find must not be reported as a hit.
    const char* patterns[] = {"^$",   "^",    "$",      "a$",   "^b",  "\\s",     "x\\sy",  "\\bword\\b", "\\B",   ".",
                              "[^a]", "\\d+", "\u00E9", "a|^$", "\\R", "(?:ab)+", "d\\r?$", "^\\s*$",     "b\\n?x"};
    for (std::size_t t = 0; t < std::size(texts); ++t) {
        // The one file is overwritten for each text, so the folder always holds the current text
        // alone.
        search.folder.write("case/file.txt", texts[t]);
        for (const char* pattern : patterns) {
            JSONValue::Object arguments{{"path", "case"}, {"-n", true}};
            arguments["pattern"] = pattern;
            const std::string skipping = search.text(arguments);
            // Matched in place rather than in a UTF-16 copy.
            GrepTool::Settings inPlace;
            inPlace.convertedFileBytes = 0;
            EXPECT_EQ(successText(GrepTool(inPlace).execute(arguments, search.parts.context())), skipping)
                << "text " << t << ", pattern " << pattern;
            // For a|^$ the lookahead joins the second alternative only, which still matches the
            // same lines.
            arguments["pattern"] = std::string(pattern) + "(?=)";
            EXPECT_EQ(skipping, search.text(arguments)) << "text " << t << ", pattern " << pattern;
            EXPECT_EQ(successText(GrepTool(inPlace).execute(arguments, search.parts.context())), skipping)
                << "text " << t << ", pattern " << pattern;
        }
    }
}

// A pattern that starts with plain text is looked for by that text first; wrapped in a group it is not.
TEST(GrepToolTests, LookingForTheLeadingTextFindsWhatTheMatcherFinds) {
    const Search search;
    search.folder.write("p/a.txt", "needle 12\nneedle x\n  needle 7 needle 8\nneedles\nneedl\n\nab abbbc ac\nabd\n");
    search.folder.write("p/b.txt", "x-y\nfoo bar\n foo bar\nneedle 3");
    search.folder.write("p/c.txt", "abc\nabcd\nabd\n\xC3\xA9t\xC3\xA9 needle 9\n");
    // A quantifier belongs to the character before it, so the text that must be present can end
    // earlier than the plain letters do. abc?d matches "abd", so looking for "abc" would lose that
    // line, and ab* guarantees no more than "a".
    const char* patterns[] = {"needle \\d+", "needle", "needles?", "ab+c", "abc?d", "^foo bar", "x-y", "ab*",
                              "needle \\d$", "needle (?:x|\\d)", "ne{2}dle", "needle\\b"};
    for (const char* pattern : patterns) {
        for (const char* mode : {"content", "count"}) {
            // Content mode compares line numbers and context windows as well, while count mode
            // compares the number of matching lines in each file.
            JSONValue::Object arguments{{"path", "p"}, {"-C", 1}, {"output_mode", mode}};
            arguments["pattern"] = pattern;
            const std::string filtered = search.text(arguments);
            arguments["pattern"] = "(?:" + std::string(pattern) + ")";
            EXPECT_EQ(filtered, search.text(arguments)) << pattern << " in " << mode;
        }
    }
}

/// The count of matching lines of `text` (split at every line feed), each matched on its own by ICU.
std::size_t plainCount(const std::string& pattern, bool ignoreCase, const std::string& text) {
    // The pattern must compile, as the result is used without a check; the caller tries that
    // first. The matcher refers to the pattern, so it is declared after it and is destroyed before
    // it.
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(pattern), ignoreCase ? UREGEX_CASE_INSENSITIVE : 0, where, status));
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(status));
    std::size_t count = 0;
    // The loop ends at the piece that has no line feed after it, so "a\n" is tried as the two
    // lines "a" and "". That is the same rule the tool follows for a final feed.
    for (std::size_t start = 0;;) {
        const std::size_t feed = text.find('\n', start);
        const icu::UnicodeString line = icu::UnicodeString::fromUTF8(
            std::string_view(text).substr(start, feed == std::string::npos ? feed : feed - start));
        // ICU keeps a reference to the string and does not copy it, so the line must stay alive
        // until find() has run.
        matcher->reset(line);
        // One find per line, so a line with several matches counts once.
        count += matcher->find(status) ? 1 : 0;
        if (feed == std::string::npos) {
            return count;
        }
        start = feed + 1;
    }
}

// Random expressions over random texts rich in characters that fold onto ASCII letters: whatever the search looks
// for first, it counts what a plain line-by-line match counts.
TEST(GrepToolTests, FilteredSearchCountsWhatPlainMatchingCounts) {
    const Search search;
    // Without regard to case, U+212A folds to k, U+017F to s, U+00DF to ss, U+FB06 to st and
    // U+FB02 to fl. A first look for the ASCII bytes of a pattern would pass over lines that hold
    // these, which is the mistake the test is after. The line feed is listed twice to make the
    // lines shorter.
    const char* pieces[] = {"k", "K", "\u212A", "s", "S", "\u017F", "\u00DF", "ss", "\uFB06", "st", "ne", "needle",
                            "NEEDLE", " ", "\n", "\n", "1", "42", "-", "\u00E9", "i", "\u0130", "fl", "\uFB02"};
    const char* tokens[] = {"k",      "s",   "ss",   "st",  "needle", "NeEdLe", "ne", "ed", "fl", "i",     "42",
                            " ",      "-",   ".",    "\\d", "[a-z]",  "[kK]",   "?",  "*",  "+",  "{1,2}", "^",
                            "$",      "(?:", ")",    "|",   "\\s",    "\\w+",   "e",  "l",  "1",  "\u00E9"};
    // The seed is fixed, and picks use the remainder instead of a standard distribution, whose
    // results differ between libraries. A failing round can therefore be repeated anywhere.
    std::mt19937 random(116);
    // Taking the array by reference keeps its length, which std::size needs.
    auto pick = [&](auto& array) { return std::string(array[random() % std::size(array)]); };
    for (int round = 0; round < 150; ++round) {
        std::vector<std::string> texts(3);
        for (std::string& text : texts) {
            // The count runs from 0 to 39, so an empty text is possible.
            for (int n = static_cast<int>(random() % 40); n > 0; --n) {
                text += pick(pieces);
            }
        }
        std::string pattern;
        int open = 0;
        for (int n = 1 + static_cast<int>(random() % 6); n > 0; --n) {
            std::string token = pick(tokens);
            open += token == "(?:" ? 1 : token == ")" ? -1 : 0;
            // A closing bracket with no open group is dropped, and groups still open at the end
            // are closed after the loop. The tokens k, ")", "(?:" and s thus become k(?:s).
            if (open < 0) {
                open = 0;
                continue;
            }
            pattern += token;
        }
        pattern += std::string(static_cast<std::size_t>(open), ')');
        UErrorCode status = U_ZERO_ERROR;
        UParseError where{};
        // Random tokens can still form an invalid pattern, such as one that starts with "*". Those
        // rounds are skipped before any file is written.
        if (std::unique_ptr<icu::RegexPattern>(
                icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), 0, where, status)) == nullptr ||
            U_FAILURE(status)) {
            continue;
        }
        // Clears the files of the previous round; on the first one there is nothing to remove,
        // which is not an error.
        fs::remove_all(search.folder.path() / "r");
        for (std::size_t t = 0; t < texts.size(); ++t) {
            search.folder.write("r/" + std::to_string(t) + ".txt", texts[t]);
        }
        for (const bool ignoreCase : {false, true}) {
            // The walk's order is the folder's, so lines are compared as sets.
            std::set<std::string> expected;
            for (std::size_t t = 0; t < texts.size(); ++t) {
                // Files without a match do not appear in count mode, so a zero is left out of the
                // expected set too.
                if (const std::size_t count = plainCount(pattern, ignoreCase, texts[t])) {
                    expected.insert(
                        fs::weakly_canonical(search.folder.path() / "r" / (std::to_string(t) + ".txt")).string() + ":" +
                        std::to_string(count));
                }
            }
            JSONValue::Object arguments{{"path", "r"}, {"output_mode", "count"}, {"-i", ignoreCase}};
            arguments["pattern"] = pattern;
            GrepTool::Settings inPlace;
            inPlace.convertedFileBytes = 0;
            for (const auto& settings : {GrepTool::Settings{}, inPlace}) {
                const std::string text = successText(GrepTool(settings).execute(arguments, search.parts.context()));
                std::set<std::string> found;
                // Splits the output at line feeds. For the last line find() gives npos, which
                // min() turns into the text's size; start then passes the end and the loop stops.
                // "(no matches)" leaves the set empty, to equal an empty expected set.
                for (std::size_t start = 0; text != "(no matches)" && start <= text.size();) {
                    const std::size_t feed = std::min(text.find('\n', start), text.size());
                    found.insert(text.substr(start, feed - start));
                    start = feed + 1;
                }
                EXPECT_EQ(found, expected)
                    << "pattern " << pattern << (ignoreCase ? " -i" : "");
            }
        }
    }
}

// Files searched on several threads come back in the walk's order: every mode, head limit and context gives what
// one thread gives.
TEST(GrepToolTests, ThePoolKeepsTheWalkOrderAndTheHeadLimit) {
    const Search search;
    std::ptrdiff_t hits = 0;
    for (int file = 0; file < 120; ++file) {
        std::string text;
        for (int line = 0; line < 30; ++line) {
            const bool hit = (line * 7 + file) % 11 == 0;
            hits += hit ? 1 : 0;
            text += hit ? "a hit " + std::to_string(line) + "\n" : "filler\n";
        }
        search.folder.write("many/d" + std::to_string(file % 3) + "/f" + std::to_string(file) + ".txt", text);
    }
    GrepTool::Settings one;
    one.threads = 1;
    GrepTool::Settings four;
    four.threads = 4;
    for (const char* mode : {"content", "count", "files_with_matches"}) {
        // Limits 1 and 7 stop within the first files. 250 cuts the content, which has 328 hits,
        // but not the 120 lines of the other modes, and 100000 cuts nothing.
        for (const int limit : {1, 7, 250, 100000}) {
            for (const int context : {0, 2}) {
                JSONValue::Object arguments{
                    {"path", "many"}, {"pattern", "hit \\d"}, {"output_mode", mode}, {"head_limit", limit}, {"-C", context}};
                const std::string alone = successText(GrepTool(one).execute(arguments, search.parts.context()));
                EXPECT_EQ(successText(GrepTool(four).execute(arguments, search.parts.context())), alone)
                    << mode << ", limit " << limit << ", context " << context;
                // Equal output from both tools could still be equally wrong, so the uncut output
                // without context is also checked against the numbers known from writing the
                // files.
                if (limit == 100000 && context == 0) {
                    std::ptrdiff_t shown = 0;
                    for (std::size_t at = alone.find(":a hit"); at != std::string::npos;
                         at = alone.find(":a hit", at + 1)) {
                        ++shown;
                    }
                    // Content also holds a "--" between the windows of a file; the others one line a file.
                    EXPECT_EQ(std::string(mode) == "content" ? shown : std::count(alone.begin(), alone.end(), '\n') + 1,
                              std::string(mode) == "content" ? hits : 120)
                        << mode;
                }
            }
        }
    }
    search.parts.signal->raise(false);
    EXPECT_THROW((void)GrepTool(four).execute({{"path", "many"}, {"pattern", "hit"}}, search.parts.context()),
                 Platform::Concurrency::CancellationError);
}

// Folders are listed and searched on several threads at once; the files still come back in the order of one
// recursive walk of the folder, with hidden items and linked folders left out, for any thread count and head limit.
TEST(GrepToolTests, TheParallelWalkKeepsTheOrderOfOneWalk) {
    const Search search;
    std::mt19937 random(269);
    std::vector<std::string> folders{"tree"};
    int made = 0;
    // The list grows while it is walked, so it is indexed and not iterated. The loop stops once 60
    // folders exist; those not reached by then stay without files, which gives the walk some empty
    // folders.
    for (std::size_t at = 0; at < folders.size() && folders.size() < 60; ++at) {
        // "tree" has depth 0, and folders at depth 4 get no subfolders.
        const std::size_t depth = static_cast<std::size_t>(std::count(folders[at].begin(), folders[at].end(), '/'));
        for (int n = static_cast<int>(random() % 14); n > 0; --n) {
            // Files and folders draw from one counter, so no name is used twice.
            const std::string name = folders[at] + "/f" + std::to_string(made++) + ".txt";
            // Each file gets a first line of one to three x and a second line "hit", so the two
            // patterns below each match one line per file.
            search.folder.write(name, std::string(1 + random() % 3, 'x') + "\nhit\n");
        }
        for (int n = depth < 4 ? static_cast<int>(random() % 4) : 0; n > 0; --n) {
            folders.push_back(folders[at] + "/d" + std::to_string(made++));
            fs::create_directories(search.folder.path() / folders.back());
        }
    }
    search.folder.write("tree/.hidden/inside.txt", "hit\n");
    search.folder.write("tree/.dot.txt", "hit\n");
    fs::create_directory_symlink(search.folder.path() / "tree/d1", search.folder.path() / "tree/linked");
    fs::create_directories(search.folder.path() / "tree/empty/emptier");

    std::vector<std::string> files;
    // This iterator does not enter linked folders by default, and its order is the one the tool
    // has to reproduce.
    for (auto walk = fs::recursive_directory_iterator(search.folder.path() / "tree"); walk != decltype(walk)();
         ++walk) {
        // A hidden folder must also be kept from being entered; for a hidden file the call changes
        // nothing. The link test below is needed because is_regular_file() looks at the target of
        // a link.
        if (walk->path().filename().string().starts_with('.')) {
            walk.disable_recursion_pending();
        } else if (walk->is_regular_file() && !walk->is_symlink()) {
            files.push_back(walk->path().string());
        }
    }
    // The limits below index into this list, so a tree that came out too small stops the test
    // here.
    ASSERT_GT(files.size(), 100U);
    for (const std::size_t threads : {1, 2, 7, 16}) {
        GrepTool::Settings settings;
        settings.threads = threads;
        for (const std::size_t limit : {std::size_t{1}, std::size_t{9}, files.size()}) {
            std::string expected;
            for (std::size_t i = 0; i < limit; ++i) {
                expected += (i > 0 ? "\n" : "") + files[i];
            }
            JSONValue::Object arguments{{"path", "tree"},
                                        {"pattern", "hit"},
                                        {"output_mode", "files_with_matches"},
                                        {"head_limit", static_cast<std::int64_t>(limit)}};
            EXPECT_EQ(successText(GrepTool(settings).execute(arguments, search.parts.context())), expected)
                << threads << " threads, limit " << limit;
            arguments["output_mode"] = "content";
            arguments["pattern"] = "^x+$";
            arguments["-A"] = 1;
            const std::string content = successText(GrepTool(settings).execute(arguments, search.parts.context()));
            std::string expectedContent;
            for (std::size_t i = 0; i < files.size() && i * 2 < limit; ++i) {
                std::ifstream in(files[i]);
                std::string first;
                std::getline(in, first);
                expectedContent += (i > 0 ? "\n" : "") + files[i] + ":1:" + first;
                if (i * 2 + 1 < limit) {
                    expectedContent += "\n" + files[i] + "-2-hit";
                }
            }
            EXPECT_EQ(content, expectedContent) << threads << " threads, limit " << limit;
        }
    }
}

/// `grep -H -n -P` run on one file, for the cases where both agree. On purpose the tool differs elsewhere: it
/// separates distant hits with "--" also without context, treats the empty piece after a final line feed as a line,
/// and keeps "-" on a hit printed as an earlier hit's trailing context.
std::string systemGrep(const std::vector<std::string>& options, const std::string& pattern, const std::string& path) {
    std::string command = "grep -H -n -P";
    for (const auto& option : options) {
        command += " " + option;
    }
    // The shell reads both values inside single quotes, so neither may contain one.
    command += " -e '" + pattern + "' '" + path + "'";
    // The smart pointer closes the pipe with pclose on every way out.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string output;
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe.get())) {
        output.append(buffer, count);
    }
    // grep ends its output with a line feed and the tool does not. Without a match grep prints
    // nothing while the tool prints "(no matches)", so each case needs at least one hit.
    while (output.ends_with('\n')) {
        output.pop_back();
    }
    return output;
}

TEST(GrepToolTests, AgreesWithSystemGrepOnSingleFiles) {
    const Search search;
    const std::string text = "alpha\nBeta gamma\n\tdelta δέλτα\nepsilon alpha\nzeta\neta 42\ntheta\niota\nkappa 7\n"
                             "lambda\nmu alpha\nnu\nxi\nomicron\npi 314\n";
    const std::string path = search.folder.write("one/greek.txt", text);
    // The same search written twice, as grep options and as tool arguments.
    struct Case {
        std::vector<std::string> grepOptions;
        JSONValue::Object arguments;
    };
    const Case cases[] = {
        {{"-C", "1"}, {{"pattern", "alpha"}, {"-C", 1}}},
        {{"-i", "-A", "1"}, {{"pattern", "beta|OMICRON"}, {"-i", true}, {"-A", 1}}},
        {{"-B", "2"}, {{"pattern", "\\d+"}, {"-B", 2}}},
        {{"-A", "1"}, {{"pattern", "^(zeta|lambda)$"}, {"-A", 1}}},
        {{"-C", "1"}, {{"pattern", "δέλτα$"}, {"-C", 1}}},
        {{"-C", "3"}, {{"pattern", "^k"}, {"-C", 3}}},
        {{"-B", "1", "-A", "2"}, {{"pattern", "(?<=x)i"}, {"-B", 1}, {"-A", 2}}},
    };
    for (const auto& c : cases) {
        auto arguments = c.arguments;
        // The tool is given the folder and grep the file itself, yet both must print the same full
        // path.
        arguments.emplace("path", "one");
        const std::string pattern = *c.arguments.at("pattern").ifString();
        EXPECT_EQ(search.text(arguments), systemGrep(c.grepOptions, pattern, path)) << pattern;
    }
}

} // namespace
} // namespace RuvoHarness
