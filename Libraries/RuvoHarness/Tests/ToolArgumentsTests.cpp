/*
 * Checks how tool arguments are read out of a JSON object and how path strings become file URLs.
 * The require readers throw a ToolArgumentError whose text names the key, while the optional
 * readers for numbers, flags and strings give nullopt for a missing, null or mistyped value. The
 * optional date reader sits between them: missing or null gives nullopt, but a malformed value
 * throws. Failure cases sit in tables and pass through one helper that turns the throw into text,
 * so the wording is compared exactly.
 */
#include <RuvoHarness/Tools/ToolArguments.hpp>
#include <RuvoHarness/Tools/ToolPathHelper.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace RuvoHarness {
namespace {

using Platform::Foundation::Date;
using Platform::Foundation::URL;

// Catches ToolArgumentError alone, so an exception of another type escapes and fails the test. A
// read that succeeds gives "no failure", which matches none of the expected texts.
std::string failureText(const std::function<void()>& read) {
    try {
        read();
    } catch (const ToolArgumentError& error) {
        return error.description();
    }
    return "no failure";
}

TEST(ToolArgumentsTests, RequireAccessorsNameTheKeyAndTheWantedKind) {
    const JSONValue::Object arguments{
        {"command", 5}, {"flag", 1}, {"count", 5.0}, {"half", 2.5}, {"huge", 1e300}, {"text", "5"}, {"none", nullptr},
    };
    struct Case {
        std::function<void()> read;
        const char* expected;
    };
    // A key that holds null counts as a wrong type, and only an absent key is reported as missing.
    // The number 1 does not pass as a Bool, nor the string "5" as a number.
    const Case cases[] = {
        {[&] { (void)requireString(arguments, "query"); }, "Missing required field: query"},
        {[&] { (void)requireString(arguments, "command"); }, "Field 'command' has wrong type: expected String"},
        {[&] { (void)requireString(arguments, "none"); }, "Field 'none' has wrong type: expected String"},
        {[&] { (void)requireInt(arguments, "half"); }, "Field 'half' has wrong type: expected Int"},
        {[&] { (void)requireInt(arguments, "huge"); }, "Field 'huge' has wrong type: expected Int"},
        {[&] { (void)requireInt(arguments, "text"); }, "Field 'text' has wrong type: expected Int"},
        {[&] { (void)requireInt(arguments, "none"); }, "Field 'none' has wrong type: expected Int"},
        {[&] { (void)requireBool(arguments, "flag"); }, "Field 'flag' has wrong type: expected Bool"},
        {[&] { (void)requireBool(arguments, "missing"); }, "Missing required field: missing"},
        {[&] { (void)requireDouble(arguments, "text"); }, "Field 'text' has wrong type: expected Double"},
        {[&] { (void)requireDouble(arguments, "none"); }, "Field 'none' has wrong type: expected Double"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureText(c.read), c.expected);
    }
}

TEST(ToolArgumentsTests, NumbersBridgeBetweenIntegersAndWholeDoubles) {
    const JSONValue::Object arguments{
        {"five", 5.0},
        {"negativeZero", -0.0},
        {"three", 3},
        {"half", 2.5},
        {"huge", 1e300},
        {"limit", -9223372036854775808.0},
        {"over", 9223372036854775808.0},
        {"flag", true},
        {"text", "a"},
        {"none", nullptr},
    };
    EXPECT_EQ(requireInt(arguments, "five"), 5);
    EXPECT_EQ(requireInt(arguments, "negativeZero"), 0);
    // -2^63 is exact as a double and is the smallest int64, so the lower bound is inclusive.
    EXPECT_EQ(requireInt(arguments, "limit"), std::numeric_limits<std::int64_t>::min());
    // 2^63 is also exact as a double but is one above the largest int64. That maximum rounds up to
    // 2^63 when converted to double, so a "not greater than max" comparison would wrongly let this
    // value in.
    EXPECT_EQ(optionalInt(arguments, "over"), std::nullopt);
    EXPECT_EQ(optionalInt(arguments, "huge"), std::nullopt);
    EXPECT_EQ(optionalInt(arguments, "half"), std::nullopt);
    EXPECT_EQ(optionalInt(arguments, "three"), 3);
    EXPECT_EQ(requireDouble(arguments, "three"), 3.0);
    EXPECT_EQ(optionalDouble(arguments, "half"), 2.5);
    EXPECT_EQ(optionalDouble(arguments, "text"), std::nullopt);
    EXPECT_EQ(requireBool(arguments, "flag"), true);
    EXPECT_EQ(optionalBool(arguments, "three"), std::nullopt);
    EXPECT_EQ(optionalString(arguments, "text"), "a");
    EXPECT_EQ(optionalString(arguments, "three"), std::nullopt);
    EXPECT_EQ(optionalString(arguments, "none"), std::nullopt);
    EXPECT_EQ(optionalString(arguments, "missing"), std::nullopt);
}

TEST(ToolArgumentsTests, OptionalDateReadsDaysAndInstantsAndRefusesTheRest) {
    const Date firstOfMay = *Date::fromISO8601("2024-05-01T00:00:00Z");
    const JSONValue::Object present{
        {"day", " 2024-05-01 \n"},
        {"instant", "2024-05-01T09:30:00Z"},
        {"offset", "2024-05-01T11:30:00+02:00"},
        {"none", nullptr},
    };
    EXPECT_EQ(optionalDate(present, "day"), firstOfMay);
    // 9.5 * 3600 is 34200 seconds, which is 09:30 UTC. The offset form below, 11:30 at +02:00, is
    // the same instant.
    EXPECT_EQ(optionalDate(present, "instant"), firstOfMay.addingTimeInterval(9.5 * 3600));
    EXPECT_EQ(optionalDate(present, "offset"), firstOfMay.addingTimeInterval(9.5 * 3600));
    EXPECT_EQ(optionalDate(present, "none"), std::nullopt);
    EXPECT_EQ(optionalDate(present, "missing"), std::nullopt);

    // Blank strings are refused and not treated as absent. February 30 has the right shape but is
    // no calendar day, and the number 20240501 fails just as its string form does.
    const JSONValue refused[] = {"2024-02-30",
                                 "2024-5-1",
                                 "",
                                 "  ",
                                 "2024-05-01x",
                                 "20240501",
                                 20240501,
                                 true,
                                 JSONValue::Array{"2024-05-01"},
                                 JSONValue::Object{}};
    for (const auto& value : refused) {
        EXPECT_EQ(failureText([&] {
                      (void)optionalDate({{"since", value}}, "since");
                  }),
                  "Field 'since' has wrong type: expected ISO-8601 date");
    }
    // 86399 seconds is 23:59:59 on the same day, so the formatter must cut the time off and not
    // round to the next day.
    EXPECT_EQ(iso8601Day(firstOfMay.addingTimeInterval(86399)), "2024-05-01");
    EXPECT_EQ(parseISO8601Day("2024-02-29"), *Date::fromISO8601("2024-02-29T00:00:00Z"));
    EXPECT_EQ(parseISO8601Day("2023-02-29"), std::nullopt);
}

TEST(ToolPathHelperTests, ResolvesAgainstTheWorkingFolderAndStandardises) {
    const std::filesystem::path home = "/home/ada";
    const URL cwd = URL::fileURL(home, true);
    EXPECT_EQ(ToolPathHelper::resolve("~/notes", cwd, home), ToolPathHelper::resolve("notes", cwd, home));
    // Surplus ".." steps stop at the root: "../../../etc" climbs three levels from a folder two
    // deep and still gives /etc. A web address is taken as a relative path, its double slash
    // collapsing to one, and a "~name" without a matching user stays an ordinary file name.
    const std::pair<const char*, const char*> cases[] = {
        {"notes", "/home/ada/notes"},
        {"~", "/home/ada"},
        {"a/../b", "/home/ada/b"},
        {"/tmp/./x", "/tmp/x"},
        {"../..", "/"},
        {"../../../etc", "/etc"},
        {"./a//b/.", "/home/ada/a/b"},
        {"https://example.com/x", "/home/ada/https:/example.com/x"},
        {"~nosuchuser12345/x", "/home/ada/~nosuchuser12345/x"},
        {"a b/ü.txt", "/home/ada/a b/ü.txt"},
    };
    for (const auto& [path, expected] : cases) {
        const URL resolved = ToolPathHelper::resolve(path, cwd, home);
        EXPECT_TRUE(resolved.isFileURL()) << path;
        EXPECT_EQ(resolved.path(), expected) << path;
    }
    EXPECT_EQ(ToolPathHelper::resolve("/tmp/./x", cwd, home), URL::fileURL("/tmp/x"));
    EXPECT_EQ(ToolPathHelper::resolved(URL::fileURL("/x/../y"), cwd).path(), "/y");
}

} // namespace
} // namespace RuvoHarness
