#include <RuvoFoundationExtensions/Version.hpp>

#include <gtest/gtest.h>

using RuvoFoundationExtensions::InvalidVersion;
using RuvoFoundationExtensions::Version;

namespace {

Version pre(std::vector<std::string> identifiers) {
    return Version(1, 0, 0, std::move(identifiers));
}

TEST(Version, PrecedenceChainIsStrictlyIncreasing) {
    const std::vector<Version> chain{
        pre({"alpha"}),      pre({"alpha", "1"}), pre({"alpha", "beta"}), pre({"beta"}),    pre({"beta", "2"}),
        pre({"beta", "11"}), pre({"rc", "1"}),    Version(1, 0, 0),       Version(1, 0, 1), Version(1, 9, 0),
        Version(1, 10, 0),   Version(1, 99, 99),  Version(2, 0, 0),
    };
    for (std::size_t i = 0; i < chain.size(); ++i) {
        for (std::size_t j = 0; j < chain.size(); ++j) {
            SCOPED_TRACE(chain[i].description() + " vs " + chain[j].description());
            EXPECT_EQ(chain[i] < chain[j], i < j);
            EXPECT_EQ(chain[i] <= chain[j], i <= j);
            EXPECT_EQ(chain[i] > chain[j], i > j);
            EXPECT_EQ(chain[i] >= chain[j], i >= j);
            EXPECT_EQ(chain[i] == chain[j], i == j);
        }
    }
}

TEST(Version, EquivalentVersionsAreEqual) {
    struct Case {
        Version a;
        Version b;
    };
    const Case cases[] = {
        {Version(1, 0, 0, {}, {"abc"}), Version(1, 0, 0, {}, {"def"})},
        {Version(1, 0, 0), Version(1, 0, 0, {}, {"abc"})},
        {pre({"01"}), pre({"1"})},
        {pre({"01", "x"}), pre({"1", "x"})},
        {pre({"000"}), pre({"0"})},
        {pre({"rc", "1"}), Version(1, 0, 0, {"rc", "1"}, {"build", "7"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.description() + " vs " + c.b.description());
        EXPECT_TRUE(c.a == c.b);
        EXPECT_FALSE(c.a < c.b);
        EXPECT_FALSE(c.b < c.a);
        EXPECT_TRUE(c.a <= c.b && c.a >= c.b);
    }
}

TEST(Version, PreReleaseIdentifierRules) {
    // Only all-digit identifiers are numeric; they sort before alphanumeric ones and by value among themselves.
    EXPECT_LT(pre({"0"}), pre({"-1"}));
    EXPECT_LT(pre({"9"}), pre({"-1"}));
    EXPECT_LT(pre({"9"}), pre({"10"}));
    EXPECT_LT(pre({"999"}), pre({"a"}));
    EXPECT_LT(pre({"-"}), pre({"1a"}));
    // Numbers beyond the 64-bit range still compare by value.
    EXPECT_LT(pre({"5"}), pre({"99999999999999999999"}));
    EXPECT_LT(pre({"99999999999999999999"}), pre({"100000000000000000000"}));
    EXPECT_LT(pre({"99999999999999999999"}), pre({"99999999999999999999a"}));
    // The empty identifier is text and sorts before any other text.
    EXPECT_LT(pre({""}), pre({"a"}));
    EXPECT_LT(pre({"1"}), pre({""}));
    EXPECT_LT(pre({"Beta"}), pre({"alpha"}));
}

TEST(Version, EqualNumbersInDifferentTextLetTheNextIdentifierDecide) {
    // A strict weak order: 1.0.0-1.1 < 1.0.0-1.2, so neither may be equivalent to 1.0.0-01.2.
    const Version low = pre({"1", "1"});
    const Version high = pre({"1", "2"});
    const Version paddedHigh = pre({"01", "2"});
    EXPECT_LT(low, paddedHigh);
    EXPECT_EQ(high, paddedHigh);
    EXPECT_LT(pre({"01", "1"}), high);
    EXPECT_LT(pre({"1"}), pre({"01", "a"}));
}

TEST(Version, DescriptionJoinsTheParts) {
    EXPECT_EQ(Version(3, 0, 0).description(), "3.0.0");
    EXPECT_EQ(Version(1, 2, 3, {"beta", "2"}, {"exp", "sha"}).description(), "1.2.3-beta.2+exp.sha");
    EXPECT_EQ(Version(1, 2, 3, {}, {"exp"}).description(), "1.2.3+exp");
    EXPECT_EQ(Version(0, 0, 0, {""}).description(), "0.0.0-");
    const Version version(4, 5, 6, {"rc"}, {"b"});
    EXPECT_EQ(version.major(), 4);
    EXPECT_EQ(version.minor(), 5);
    EXPECT_EQ(version.patch(), 6);
    EXPECT_EQ(version.prereleaseIdentifiers(), std::vector<std::string>{"rc"});
    EXPECT_EQ(version.buildMetadataIdentifiers(), std::vector<std::string>{"b"});
}

TEST(Version, RejectsNegativeNumbersAndMalformedIdentifiers) {
    EXPECT_THROW(Version(-1, 0, 0), InvalidVersion);
    EXPECT_THROW(Version(0, -1, 0), InvalidVersion);
    EXPECT_THROW(Version(0, 0, -1), InvalidVersion);
    for (const char* identifier : {"a.b", "a+b", "a b", "\r\n", "\u00E9", "_"}) {
        SCOPED_TRACE(identifier);
        EXPECT_THROW(Version(1, 0, 0, {identifier}), InvalidVersion);
        EXPECT_THROW(Version(1, 0, 0, {}, {identifier}), InvalidVersion);
    }
    EXPECT_NO_THROW(Version(0, 0, 0, {"a-Z-09", ""}, {"-"}));
}

} // namespace
