#include <RuvoFoundationExtensions/PathTilde.hpp>

#include <Platform/Foundation/UserFolders.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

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
    // A home of the test's own: the user's may be the root folder, which abbreviates nothing.
    const char* saved = std::getenv("HOME");
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("HOME", "/home/ada", 1);
    const std::string home = Platform::Foundation::UserFolders::current().home().value_or("/").string();
    const std::string expanded = expandingWithTilde("~/a/b");
    const std::string abbreviated = abbreviatingWithTilde("/home/ada/a/b");
    if (previous) {
        ::setenv("HOME", previous->c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
    EXPECT_EQ(home, "/home/ada");
    EXPECT_EQ(expanded, "/home/ada/a/b");
    EXPECT_EQ(abbreviated, "~/a/b");
}

} // namespace
