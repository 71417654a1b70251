#include <RuvoFoundationExtensions/PathTilde.hpp>

#include <Platform/Foundation/UserFolders.hpp>

#include <gtest/gtest.h>

using RuvoFoundationExtensions::abbreviatingWithTilde;
using RuvoFoundationExtensions::expandingWithTilde;

namespace {

TEST(PathTilde, AbbreviatesOnlyWholeLeadingHomeComponents) {
    struct Case {
        const char* path;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/ada", "/home/ada", "~"},
        {"/home/ada/", "/home/ada", "~/"},
        {"/home/ada/Documents/a b", "/home/ada", "~/Documents/a b"},
        {"/home/ada/Documents", "/home/ada/", "~/Documents"},
        {"/home/adam/Documents", "/home/ada", "/home/adam/Documents"},
        {"/tmp/home/ada", "/home/ada", "/tmp/home/ada"},
        {"relative/path", "/home/ada", "relative/path"},
        {"/etc", "/", "/etc"},
        {"", "/home/ada", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(abbreviatingWithTilde(c.path, c.home), c.expected);
    }
}

TEST(PathTilde, ExpandsALeadingTildeForTheUserOrANamedUser) {
    struct Case {
        const char* path;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"~", "/home/ada", "/home/ada"},
        {"~/", "/home/ada", "/home/ada/"},
        {"~/Documents/x", "/home/ada/", "/home/ada/Documents/x"},
        {"~/x", "/", "/x"},
        {"~root/notes", "/home/ada", "/root/notes"},
        {"~root", "/home/ada", "/root"},
        {"~no-such-user-here/x", "/home/ada", "~no-such-user-here/x"},
        // No home folder: only a named user's tilde expands.
        {"~/x", "", "~/x"},
        {"~", "", "~"},
        {"~root/notes", "", "/root/notes"},
        {"/a/~/b", "/home/ada", "/a/~/b"},
        {"", "/home/ada", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(expandingWithTilde(c.path, c.home), c.expected);
    }
}

TEST(PathTilde, DefaultHomeRoundTrips) {
    const std::string home = Platform::Foundation::UserFolders::current().home().value_or("/").string();
    if (home == "/") {
        GTEST_SKIP() << "the home folder is the root folder";
    }
    EXPECT_EQ(expandingWithTilde("~/a/b"), home + "/a/b");
    EXPECT_EQ(abbreviatingWithTilde(home + "/a/b"), "~/a/b");
}

} // namespace
