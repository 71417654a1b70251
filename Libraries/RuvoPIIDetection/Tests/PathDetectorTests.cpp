#include "DetectorTestSupport.hpp"

#include <RuvoPIIDetection/Detectors/HomeDirectoryDetector.hpp>
#include <RuvoPIIDetection/Detectors/PathDetector.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace RuvoPIIDetection;
using Testing::Hit;
using Testing::hitOn;
using Testing::hitsOf;

struct Case {
    std::string text;
    std::vector<std::string> paths;
};

TEST(PathDetector, TrimsWidensAndStops) {
    const PathDetector detector;
    const Case cases[] = {
        {"", {}},
        {"Open /Users/jane/notes, then", {"/Users/jane/notes"}},
        {"Saved to /tmp/out.", {"/tmp/out"}},
        {"(see /tmp/a)", {"/tmp/a"}},
        {"\"/tmp/a.\u201D\u00BB!", {"/tmp/a"}},
        {"File /Users/jane/a.pdf and more words/x", {"/Users/jane/a.pdf"}},
        {"/Users/jane/My Documents/report final.pdf is ready", {"/Users/jane/My Documents/report final.pdf"}},
        // Three plain words may be crossed, a fourth may not; a slash renews the budget.
        {"/data/x one two three dir/y rest", {"/data/x one two three dir/y"}},
        {"/data/x one two three four dir/y", {"/data/x"}},
        {"/data/x a/b c d e f/g h", {"/data/x a/b c d e f/g"}},
        // A word that trims to nothing still counts against the budget.
        {"/data/x ) a b dir/y", {"/data/x ) a b dir/y"}},
        {"/data/x ) a b c dir/y", {"/data/x"}},
        // A trimmed end is never widened: the punctuation stands where a space would be.
        {"/data/x, more/y", {"/data/x"}},
        {"/data/x\tmore/y", {"/data/x"}},
        {"/data/x\nmore/y", {"/data/x"}},
        {"/data/x  more/y", {"/data/x"}},
        {"/data/x ", {"/data/x"}},
        {"/data/x more/y.", {"/data/x more/y"}},
        {"/Users/jane ~/Downloads", {"/Users/jane", "~/Downloads"}},
        {"/a /b/c", {"/a", "/b/c"}},
        {"see https://example.com/a/b and ftp://x/y", {}},
        {"~/ and / alone, a/b, x~/y", {}},
        {"~/Documents/report.PDF later/z", {"~/Documents/report.PDF"}},
        // The extension test takes the last dot, which must not begin the range.
        {"/x/.pdf more/y", {"/x/.pdf"}},
        {"/data/x .pdf more/y", {"/data/x .pdf more/y"}},
        {"/a.b/c more/d", {"/a.b/c more/d"}},
        {"/Users/janet/notes", {"/Users/janet/notes"}},
        // The widening space must be a character of its own.
        {"/data/x \u0301more/y", {"/data/x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Hit> expected;
        std::size_t from = 0;
        for (const auto& path : c.paths) {
            expected.push_back(hitOn(c.text, path, from));
            from = expected.back().end;
        }
        EXPECT_EQ(hitsOf(detector, c.text), expected);
    }
}

TEST(HomeDirectoryDetector, FindsEveryOccurrenceByCanonicalEquivalence) {
    struct HomeCase {
        std::string home;
        std::string text;
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
    };
    const HomeCase cases[] = {
        {"/Users/jane", "", {}},
        {"", "/Users/jane", {}},
        {"/Users/jane", "/Users/janet/notes", {{0, 11}}},
        {"/Users/jane", "cd /Users/jane; ls /Users/jane/x", {{3, 14}, {19, 30}}},
        {"/Users/jane", "/users/jane", {}},
        {"/Users/jane", "x/Users/jane/Users/jane", {{1, 12}, {12, 23}}},
        // NFC home, NFD text and the reverse: the range is the text's own spelling.
        {"/home/jos\u00E9", "at /home/jose\u0301/x", {{3, 15}}},
        {"/home/jose\u0301", "at /home/jos\u00E9/x", {{3, 14}}},
        {"/home/jose\u0301", "/home/jose\u0301", {{0, 12}}},
        // An occurrence that ends inside a character is none.
        {"/home/jane", "/home/jane\u0301/x /home/jane", {{15, 25}}},
        {"/home/jos\u00E9", "/home/jose\u0301\u0323", {}},
        {"/home/jane", "\u0301/home/jane", {{2, 12}}},
        {"/home/\u0436", "\u0416/home/\u0436", {{2, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home + " in " + c.text);
        const HomeDirectoryDetector detector(c.home);
        std::vector<Hit> expected;
        for (const auto& [start, end] : c.ranges) {
            expected.push_back({start, end, c.home});
        }
        EXPECT_EQ(hitsOf(detector, c.text), expected);
    }
}

TEST(HomeDirectoryDetector, DefaultsToTheUsersHomeFolder) {
    const HomeDirectoryDetector detector;
    EXPECT_FALSE(detector.homeDirectory().empty());
    const std::string text = "open " + detector.homeDirectory() + "/x";
    ASSERT_EQ(detector.detect(text).size(), 1u);
    EXPECT_EQ(detector.detect(text)[0].range.lowerBound, 5u);
}

} // namespace
