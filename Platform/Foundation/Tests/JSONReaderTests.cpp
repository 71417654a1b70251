/*
 * Reads JSON texts with JSONReader and compares the resulting trees with values built in code, so
 * equality of JSONValue carries most of the checks. Refusals are expected as DecodingError, by its
 * kind where the test catches it. The later tests take objects, arrays and texts out of a read
 * tree, then reset, move or grow what is left and look again at both sides, which shows who owns
 * what. Where another thread takes part, it is joined before its results are looked at. The tests
 * share no state and can run in any order.
 */
#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <thread>

using namespace Platform::Foundation;

namespace {

// The value decides the kind, not the spelling: "3.0" and "3e0" become integers because they are
// whole and fit 64 bits. An integer literal outside that range becomes a double and stays one:
// "-9223372036854775809" rounds to -9223372036854775808.0, which would fit again, yet its kind is
// number.
TEST(JSONReader, ClassifiesNumbersByValue) {
    struct Case {
        const char* text;
        JSONValue::Kind kind;
        JSONValue expected;
    };
    const Case cases[] = {
        {"3", JSONValue::Kind::integer, 3},
        {"3.0", JSONValue::Kind::integer, 3},
        {"3e0", JSONValue::Kind::integer, 3},
        {"-0", JSONValue::Kind::integer, 0},
        {"1.5", JSONValue::Kind::number, 1.5},
        {"9223372036854775807", JSONValue::Kind::integer, std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", JSONValue::Kind::integer, std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", JSONValue::Kind::number, 9223372036854775808.0},
        {"-9223372036854775809", JSONValue::Kind::number, -9223372036854775808.0},
        {"true", JSONValue::Kind::boolean, true},
        {"null", JSONValue::Kind::null, nullptr},
        {"\"a\\/b\\u00e9\"", JSONValue::Kind::string, "a/b\xC3\xA9"},
    };
    for (const Case& c : cases) {
        const JSONValue value = JSONReader::read(c.text);
        EXPECT_EQ(value.kind(), c.kind) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

// The texts with a NUL need the sv suffix, which takes the length from the literal. Converted from
// a plain pointer, "1\0x" would end at the NUL and become "1", which is valid JSON, and the case
// would test nothing.
TEST(JSONReader, FailsMalformedInputAsDataCorrupted) {
    using namespace std::string_view_literals;
    // A raw NUL is never JSON, wherever it stands, and must not end the text early for either parser.
    const std::string_view cases[] = {"",
                                      "{",
                                      "[1,]",
                                      "{\"a\":1,}",
                                      "tru",
                                      "\"\xC3\x28\"",
                                      "\"\xFF\"",
                                      "1e400",
                                      "01",
                                      "{\"a\" 1}",
                                      "[1] [2]",
                                      "1\0x"sv,
                                      "{\"a\":18446744073709551616}\0{\"x\":1}"sv,
                                      "\"a\0b\""sv,
                                      "[1]\0"sv};
    for (const std::string_view text : cases) {
        try {
            (void)JSONReader::read(text);
            // Reached only when the read returned a value. An exception of another type passes the
            // handler below and fails the test through gtest.
            ADD_FAILURE() << text << " was read";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted) << text;
            // The description is the same for each malformed text; what went wrong in particular
            // is left to the underlying error, which must therefore be present.
            EXPECT_EQ(error.debugDescription(), "The given data was not valid JSON.");
            EXPECT_TRUE(error.underlyingError()) << text;
        }
    }
}

TEST(JSONReader, KeepsItsRulesInsideLargeAndNestedDocuments) {
    // An integer beyond 64 bits deep inside a document, beside ordinary values.
    const JSONValue wide = JSONReader::read(R"({"a":[1,{"b":18446744073709551616}],"c":"x"})");
    // 18446744073709551616 is 2 to the 64th, which a double holds exactly, so comparing with the
    // double literal needs no tolerance.
    EXPECT_EQ(wide, JSONValue(JSONObject{{"a", JSONArray{1, JSONObject{{"b", 18446744073709551616.0}}}}, {"c", "x"}}));
    EXPECT_EQ(wide.objectValue()->find("a")->arrayValue()->at(1).objectValue()->find("b")->kind(),
              JSONValue::Kind::number);

    // Arrays long enough to be built aside, nested in one another.
    JSONArray rows;
    // The text and the expected rows grow side by side from the same formula: row 2, cell 5 is 205
    // in both. The outer bracket stays open until the read after the loop adds it.
    std::string text = "[";
    for (int row = 0; row < 40; ++row) {
        JSONArray cells;
        text += row ? ",[" : "[";
        for (int cell = 0; cell < 20; ++cell) {
            cells.emplace_back(row * 100 + cell);
            text += (cell ? "," : "") + std::to_string(row * 100 + cell);
        }
        // The cells are moved because each row starts a fresh array; nothing reads this one again.
        rows.emplace_back(std::move(cells));
        text += "]";
    }
    EXPECT_EQ(JSONReader::read(text + "]"), JSONValue(rows));

    // A repeated key replaces a container with a scalar, and a scalar with a container, in its first place.
    const JSONValue repeated = JSONReader::read(R"({"a":{"x":1},"b":0,"a":2,"b":[3]})");
    EXPECT_EQ(repeated, JSONValue(JSONObject{{"a", 2}, {"b", JSONArray{3}}}));
    // Objects compare as maps, so the equality above says nothing about order. The place of "b"
    // has to be checked through the member list.
    EXPECT_EQ(repeated.objectValue()->members()[1].first, "b");
    // Below and beyond the size where an object indexes its keys; keys of one length, sharing first bytes, or empty.
    for (const int distinct : {3, 15, 16, 17, 40}) {
        // Keys are a digit followed by one x for each full ten: 7 gives "k7", 17 gives "k7x" and
        // 27 gives "k7xx". They stay distinct while many share their length and first bytes.
        std::string objectText = "{";
        for (int key = 0; key < distinct; ++key) {
            objectText +=
                "\"k" + std::to_string(key % 10) + std::string(key / 10, 'x') + "\":" + std::to_string(key) + ",";
        }
        // Continues after the comma the loop left. The empty key is new and comes last, then takes
        // 2 over 1, while "k1" and "k0" replace values at the front. With 3 distinct keys the
        // members are k0, k1, k2 and the empty key, hence distinct + 1.
        objectText += R"("":1,"k1":"late","":2,"k0":[0]})";
        const JSONValue read = JSONReader::read(objectText);
        const auto members = read.objectValue()->members();
        // An assertion rather than an expectation, because the lines below index up to 2. The
        // smallest count in the list is 3, so "k2" exists in each round.
        ASSERT_EQ(members.size(), static_cast<std::size_t>(distinct + 1)) << distinct;
        EXPECT_EQ(members[0].second, JSONValue(JSONArray{0})) << distinct;
        EXPECT_EQ(members[1].second, JSONValue("late")) << distinct;
        EXPECT_EQ(members[2].first, "k2") << distinct;
        EXPECT_EQ(members.back().first, "") << distinct;
        EXPECT_EQ(members.back().second, JSONValue(2)) << distinct;
        // Looks the key up by name as well, since the checks by position would pass even if the
        // lookup still led to the old value.
        EXPECT_EQ(*read.objectValue()->find("k1"), JSONValue("late")) << distinct;
    }

    // A leading UTF-8 byte order mark is skipped and does not count as content.
    EXPECT_EQ(JSONReader::read("\xEF\xBB\xBF[1]"), JSONValue(JSONArray{1}));
    // The two escapes form one surrogate pair: 0x3D * 0x400 + 0x200 + 0x10000 is U+1F600, written
    // as four bytes of UTF-8.
    EXPECT_EQ(JSONReader::read(R"("\ud83d\ude00")"), JSONValue("\xF0\x9F\x98\x80"));
    // A high surrogate alone, a low one alone, and a high one followed by an escape that is not a
    // low one; none of them names a character. The last text holds a number too large for a
    // double, behind an ordinary element.
    for (const char* text : {R"("\ud800")", R"("\udc00")", R"("\ud800\u0041")", R"(["a",1e400])"}) {
        EXPECT_THROW((void)JSONReader::read(text), DecodingError) << text;
    }
}

TEST(JSONReader, LimitsNestingInsteadOfExhaustingTheStack) {
    const std::string deep(100000, '[');
    // The closing brackets make the text well formed, so depth is the only ground for refusing it.
    EXPECT_THROW((void)JSONReader::read(deep + std::string(100000, ']')), DecodingError);
    // The limit counts containers, whatever the innermost one holds; a number beyond 64 bits takes the slow reader.
    constexpr std::size_t limit = JSONReader::maximumDepth;
    const auto arrays = [](std::size_t depth, std::string_view inner) {
        return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
    };
    const auto objects = [](std::size_t depth, std::string_view inner) {
        std::string text;
        for (std::size_t level = 0; level < depth; ++level) {
            // With nothing to hold, the innermost object must open as a bare brace, because a key
            // without a value would be malformed. Depth 2 gives {"k":{}} for an empty inner text
            // and {"k":{"k":1}} for "1".
            text += inner.empty() && level + 1 == depth ? "{" : R"({"k":)";
        }
        return text + std::string(inner) + std::string(depth, '}');
    };
    for (const std::string_view inner : {"", "1", "18446744073709551616"}) {
        // The two lambdas have different types; wrapping both in std::function gives the list a
        // single element type to loop over.
        for (const auto& nest : {std::function<std::string(std::size_t, std::string_view)>(arrays),
                                 std::function<std::string(std::size_t, std::string_view)>(objects)}) {
            // The limit itself is still allowed and one container more is refused, which pins the
            // boundary from both sides.
            EXPECT_NO_THROW((void)JSONReader::read(nest(limit, inner))) << "inner " << inner;
            EXPECT_THROW((void)JSONReader::read(nest(limit + 1, inner)), DecodingError) << "inner " << inner;
        }
    }
    // Walks down through all the levels to show that the deepest accepted text is really built,
    // not just accepted. The pointer runs inside this tree, which has to stay alive until the last
    // check.
    const JSONValue deepest = JSONReader::read(arrays(limit, "1"));
    const JSONValue* value = &deepest;
    for (std::size_t level = 0; level < limit; ++level) {
        ASSERT_TRUE(value->arrayValue()) << level;
        value = &value->arrayValue()->at(0);
    }
    EXPECT_EQ(*value, JSONValue(1));
}

// Text too deep to read whole still has its top read, however deep it goes; everything else is refused as by `read`.
TEST(JSONReader, ReadsTheTopOfTextNestedTooDeeply) {
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    const std::string text = R"({"id":7,"name":"a/b","params":{"deep":)" + deep + R"(},"list":[1,[2]]})";
    // One level keeps the outer object and its scalars; each container inside it is replaced by
    // null, whatever its own depth.
    EXPECT_EQ(JSONReader::readTop(text, 1),
              JSONValue(JSONObject{{"id", 7}, {"name", "a/b"}, {"params", nullptr}, {"list", nullptr}}));
    // With two levels the containers of "params" and "list" are kept as well, and null moves one
    // step down, to "deep" and to the inner [2].
    EXPECT_EQ(
        JSONReader::readTop(text, 2),
        JSONValue(JSONObject{
            {"id", 7}, {"name", "a/b"}, {"params", JSONObject{{"deep", nullptr}}}, {"list", JSONArray{1, nullptr}}}));
    using namespace std::string_view_literals;
    // The parts that would be dropped are still checked: a mismatched bracket, a number out of
    // range and a bad UTF-8 byte below the kept level each refuse the whole text, as does a NUL
    // after it.
    for (const std::string_view refused : {R"({"id":7,"params":[[[}]}]})"sv, R"({"id":7,"params":[[1e400]]})"sv,
                                           "{\"id\":7,\"params\":[[[\"\xff\"]]]}"sv, "{\"id\":7}\0"sv}) {
        EXPECT_THROW((void)JSONReader::readTop(refused, 1), DecodingError) << refused;
    }
}

TEST(JSONValue, ComparesStructurallyAndObjectsAsMaps) {
    const JSONValue a = JSONReader::read(R"({"x":1,"y":[true,null],"z":{"p":"q"}})");
    const JSONValue b = JSONReader::read(R"({"z":{"p":"q"},"y":[true,null],"x":1})");
    EXPECT_EQ(a, b);
    // Values that compare equal must hash equal, so the hash of an object cannot depend on the
    // order of its members.
    EXPECT_EQ(a.hash(), b.hash());
    const JSONEncoder sorted({.sortedKeys = true, .escapesSlashes = false});
    EXPECT_EQ(sorted.encode(a), sorted.encode(b));

    // Kinds are part of equality in values built in code: a double 1.0 stays a number here,
    // although reading the text "1.0" gives an integer.
    EXPECT_NE(JSONValue(1), JSONValue(1.0));
    EXPECT_NE(JSONValue(true), JSONValue(1));
    EXPECT_EQ(JSONValue(0.0), JSONValue(-0.0));
    // The two zeros differ in their bits but compare equal, so hashing the raw bits of a double
    // would break this.
    EXPECT_EQ(JSONValue(0.0).hash(), JSONValue(-0.0).hash());
    EXPECT_NE(JSONValue(std::nan("")), JSONValue(std::nan("")));
    EXPECT_NE(JSONReader::read("[1,2]"), JSONReader::read("[2,1]"));
    EXPECT_NE(JSONReader::read(R"({"a":1})"), JSONReader::read(R"({"a":1,"b":2})"));
}

TEST(JSONValue, AccessorsConvertOnlyWhereTheValueAllows) {
    EXPECT_EQ(JSONValue(3.0).intValue(), 3);
    EXPECT_EQ(JSONValue(2.5).intValue(), std::nullopt);
    // 1e19 is whole but above the largest 64-bit integer, about 9.22e18, so there is no result
    // instead of an overflowing cast.
    EXPECT_EQ(JSONValue(1e19).intValue(), std::nullopt);
    EXPECT_EQ(JSONValue(std::numeric_limits<double>::infinity()).intValue(), std::nullopt);
    EXPECT_EQ(JSONValue("3").intValue(), std::nullopt);
    EXPECT_EQ(JSONValue(true).intValue(), std::nullopt);
    EXPECT_EQ(JSONValue(3).doubleValue(), 3.0);
    EXPECT_EQ(JSONValue(1).boolValue(), std::nullopt);
    EXPECT_EQ(JSONValue("x").arrayValue(), nullptr);
}

TEST(JSONValue, LargeObjectsKeepOrderAndFindEveryKey) {
    JSONObject object;
    for (int i = 0; i < 100; ++i) {
        object.insertOrAssign("k" + std::to_string(i), i);
    }
    object.insertOrAssign("k7", "replaced");
    // The lookups below run on the copy, so they also show that a copied large object finds its
    // keys by itself and keeps "k7" in its eighth place after the replacement.
    JSONObject copy = object;
    EXPECT_EQ(copy.size(), 100U);
    EXPECT_EQ(*copy.find("k7"), JSONValue("replaced"));
    EXPECT_EQ(*copy.find("k99"), JSONValue(99));
    EXPECT_EQ(copy.find("k100"), nullptr);
    EXPECT_EQ(copy.members()[7].first, "k7");
    EXPECT_EQ(JSONReader::read(R"({"a":1,"b":2,"a":3})"), JSONValue(JSONObject{{"a", 3}, {"b", 2}}));
}

TEST(JSONValue, MoveAssignmentFromItsOwnElementIsSafe) {
    JSONValue value = JSONArray{JSONArray{1, 2}, 3};
    // The source lives inside the array that the assignment is about to release. Its content has
    // to be taken out before the old value is destroyed, or the move would read freed memory.
    value = std::move((*value.arrayValue())[0]);
    EXPECT_EQ(value, JSONValue(JSONArray{1, 2}));
    JSONValue copy = JSONObject{{"a", JSONObject{{"b", 1}}}};
    // The same with a copy: the right side is a reference into the value being overwritten.
    copy = *copy.objectValue()->find("a");
    EXPECT_EQ(copy, JSONValue(JSONObject{{"b", 1}}));
}

TEST(JSONValue, ReadObjectsMoveCopyAndGrowLikeBuiltOnes) {
    const std::string text = R"({"a":{"b":[1,{"c":"a string too long to be kept inline"}],"d":null},"e":{}})";
    const JSONValue expected =
        JSONObject{{"a", JSONObject{{"b", JSONArray{1, JSONObject{{"c", "a string too long to be kept inline"}}}},
                                    {"d", nullptr}}},
                   {"e", JSONObject()}};

    // An object keeps its address while the value holding it moves, and grows past the size it was read at.
    JSONValue read = JSONReader::read(text);
    JSONObject* inner = read.objectValue()->find("a")->objectValue();
    JSONValue moved = std::move(read);
    // Moving the value hands over the tree without relocating the inner object, so a pointer taken
    // before the move can still be used to change it.
    EXPECT_EQ(moved.objectValue()->find("a")->objectValue(), inner);
    for (int i = 0; i < 20; ++i) {
        inner->insertOrAssign("k" + std::to_string(i), i);
    }
    // The members "b" and "d" that were read, plus the 20 added; "d" keeps its second place.
    EXPECT_EQ(inner->size(), 22U);
    EXPECT_EQ(*inner->find("k19"), JSONValue(19));
    EXPECT_EQ(inner->members()[1].first, "d");

    // Copies and objects moved out of a read tree hold their own members.
    JSONValue source = JSONReader::read(text);
    const JSONValue copy = source;
    JSONObject taken = std::move(*source.objectValue());
    EXPECT_EQ(JSONValue(taken), expected);
    EXPECT_EQ(copy, expected);
    // Moving the object out leaves its holder an object, now empty and still usable, rather than
    // null.
    EXPECT_TRUE(source.objectValue()->empty());
    source.objectValue()->insertOrAssign("again", 1);
    EXPECT_EQ(source, JSONValue(JSONObject{{"again", 1}}));

    // An object assigned one of its own members, read or built.
    JSONValue nested = JSONReader::read(text);
    JSONObject& outer = *nested.objectValue();
    // The reference names the object inside the tree, so the source is a descendant of the target
    // and must survive the release of the target's old members.
    outer = std::move(*outer.find("a")->objectValue());
    EXPECT_EQ(nested, *expected.objectValue()->find("a"));
    JSONObject built = *expected.objectValue();
    built = *built.find("a")->objectValue();
    EXPECT_EQ(JSONValue(built), *expected.objectValue()->find("a"));
}

// A read's arrays keep their elements in the read's blocks; they grow, swap and move like arrays built in code, on
// any thread.
TEST(JSONValue, ReadArraysMoveSwapAndGrowLikeBuiltOnes) {
    const std::string text = R"([[1,"two",[3]],[],{"a":[4,5]}])";
    JSONValue read = JSONReader::read(text);
    JSONArray& first = *(*read.arrayValue())[0].arrayValue();
    for (int i = 0; i < 40; ++i) {
        first.push_back(i);
    }
    // Three elements were read and 40 appended, so index 42 holds the last one, 39.
    EXPECT_EQ(first.size(), 43U);
    EXPECT_EQ(first[1], JSONValue("two"));
    EXPECT_EQ(first[42], JSONValue(39));

    JSONArray built{"built", 6};
    JSONArray& empty = *(*read.arrayValue())[1].arrayValue();
    // Swaps an array that was read with one built in code, so each side now has to release storage
    // that came from the other.
    empty.swap(built);
    EXPECT_TRUE(built.empty());
    built = std::move(*(*read.arrayValue())[2].objectValue()->find("a")->arrayValue());
    EXPECT_EQ(JSONValue(built), JSONValue(JSONArray{4, 5}));

    // Takes the outer array and then drops the value that held it. From here on the references
    // into its elements are no longer used, since the erase below shifts or destroys them.
    JSONArray taken = std::move(*read.arrayValue());
    read = JSONValue();
    std::thread([&] {
        taken.erase(taken.begin());
        taken.emplace_back(JSONArray{7});
    }).join();
    // The object still holds "a" as an empty array, because its elements were moved into the built
    // one above.
    EXPECT_EQ(JSONValue(taken), JSONValue(JSONArray{JSONArray{"built", 6}, JSONObject{{"a", JSONArray()}},
                                                     JSONArray{7}}));
    EXPECT_EQ(JSONValue(built), JSONValue(JSONArray{4, 5}));
}

// A read's long texts live in its chunks: one moved or copied out outlives the tree, on another thread too, and a
// read text compares, hashes and converts as the same text built from a std::string.
TEST(JSONValue, ReadTextsOutliveTheirTreeAndCompareLikeBuiltOnes) {
    const std::string longText(300, 'L');
    const std::string middle = "a text of more than fifteen bytes";
    JSONValue read =
        JSONReader::read("[\"" + longText + "\",{\"k\":\"" + middle + "\"},\"" + std::string(20000, 'H') + "\"]");
    JSONValue moved = std::move((*read.arrayValue())[0]);
    const JSONValue copied = *(*read.arrayValue())[1].objectValue()->find("k");
    JSONValue huge = std::move((*read.arrayValue())[2]);
    read = JSONValue();
    // Releases the moved text on a thread other than the one that read it, after the tree itself
    // is gone.
    std::thread([&] { moved = JSONValue(); }).join();
    EXPECT_TRUE(moved.isNull());
    EXPECT_EQ(copied, JSONValue(middle));
    EXPECT_EQ(copied.hash(), JSONValue(middle).hash());
    EXPECT_EQ(huge.stringValue()->size(), 20000U);

    const JSONText& text = *copied.stringValue();
    const std::string converted = text;
    EXPECT_EQ(converted, middle);
    EXPECT_TRUE(text == middle && middle == text && text == middle.c_str() && text == std::string_view(middle));
    // The text starts with "a" and goes on, so it sorts after "a" and before "b".
    EXPECT_TRUE(text < std::string("b") && text > "a" && !(text != *JSONValue(middle).stringValue()));
}

// Short texts are copied in one piece from the parse; every length around the string's own buffer reads back whole,
// at the very end of a document too.
TEST(JSONReader, ReadsTextsOfEveryLengthAroundTheInlineLimit) {
    for (std::size_t length = 0; length <= 18; ++length) {
        const std::string text(length, 'x');
        // The key is one character longer than the text, so the two cross a given length in
        // different rounds.
        const std::string key = "k" + std::string(length, 'y');
        const JSONValue read = JSONReader::read("[{\"" + key + "\":\"" + text + "\"},\"" + text + "\"]");
        EXPECT_EQ(read, JSONValue(JSONArray{JSONObject{{key, text}}, text})) << length;
        EXPECT_EQ(*(*read.arrayValue())[1].stringValue(), text) << length;
        // Here only the closing quote follows the text, so copying it in one piece gets no help
        // from further document bytes.
        EXPECT_EQ(JSONReader::read("\"" + text + "\""), JSONValue(text)) << length;
    }
}

// A default string view has a null data pointer, unlike the empty literal among the malformed
// texts, and must lead to the same error.
TEST(JSONReader, AnEmptyViewWithoutStorageIsDataCorrupted) {
    try {
        (void)JSONReader::read(std::string_view());
        ADD_FAILURE() << "read an empty view";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
    }
}

} // namespace
