/*
 * Pins down which texts become telemetry tokens and model names, and how a tool name is sorted
 * into one of three cases. The first tests run tables of texts through the two make functions,
 * where an empty optional means the text was refused. The tool name tests build their expected
 * values through the token helper, so they rest on the token rules checked first. Equality and
 * hashing are checked alongside, since the case as well as the text counts for tool names.
 */
#include <RuvoDomain/Telemetry/TelemetryModelName.hpp>
#include <RuvoDomain/Telemetry/TelemetryToken.hpp>
#include <RuvoDomain/Telemetry/TelemetryToolName.hpp>

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

using namespace RuvoDomain;

namespace {

TEST(TelemetryToken, AcceptsOnlyShortTokenTextUnchanged) {
    struct Case {
        std::string text;
        bool accepted;
    };
    // The length limit lies between 64 and 65 characters. The last text is built with an explicit
    // length of 3, because a plain literal would end at the NUL and test "a" instead.
    const Case cases[] = {
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
        {"", false},
        {"-a", true},
        {".hidden_Name-1.2", true},
        {"MiXeD09", true},
        {"a b", false},
        {"a/b", false},
        {"a:b", false},
        {"caf\xC3\xA9", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        const auto token = TelemetryToken::make(c.text);
        EXPECT_EQ(token.has_value(), c.accepted) << c.text;
        // An accepted text must come back byte for byte: "MiXeD09" keeps its case and "-a" its
        // leading dash.
        if (token) {
            EXPECT_EQ(token->rawValue(), c.text);
            EXPECT_EQ(token->description(), c.text);
        }
    }
}

TEST(TelemetryToken, EqualityAndHashFollowTheText) {
    const auto a = TelemetryToken::make("scan_junk");
    const auto b = TelemetryToken::make("scan_junk");
    const auto upper = TelemetryToken::make("Scan_junk");
    EXPECT_EQ(*a, *b);
    // The token's hash is the hash of its bare string, with no extra seed mixed in.
    EXPECT_EQ(std::hash<TelemetryToken>{}(*a), std::hash<std::string>{}("scan_junk"));
    EXPECT_NE(*a, *upper);
}

TEST(TelemetryModelName, AcceptsOneOrTwoWellFormedParts) {
    const std::string vendor = "anthropic/";
    struct Case {
        std::string text;
        bool accepted;
    };
    // At most one slash is accepted, and a part must start with a letter or digit, so "-a" fails
    // here although TelemetryToken takes it. The limit of 64 counts the whole text: the prefix has
    // 10 characters, so 54 more pass and 55 more fail.
    const Case cases[] = {
        {"claude-sonnet-5-5", true},
        {"anthropic/claude-sonnet-5-5", true},
        {"gpt-4.1", true},
        {"9b/v1.0_x", true},
        {"a/b/c", false},
        {"/a", false},
        {"a/", false},
        {"a//b", false},
        {"-a", false},
        {".a", false},
        {"a/-b", false},
        {"a/_b", false},
        {"", false},
        {"a b", false},
        {std::string(64, 'm'), true},
        {std::string(65, 'm'), false},
        {vendor + std::string(64 - vendor.size(), 'm'), true},
        {vendor + std::string(65 - vendor.size(), 'm'), false},
    };
    for (const auto& c : cases) {
        const auto name = TelemetryModelName::make(c.text);
        EXPECT_EQ(name.has_value(), c.accepted) << c.text;
        if (name) {
            EXPECT_EQ(name->rawValue(), c.text);
            EXPECT_EQ(name->description(), c.text);
            EXPECT_EQ(std::hash<TelemetryModelName>{}(*name), std::hash<std::string>{}(c.text));
        }
    }
}

// Precondition: the text must be one that make accepts, since the optional is dereferenced without
// a check.
TelemetryToken token(const char* text) {
    return *TelemetryToken::make(text);
}

TEST(TelemetryToolName, ClassifiesPrefixFirstThenOwnToolsThenOther) {
    const std::string prefix = "mcp_sparrowick_";
    // Some entries also start with the prefix, which shows that the prefix is tested before
    // membership. "bad name" is a member and still ends as other, because its space keeps it from
    // becoming a token.
    const std::unordered_set<std::string> ownTools = {"read_file", "web_search", "mcp_sparrowick_scan_junk",
                                                      "mcp_sparrowick_", "bad name"};
    struct Case {
        std::string name;
        std::string prefix;
        TelemetryToolName expected;
    };
    // With the 15-character prefix removed, "mcp_sparrowick_scan_junk" leaves "scan_junk". The
    // prefix needs no word boundary, so "mcp_sparrow" leaves "ick_". An empty prefix matches
    // nothing, and the full name goes to the own-tools test.
    const Case cases[] = {
        {"mcp_sparrowick_scan_junk", prefix, TelemetryToolName::sparrowick(token("scan_junk"))},
        {"read_file", prefix, TelemetryToolName::own(token("read_file"))},
        {"web_search", prefix, TelemetryToolName::own(token("web_search"))},
        // Nothing left after the prefix: falls through to the own-tools test.
        {"mcp_sparrowick_", prefix, TelemetryToolName::own(token("mcp_sparrowick_"))},
        {"mcp_sparrowick_", "mcp_sparrow", TelemetryToolName::sparrowick(token("ick_"))},
        {"mcp_sparrowick_a b", prefix, TelemetryToolName::other()},
        {"mcp_sparrowick_" + std::string(65, 'x'), prefix, TelemetryToolName::other()},
        {"unknown_tool", prefix, TelemetryToolName::other()},
        {"bad name", prefix, TelemetryToolName::other()},
        {"READ_FILE", prefix, TelemetryToolName::other()},
        {"mcp_sparrowick_scan_junk", "", TelemetryToolName::own(token("mcp_sparrowick_scan_junk"))},
        {"scan_junk", "", TelemetryToolName::other()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TelemetryToolName(c.name, c.prefix, ownTools), c.expected) << c.name << " / " << c.prefix;
    }
    // Without own tools, a name equal to the bare prefix has no case left but other.
    EXPECT_EQ(TelemetryToolName("mcp_sparrowick_", prefix, {}), TelemetryToolName::other());
}

TEST(TelemetryToolName, EqualityAndHashTellCasesApart) {
    const auto asHost = TelemetryToolName::sparrowick(token("scan_junk"));
    const auto asOwn = TelemetryToolName::own(token("scan_junk"));
    const std::hash<TelemetryToolName> hash;
    EXPECT_NE(asHost, asOwn);
    // Both values carry the text "scan_junk", so the hash has to take in the case too.
    EXPECT_NE(hash(asHost), hash(asOwn));
    EXPECT_EQ(hash(asHost), hash(TelemetryToolName::sparrowick(token("scan_junk"))));
    EXPECT_NE(TelemetryToolName::other(), asOwn);
    EXPECT_EQ(TelemetryToolName::other(), TelemetryToolName::other());
    EXPECT_EQ(asHost.token()->rawValue(), "scan_junk");
    EXPECT_FALSE(TelemetryToolName::other().token().has_value());
}

} // namespace
