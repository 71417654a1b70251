/*
 * Checks that readBack gives the same tree, or the same kind of error, as writing a value to text
 * and reading that text again. The text route serves as the reference, and both results are
 * reduced to strings so that trees and failures can be compared alike. Fixed edge cases come
 * first, then a large object with sorted keys, then random trees from a fixed seed.
 */
#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/EncodingError.hpp>
#include <Platform/Foundation/JSONReadBack.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

using namespace Platform::Foundation;

namespace {

/// Every byte of `text`, whatever it holds.
std::string bytes(const std::string& text) {
    std::string shown = "\"";
    for (const char byte : text) {
        // Going through unsigned char makes the byte 0xff show as 255 even where char is signed.
        // Printing numbers keeps NUL and invalid UTF-8 visible in failure messages.
        shown += std::to_string(static_cast<unsigned char>(byte)) + " ";
    }
    return shown + "\"";
}

/// The tree as text that tells integers from doubles and shows every byte of its strings, members in their order.
std::string typed(const JSONValue& value) {
    switch (value.kind()) {
    case JSONValue::Kind::integer:
        // The prefix is needed because the writer gives the integer 2 and the double 2.0 the same
        // text; here they become i2 and d2.
        return std::string("i") + JSONWriter::write(value);
    case JSONValue::Kind::number:
        return std::string("d") + JSONWriter::write(value);
    case JSONValue::Kind::string:
        return bytes(*value.stringValue());
    case JSONValue::Kind::array: {
        std::string text = "[";
        for (const auto& element : *value.arrayValue()) {
            text += typed(element) + ",";
        }
        return text + "]";
    }
    case JSONValue::Kind::object: {
        std::string text = "{";
        // Members are not sorted here, so a difference in member order shows up as a difference in
        // the string.
        for (const auto& [key, member] : *value.objectValue()) {
            text += bytes(key) + ":" + typed(member) + ",";
        }
        return text + "}";
    }
    // Reached by the kinds without a case above, such as null and booleans, whose written text is
    // already unambiguous.
    default:
        return JSONWriter::write(value);
    }
}

/// The tree through the text, or the kind of error on the way: what `readBack` must match.
std::string throughText(const JSONValue& value, const JSONEncodingOptions& options) {
    // Either half can throw: the writer an EncodingError, the reader a DecodingError. Only the
    // kind of error is kept, so the messages need not agree. Other exceptions escape and fail the
    // test.
    try {
        return typed(JSONReader::read(JSONWriter::write(value, options)));
    } catch (const EncodingError&) {
        return "encoding error";
    } catch (const DecodingError&) {
        return "decoding error";
    }
}

/// The same from `readBack`.
std::string settled(const JSONValue& value, const JSONEncodingOptions& options) {
    try {
        return typed(readBack(value, options));
    } catch (const EncodingError&) {
        return "encoding error";
    } catch (const DecodingError&) {
        return "decoding error";
    }
}

// Builds depth containers in total: the array [1.5] wrapped in depth - 1 objects. nested(3) is
// {"k":{"k":[1.5]}}.
JSONValue nested(std::size_t depth) {
    JSONValue value = JSONArray{1.5};
    for (std::size_t level = 1; level < depth; ++level) {
        value = JSONObject{{"k", std::move(value)}};
    }
    return value;
}

// The random test picks a set with round % 3, so that divisor must follow the number of entries
// here.
constexpr JSONEncodingOptions optionSets[] = {{}, {.sortedKeys = true}, {.sortedKeys = true, .escapesSlashes = false}};

TEST(JSONReadBack, GivesTheTreeTheTextReadsBackAsForEveryKindOfValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // No expected results are listed, since throughText computes them. The inputs include NaN and
    // infinity, which JSON cannot express, invalid UTF-8 in values and keys, and doubles on both
    // sides of the changes in number form. Strings holding a NUL pass their length, because
    // construction from a plain literal would stop at it.
    const JSONValue cases[] = {
        JSONObject{{"zeta", "a/b"}, {"alpha", JSONArray{1, 2.0, 2.5}}, {"mid", JSONObject{{"y", true}, {"b", nullptr}}}},
        JSONArray{0.0, -0.0, 3.0, -3.0, 0.1, 1e-4, 9.99e-5, 1e-300, 9007199254740992.0, 9007199254740994.0, 1e300,
                  -1e300, 9223372036854775808.0, 4.5e15, 123456.789},
        JSONArray{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), 0, -1},
        JSONArray{nan}, JSONObject{{"a", infinity}}, JSONArray{std::string("bad \xff byte")},
        JSONObject{{std::string("bad key \xc3"), 1}}, JSONArray{std::string("nul \0 inside", 12)},
        JSONObject{{std::string("nul\0key", 7), 1}}, JSONArray{"\"quotes\" \\ \n\t\u2028 \x01 caf\u00e9 \U0001F600"},
        nested(200), nested(300), nested(512), nested(513), nested(700), JSONValue(2.0), JSONValue(-0.0),
        JSONValue("/"), JSONValue(nullptr)};
    for (const auto& options : optionSets) {
        for (const auto& value : cases) {
            const auto expected = throughText(value, options);
            EXPECT_EQ(settled(value, options), expected)
                << (expected.size() < 400 ? expected : expected.substr(0, 400)) << " sorted " << options.sortedKeys;
        }
    }
}

TEST(JSONReadBack, ASortedLargeObjectStillFindsEveryKey) {
    JSONObject object;
    // Keys go in from 40 down to 1, so sorting has to move members. Lookup by key must still reach
    // the right member afterwards, which the loop below checks for each key.
    for (int index = 40; index > 0; --index) {
        object.insertOrAssign("key" + std::to_string(index), index);
    }
    const JSONValue value = readBack(JSONValue(object), {.sortedKeys = true});
    EXPECT_EQ(JSONWriter::write(value), JSONWriter::write(JSONReader::read(JSONWriter::write(object, {.sortedKeys = true}))));
    for (int index = 1; index <= 40; ++index) {
        const JSONValue* found = value.objectValue()->find("key" + std::to_string(index));
        ASSERT_NE(found, nullptr) << index;
        EXPECT_EQ(found->intValue(), index);
    }
}

/// Random trees of every kind of value, with keys and numbers chosen to collide, sort and change form.
JSONValue randomValue(std::mt19937_64& random, int depth) {
    // Gives a number from 0 to count - 1.
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<std::uint64_t>(count)); };
    // Below depth 4 only the six kinds without children are drawn, which ends the recursion:
    // containers occur at depths 0 to 4 and the deepest values at 5.
    const int kind = depth > 4 ? pick(6) : pick(8);
    switch (kind) {
    case 0:
        return nullptr;
    case 1:
        return pick(2) == 0;
    case 2:
        // Shifting by 0 to 63 bits spreads the integers over many sizes, from the full 64-bit
        // range down to 0 and -1.
        return static_cast<std::int64_t>(random()) >> pick(64);
    case 3: {
        const double forms[] = {0.0, -0.0, 0.5, 1e-7, 42.0, 1e16, 1e-4, 3.0e15, 9007199254740993.0, -2.25};
        // One time in three a listed form is used. Otherwise the shift leaves 53 random bits,
        // which a double holds exactly, and ldexp scales them by a power of two from -80 to 39.
        return pick(3) == 0 ? forms[pick(10)] : std::ldexp(static_cast<double>(random() >> 11), pick(120) - 80);
    }
    case 4: {
        const char* texts[] = {"", "a", "b/c", "\u00e9", "e\u0301", "\x7f", "tab\t", "\xe2\x80\xa8"};
        return texts[pick(8)];
    }
    case 5:
        // These bytes encode a surrogate, which is not valid UTF-8, so some of the random trees
        // also exercise the error results.
        return pick(20) == 0 ? JSONValue(std::string("\xed\xa0\x80")) : JSONValue("plain");
    case 6: {
        JSONArray array;
        for (int count = pick(5); count > 0; --count) {
            array.push_back(randomValue(random, depth + 1));
        }
        return array;
    }
    default: {
        JSONObject object;
        for (int count = pick(20); count > 0; --count) {
            // Only 78 different keys are possible, so a key can repeat within an object. The later
            // value then replaces the earlier one, and the object ends up with fewer members than
            // were drawn.
            object.insertOrAssign(std::string(1, static_cast<char>('a' + pick(26))) + std::to_string(pick(3)),
                                  randomValue(random, depth + 1));
        }
        return object;
    }
    }
}

TEST(JSONReadBack, MatchesTheTextOnRandomTrees) {
    // The fixed seed repeats the same random sequence on each run, so a reported round number can
    // be reproduced.
    std::mt19937_64 random(269);
    for (int round = 0; round < 3000; ++round) {
        const JSONValue value = randomValue(random, 0);
        const auto& options = optionSets[round % 3];
        ASSERT_EQ(settled(value, options), throughText(value, options)) << "round " << round;
    }
}

} // namespace
