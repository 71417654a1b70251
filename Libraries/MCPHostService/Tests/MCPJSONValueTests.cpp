/*
 * Checks equality and hashing of MCPJSONValue and the way MCPJSONObject merges equivalent keys. A
 * table of pairs is compared in both directions, and pairs that are equal must also hash alike.
 * The other tests cover the hashes of empty values and objects built from keys that differ only in
 * Unicode composition, both small and large.
 */
#include <MCPHostService/MCPJSONValue.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

using namespace MCPHostService;

namespace {

// Both constants show the same word, but here the accent is part of one code point and below it is
// a letter plus U+0301. In UTF-8 they take 5 and 6 bytes, so a byte comparison tells them apart.
const std::string composed = "caf\u00e9";
const std::string decomposed = "cafe\u0301";

MCPJSONValue object(std::initializer_list<MCPJSONObject::Member> members) {
    return MCPJSONValue(MCPJSONObject(members));
}
MCPJSONValue array(std::vector<MCPJSONValue> elements) {
    return MCPJSONValue(std::move(elements));
}

TEST(MCPJSONValueTests, EqualityFollowsTheCaseAndUnicodeTextAndHashesAgree) {
    struct Case {
        const char* name;
        MCPJSONValue a;
        MCPJSONValue b;
        bool equal;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"null", nullptr, MCPJSONValue(), true},
        {"null is not false", nullptr, false, false},
        {"bool is not integer", true, 1, false},
        {"integer 1 is not number 1.0", 1, 1.0, false},
        {"equal integers", std::int64_t{-9223372036854775807 - 1}, std::int64_t{-9223372036854775807 - 1}, true},
        {"NaN is unequal to itself", nan, nan, false},
        {"zero and negative zero", 0.0, -0.0, true},
        {"string is not integer", "1", 1, false},
        {"precomposed and decomposed strings", composed, decomposed, true},
        {"different letters", "cafe", composed, false},
        {"precomposed and decomposed keys", object({{composed, 1}}), object({{decomposed, 1}}), true},
        {"member order", object({{"a", 1}, {"b", array({true})}}), object({{"b", array({true})}, {"a", 1}}), true},
        {"extra member", object({{"a", 1}}), object({{"a", 1}, {"b", 2}}), false},
        {"same key, other value", object({{"a", 1}}), object({{"a", 1.0}}), false},
        {"element order", array({1, 2}), array({2, 1}), false},
        {"array length", array({1}), array({1, 1}), false},
        {"nested", array({object({{"x", composed}, {"y", -0.0}})}), array({object({{"y", 0.0}, {"x", decomposed}})}),
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        EXPECT_EQ(c.b == c.a, c.equal) << c.name;
        // Unequal values may collide, so nothing is asked of their hashes. 0.0 and -0.0 are equal,
        // so a hash of their raw bits would fail here.
        if (c.equal) {
            EXPECT_EQ(c.a.hash(), c.b.hash()) << c.name;
        }
    }
}

TEST(MCPJSONValueTests, EmptyValuesOfEachCaseHashApart) {
    // The set drops repeats, so seven distinct hashes are needed; a hash that ignored the case
    // could let false, 0 and 0.0 collapse into one entry.
    const std::vector<MCPJSONValue> empties = {nullptr, false, 0, 0.0, "", array({}), object({})};
    std::set<std::size_t> hashes;
    for (const MCPJSONValue& value : empties) {
        hashes.insert(value.hash());
    }
    EXPECT_EQ(hashes.size(), empties.size());
    EXPECT_EQ(MCPJSONValue().hash(), 0u);
}

TEST(MCPJSONValueTests, EquivalentKeysKeepOneMemberUnderTheFirstKeyWithTheLaterValue) {
    // The third member matches the first, so its 3 replaces the 1 in place: composed with 3
    // remains, then b with 2.
    const MCPJSONObject small({{composed, 1}, {"b", 2}, {decomposed, 3}});
    ASSERT_EQ(small.size(), 2u);
    EXPECT_EQ(small.members()[0].first, composed);
    EXPECT_EQ(small.members()[0].second, MCPJSONValue(3));
    EXPECT_EQ(small.members()[1].first, "b");
    EXPECT_EQ(*small.find(decomposed), MCPJSONValue(3));

    // Past the size where lookups go through the index.
    std::vector<MCPJSONObject::Member> members;
    for (int i = 0; i < 40; ++i) {
        members.emplace_back("k" + std::to_string(i), i);
    }
    members.emplace_back(decomposed, "first");
    members.emplace_back(composed, "second");
    const MCPJSONObject large(members);
    ASSERT_EQ(large.size(), 41u);
    // k0 to k39 fill positions 0 to 39, so the merged key sits at 40.
    EXPECT_EQ(large.members()[40].first, decomposed);
    EXPECT_EQ(*large.find(composed), MCPJSONValue("second"));
    EXPECT_EQ(*large.find("k39"), MCPJSONValue(39));
    EXPECT_EQ(large.find("k40"), nullptr);

    // Reversal puts "second" at 0 and "first" at 1; left in, "first" would come later and win.
    std::vector<MCPJSONObject::Member> reversed(members.rbegin(), members.rend());
    reversed.erase(reversed.begin() + 1); // keeps "second" as the only value of the key
    EXPECT_EQ(MCPJSONObject(reversed), large);
    EXPECT_EQ(MCPJSONObject(reversed).hash(), large.hash());
}

} // namespace
