/*
 * Runs sample records, a union, containers and custom codings through JSONEncoder and JSONDecoder
 * and checks the resulting text, error kinds and coding paths. A sample type takes part by opening
 * a container on the coder it is given and writing or reading its fields by key, and nested types
 * recurse through the same calls, which is how an error path such as items.1.kind builds up. Tests
 * of failing input go through a helper that turns the thrown error into a value. Later tests hold
 * child containers open while their parent grows, and the last one checks hashValues.
 */
#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>

using namespace Platform::Foundation;

namespace {

enum class Kind { plain, starred };

// The unnamed parameter only selects the overload for this enum; the table then supplies the text
// of each enumerator in both directions. Matching is case-sensitive: "Plain" is refused as
// dataCorrupted at path kind.
constexpr auto rawValues(Kind) {
    return std::to_array<std::pair<Kind, std::string_view>>({{Kind::plain, "plain"}, {Kind::starred, "starred"}});
}

struct Item {
    std::string kind;
    std::optional<std::int64_t> count;

    friend bool operator==(const Item&, const Item&) = default;

    void encode(Encoder& encoder) const {
        auto c = encoder.container();
        c.encode("kind", kind);
        // An empty count leaves the key out instead of writing null, so {"b", nullopt} becomes
        // {"kind":"b"}.
        c.encodeIfPresent("count", count);
    }
    static Item decode(const Decoder& decoder) {
        auto c = decoder.container();
        // Braced initialisation evaluates from left to right, so kind is read first. An element
        // such as {"count":1} therefore fails with keyNotFound at kind, whatever count holds.
        return Item{c.decode<std::string>("kind"), c.decodeIfPresent<std::int64_t>("count")};
    }
};

struct Note {
    std::string title;
    std::optional<std::string> subtitle;
    std::vector<Item> items;
    Kind kind = Kind::plain;
    float weight = 0;
    bool pinned = false;

    friend bool operator==(const Note&, const Note&) = default;

    void encode(Encoder& encoder) const {
        auto c = encoder.container();
        c.encode("title", title);
        c.encodeIfPresent("subtitle", subtitle);
        c.encode("items", items);
        c.encode("kind", kind);
        c.encode("weight", weight);
        c.encode("pinned", pinned);
    }
    static Note decode(const Decoder& decoder) {
        auto c = decoder.container();
        // The initialisers fill the members by position, so they must keep the declaration order
        // of the struct. They also run in that order, which means the first bad field decides the
        // reported error: without a title, nothing after it is looked at.
        return Note{c.decode<std::string>("title"),
                    c.decode<std::optional<std::string>>("subtitle"),
                    c.decode<std::vector<Item>>("items"),
                    c.decode<Kind>("kind"),
                    c.decode<float>("weight"),
                    c.decode<bool>("pinned")};
    }
};

// A union in the shape the domain records use: a variant inside a named type.
struct Content {
    struct Text {
        Item item;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Moved {
        std::string from;
        std::optional<std::string> to;
        friend bool operator==(const Moved&, const Moved&) = default;
    };
    struct Cleared {
        friend bool operator==(const Cleared&, const Cleared&) = default;
    };
    std::variant<Text, Moved, Cleared> value;

    friend bool operator==(const Content&, const Content&) = default;

    void encode(Encoder& encoder) const {
        if (const auto* text = std::get_if<Text>(&value)) {
            // Passing the value itself wraps it under the key "_0", giving
            // {"text":{"_0":{"kind":"a","count":1}}}.
            encodeUnionCase(encoder, "text", text->item);
        } else if (const auto* moved = std::get_if<Moved>(&value)) {
            // Without a value, the call hands back the payload container, and the fields go
            // straight into it: {"moved":{"from":"x/y"}} has no "_0" level.
            auto payload = encodeUnionCase(encoder, "moved");
            payload.encode("from", moved->from);
            payload.encodeIfPresent("to", moved->to);
        } else {
            // Nothing is written into the payload, which leaves an empty object: {"cleared":{}}.
            encodeUnionCase(encoder, "cleared");
        }
    }
    static Content decode(const Decoder& decoder) {
        // The index is a position in this list of names, so the list and the switch below must
        // change together. The last argument is the type name that errors report.
        auto unionCase = decodeUnionCase(decoder, {"text", "moved", "cleared"}, "Content");
        switch (unionCase.index) {
        case 0:
            return Content{Text{unionCase.value<Item>()}};
        case 1:
            return Content{Moved{unionCase.payload.decode<std::string>("from"),
                                 unionCase.payload.decodeIfPresent<std::string>("to")}};
        // Index 2, the cleared case. Its payload is not read here, so extra members are ignored
        // and {"cleared":{"anything":[1]}} still decodes.
        default:
            return Content{Cleared{}};
        }
    }
};

struct Message {
    std::vector<Content> content;

    friend bool operator==(const Message&, const Message&) = default;

    void encode(Encoder& encoder) const { encoder.container().encode("content", content); }
    static Message decode(const Decoder& decoder) {
        return Message{decoder.container().decode<std::vector<Content>>("content")};
    }
};

// A type that cannot have members of its own, written as a two-element array through a Coding specialisation.
struct Point {
    int x;
    int y;
    friend bool operator==(const Point&, const Point&) = default;
};

} // namespace

// A specialisation has to be declared in a scope that encloses the primary template, so the
// unnamed namespace is closed before it and reopened after it. It must also come before the first
// use that would instantiate Coding<Point>.
template <> struct Platform::Foundation::Coding<Point> {
    static void encode(Encoder& encoder, const Point& point) {
        auto list = encoder.unkeyedContainer();
        list.encode(point.x);
        list.encode(point.y);
    }
    static Point decode(const Decoder& decoder) {
        auto list = decoder.unkeyedContainer();
        // Each decode takes the next element, so the reads must follow the order in which encode
        // wrote them. For [3] the first read gives x = 3 and the second finds no element, which is
        // reported as valueNotFound at index 1.
        const int x = list.decode<int>();
        return Point{x, list.decode<int>()};
    }
};

namespace {

// Returns the caught error by value so that a test can examine its kind, path and text. If
// decoding succeeds, the test is marked as failed but carries on with a placeholder error. An
// exception of another type is not caught here and reaches the test.
template <typename T> DecodingError decodingFailure(std::string_view text) {
    try {
        (void)JSONDecoder().decode<T>(text);
    } catch (const DecodingError& error) {
        return error;
    }
    ADD_FAILURE() << text << " was decoded";
    return DecodingError::dataCorrupted({}, "no failure");
}

TEST(JSONCoding, RecordsRoundTripWithKeysInDeclarationOrder) {
    // Covers an absent optional at both levels: subtitle and the second count must not appear in
    // the text. The float 0.1f must be written as 0.1, not with the extra digits it would show
    // after widening to double.
    const Note note{"Plan", std::nullopt, {{"a", 2}, {"b", std::nullopt}}, Kind::starred, 0.1f, true};
    const std::string text = JSONEncoder().encode(note);
    EXPECT_EQ(text, R"({"title":"Plan","items":[{"kind":"a","count":2},{"kind":"b"}],"kind":"starred",)"
                    R"("weight":0.1,"pinned":true})");
    EXPECT_EQ(JSONDecoder().decode<Note>(text), note);
    // Sorting applies inside nested objects too: count moves ahead of kind within the first item.
    EXPECT_EQ(JSONEncoder({.sortedKeys = true}).encode(note),
              R"({"items":[{"count":2,"kind":"a"},{"kind":"b"}],"kind":"starred","pinned":true,"title":"Plan",)"
              R"("weight":0.1})");
}

TEST(JSONCoding, ReadsTheDomainRules) {
    const Note expected{"Plan", std::nullopt, {{"a", std::nullopt}}, Kind::plain, 1, false};
    // These differ only in ways that must not matter: null against a missing key, 1 against 1.0
    // and 1e0, the order of members, and unknown keys in both the outer object and an item.
    const char* equivalentForms[] = {
        R"({"title":"Plan","items":[{"kind":"a"}],"kind":"plain","weight":1,"pinned":false})",
        R"({"title":"Plan","subtitle":null,"items":[{"kind":"a","count":null}],"kind":"plain","weight":1.0,"pinned":false})",
        R"({"pinned":false,"weight":1e0,"kind":"plain","items":[{"kind":"a","extra":[1]}],"title":"Plan","unknown":{}})",
    };
    for (const char* text : equivalentForms) {
        EXPECT_EQ(JSONDecoder().decode<Note>(text), expected) << text;
    }
    // A number with a zero fraction is accepted as an integer, whereas 1.5 is refused as
    // dataCorrupted in the next test.
    EXPECT_EQ(JSONDecoder().decode<Item>(R"({"kind":"a","count":3.0})").count, 3);
}

TEST(JSONCoding, ReportsReaderErrorsWithTheirCodingPaths) {
    using K = DecodingError::Kind;
    struct Case {
        const char* text;
        K kind;
        const char* path;
    };
    // Supplies the remaining valid fields and the closing brace. Rows that use it leave their
    // object open, and since it starts with a comma they must already hold at least one member.
    const std::string tail = R"(,"kind":"plain","weight":1,"pinned":false})";
    // A wrong JSON type gives typeMismatch, while a value of the right type that does not fit
    // gives dataCorrupted: 9223372036854775808 is one above the largest int64, and 1e39 is beyond
    // the float range. Booleans and numbers never stand in for each other. Array positions count
    // from zero in paths, so items.1.kind lies in the second element, and an error at the root has
    // an empty path.
    const std::vector<std::pair<std::string, Case>> cases = {
        {R"({"items":[])" + tail, {"", K::keyNotFound, "title"}},
        {R"({"title":null,"items":[])" + tail, {"", K::valueNotFound, "title"}},
        {R"({"title":"t","items":[{"kind":"a"},{"count":1}])" + tail, {"", K::keyNotFound, "items.1.kind"}},
        {R"({"title":"t","items":[{"kind":"a","count":true}])" + tail, {"", K::typeMismatch, "items.0.count"}},
        {R"({"title":"t","items":[{"kind":"a","count":1.5}])" + tail, {"", K::dataCorrupted, "items.0.count"}},
        {R"({"title":"t","items":[{"kind":"a","count":9223372036854775808}])" + tail,
         {"", K::dataCorrupted, "items.0.count"}},
        {R"({"title":"t","items":[{"kind":"a","count":"1"}])" + tail, {"", K::typeMismatch, "items.0.count"}},
        {R"({"title":"t","items":{})" + tail, {"", K::typeMismatch, "items"}},
        {R"({"title":"t","items":[null])" + tail, {"", K::valueNotFound, "items.0"}},
        {R"({"title":"t","items":[],"kind":"Plain","weight":1,"pinned":false})", {"", K::dataCorrupted, "kind"}},
        {R"({"title":"t","items":[],"kind":"plain","weight":true,"pinned":false})", {"", K::typeMismatch, "weight"}},
        {R"({"title":"t","items":[],"kind":"plain","weight":1e39,"pinned":false})", {"", K::dataCorrupted, "weight"}},
        {R"({"title":"t","items":[],"kind":"plain","weight":1,"pinned":1})", {"", K::typeMismatch, "pinned"}},
        {R"([])", {"", K::typeMismatch, ""}},
        {R"(null)", {"", K::valueNotFound, ""}},
    };
    for (const auto& [text, c] : cases) {
        const DecodingError error = decodingFailure<Note>(text);
        EXPECT_EQ(error.kind(), c.kind) << text << ": " << error.description();
        EXPECT_EQ(error.codingPathText(), c.path) << text;
    }
    const DecodingError missing = decodingFailure<Note>(R"({"items":[])" + tail);
    EXPECT_EQ(missing.key(), "title");
    // description() joins the kind, the path and the message; debugDescription(), used in the
    // union test, gives the message alone.
    EXPECT_EQ(missing.description(), "keyNotFound at title: No value associated with key \"title\".");
    // An empty key is a step of its own in the path text.
    EXPECT_EQ((decodingFailure<std::map<std::string, Item>>(R"({"":{"count":1}})").codingPathText()), ".kind");
}

TEST(JSONCoding, WritesUnionsWithOneKeyNamingTheCase) {
    // The moved case appears twice, without and with its optional field, so the expected text
    // shows both the omitted and the written "to".
    const Message message{{Content{Content::Text{{"a", 1}}}, Content{Content::Moved{"x/y", std::nullopt}},
                           Content{Content::Moved{"p", "q"}}, Content{Content::Cleared{}}}};
    // With slash escaping off, "x/y" must appear in the text unchanged.
    const std::string text = JSONEncoder({.escapesSlashes = false}).encode(message);
    EXPECT_EQ(text, R"({"content":[{"text":{"_0":{"kind":"a","count":1}}},{"moved":{"from":"x/y"}},)"
                    R"({"moved":{"from":"p","to":"q"}},{"cleared":{}}]})");
    EXPECT_EQ(JSONDecoder().decode<Message>(text), message);
}

TEST(JSONCoding, ReadsUnionsByTheOneKeyRules) {
    using K = DecodingError::Kind;
    struct Failure {
        const char* text;
        K kind;
        const char* path;
        const char* debugDescription;
    };
    const char* invalidKeys = "Invalid number of keys found, expected one.";
    // Only keys that name a known case are counted, and the count must be one. {} has none, "Text"
    // has none because names are case-sensitive, and cleared together with moved makes two. Once a
    // case is chosen, errors inside it carry its name in the path, as in content.1.text._0.
    const Failure failures[] = {
        {R"({"content":[{}]})", K::typeMismatch, "content.0", invalidKeys},
        {R"({"content":[{"Text":{"_0":{"kind":"a"}}}]})", K::typeMismatch, "content.0", invalidKeys},
        {R"({"content":[{"cleared":{},"moved":{"from":"a"}}]})", K::typeMismatch, "content.0", invalidKeys},
        {R"({"content":[{"cleared":{}},{"text":{}}]})", K::keyNotFound, "content.1.text._0",
         "No value associated with key \"_0\"."},
        {R"({"content":[{"text":{"_0":{"count":1}}}]})", K::keyNotFound, "content.0.text._0.kind",
         "No value associated with key \"kind\"."},
        {R"({"content":[{"cleared":true}]})", K::typeMismatch, "content.0.cleared",
         "Expected to decode Dictionary but found a Boolean instead."},
        {R"({"content":["cleared"]})", K::typeMismatch, "content.0",
         "Expected to decode Content but found a string instead."},
    };
    for (const Failure& f : failures) {
        const DecodingError error = decodingFailure<Message>(f.text);
        EXPECT_EQ(error.kind(), f.kind) << f.text;
        EXPECT_EQ(error.codingPathText(), f.path) << f.text;
        EXPECT_EQ(error.debugDescription(), f.debugDescription) << f.text;
        // Wrapping in a string_view compares the characters rather than the two pointers. Only
        // rows about the number of keys go on to check the type name and the absence of an
        // underlying error.
        if (std::string_view(f.debugDescription) == invalidKeys) {
            EXPECT_EQ(error.typeName(), "Content");
            EXPECT_FALSE(error.underlyingError());
        }
    }
    // The unknown key "note" is not counted, so moved is still the single case, and unknown
    // members inside a payload are skipped.
    const Message read = JSONDecoder().decode<Message>(
        R"({"content":[{"note":1,"moved":{"from":"a","extra":2}},{"cleared":{"anything":[1]}}]})");
    EXPECT_EQ(read, (Message{{Content{Content::Moved{"a", std::nullopt}}, Content{Content::Cleared{}}}}));
}

TEST(JSONCoding, CodesContainersAndGenericValues) {
    // std::map iterates in key order, so "a" comes first in the text although "b" is listed first.
    // An empty optional inside an array must become null, because dropping it would shift the
    // elements after it.
    const std::map<std::string, std::vector<std::optional<int>>> map{{"b", {1, std::nullopt}}, {"a", {}}};
    const std::string text = JSONEncoder().encode(map);
    EXPECT_EQ(text, R"({"a":[],"b":[1,null]})");
    EXPECT_EQ((JSONDecoder().decode<std::map<std::string, std::vector<std::optional<int>>>>(text)), map);

    const auto value = JSONDecoder().decode<JSONValue>(R"({"n":null,"x":[1,1.5,"s",true]})");
    EXPECT_EQ(value, JSONValue(JSONObject{{"n", nullptr}, {"x", JSONArray{1, 1.5, "s", true}}}));
    // When the requested type is JSONValue, null is itself a value: the key stays in the map, and
    // at() finds it.
    const auto nested = JSONDecoder().decode<std::map<std::string, JSONValue>>(R"({"n":null})");
    EXPECT_TRUE(nested.at("n").isNull());

    // A whole double written and read again comes back as an integer.
    EXPECT_EQ(JSONDecoder().decode<JSONValue>(JSONEncoder().encode(JSONValue(2.0))), JSONValue(2));
    // 255 is the largest uint8 value. The next two checks make sure that 256 and -1 throw instead
    // of wrapping round to a value that fits.
    EXPECT_EQ(JSONDecoder().decode<std::uint8_t>("255"), 255);
    EXPECT_THROW((void)JSONDecoder().decode<std::uint8_t>("256"), DecodingError);
    EXPECT_THROW((void)JSONDecoder().decode<std::uint32_t>("-1"), DecodingError);
}

TEST(JSONCoding, UsesCodingSpecialisations) {
    // A single entry keeps the expected text independent of the iteration order of the hash map,
    // which is unspecified.
    const std::unordered_map<std::string, Point> points{{"origin", {0, 0}}};
    EXPECT_EQ(JSONEncoder().encode(points), R"({"origin":[0,0]})");
    EXPECT_EQ((JSONDecoder().decode<std::unordered_map<std::string, Point>>(R"({"a":[1,2]})")),
              (std::unordered_map<std::string, Point>{{"a", {1, 2}}}));
    // The path 1.1 combines the index of the short point in the outer array with the index of its
    // missing second number.
    const DecodingError tooShort = decodingFailure<std::vector<Point>>("[[1,2],[3]]");
    EXPECT_EQ(tooShort.kind(), DecodingError::Kind::valueNotFound);
    EXPECT_EQ(tooShort.codingPathText(), "1.1");
}

/// Opens "first" and "list" in `c`, grows `c` by 40 members, writes into "first" and hands "list" back.
auto writeAfterTheParentGrows(auto& c) {
    // Both children are opened before the parent grows. If they held plain pointers into storage
    // that moves as members are added, the 40 insertions would leave them dangling, so the writes
    // must come after the loop.
    auto first = c.nestedContainer("first");
    auto list = c.nestedUnkeyedContainer("list");
    for (int i = 0; i < 40; ++i) {
        c.encode("k" + std::to_string(i), i);
    }
    first.encode("late", true);
    // The list is returned still open, so the caller also writes to it after the growth.
    return list;
}

TEST(JSONCoding, ContainersStayValidWhileTheirParentGrows) {
    struct Wide {
        void encode(Encoder& encoder) const {
            auto c = encoder.container();
            auto list = writeAfterTheParentGrows(c);
            // The same check one level down: the inner object is opened, the list grows by another
            // element, and only then is the inner object written. The order of opening decides the
            // positions, giving [{"x":1},2].
            auto inner = list.nestedContainer();
            list.encode(2);
            inner.encode("x", 1);
        }
    };
    const JSONValue value = JSONEncoder().encodeToValue(Wide{});
    EXPECT_EQ(*value.objectValue()->find("first"), JSONValue(JSONObject{{"late", true}}));
    EXPECT_EQ(*value.objectValue()->find("list"), JSONValue(JSONArray{JSONObject{{"x", 1}}, 2}));
}

TEST(JSONCoding, ContainersIntoAReadTreeStayValidWhileTheirParentGrows) {
    // Starts from a tree that already holds both children, so opening them must continue the
    // existing object and array instead of replacing them: "kept" survives beside "late", and 2 is
    // appended after {"y":0}.
    JSONValue value = JSONReader::read(R"({"first":{"kept":1},"list":[{"y":0}]})");
    const JSONEncodingOptions options;
    // The encoder writes directly into value, which is why the checks below read value without
    // fetching a result.
    Encoder encoder(value, options);
    auto c = encoder.container();
    auto list = writeAfterTheParentGrows(c);
    list.encode(2);
    EXPECT_EQ(*value.objectValue()->find("first"), JSONValue(JSONObject{{"kept", 1}, {"late", true}}));
    EXPECT_EQ(*value.objectValue()->find("list"), JSONValue(JSONArray{JSONObject{{"y", 0}}, 2}));
    // The two original members plus the 40 added ones. A higher count would mean that "first" or
    // "list" had been added a second time.
    EXPECT_EQ(value.objectValue()->size(), 42U);
}

TEST(JSONCoding, CoderPathsAndErrorsReachCustomCoding) {
    // Creates its errors through the coder, because the type itself does not know where it sits in
    // the document. The coder adds the path, here xs.1 for the second element, 3.
    struct Even {
        int value;
        void encode(Encoder& encoder) const {
            if (value % 2 != 0) {
                throw encoder.invalidValueError("odd");
            }
            encoder.encode(value);
        }
        static Even decode(const Decoder& decoder) {
            const int value = decoder.decode<int>();
            if (value % 2 != 0) {
                throw decoder.dataCorruptedError("odd");
            }
            return Even{value};
        }
    };
    try {
        (void)JSONEncoder().encode(std::map<std::string, std::vector<Even>>{{"xs", {{2}, {3}}}});
        ADD_FAILURE();
    } catch (const EncodingError& error) {
        EXPECT_EQ(error.description(), "invalidValue at xs.1: odd");
    }
    const auto error = decodingFailure<std::map<std::string, std::vector<Even>>>(R"({"xs":[2,3]})");
    EXPECT_EQ(error.description(), "dataCorrupted at xs.1: odd");
    EXPECT_TRUE(Platform::Core::holds<Platform::Core::Error>(std::make_exception_ptr(error)));
}

TEST(JSONCoding, HasherFeedsFieldsInOrderAndTextsByEquivalence) {
    // The same letter é as one code point and as e followed by a combining accent. The two are
    // canonically equivalent, so their hashes must agree although their bytes differ.
    EXPECT_EQ(hashValues(std::string("\xC3\xA9"), 1), hashValues(std::string("e\xCC\x81"), 1));
    EXPECT_NE(hashValues(1, 2), hashValues(2, 1));
    // An empty optional must not hash like one holding zero, so whether a value is present has to
    // count as well.
    EXPECT_NE(hashValues(std::optional<int>()), hashValues(std::optional<int>(0)));
    // Both sides feed the same single element in total; only the boundary between the two vectors
    // tells them apart. The last check does the same for maps.
    EXPECT_NE(hashValues(std::vector<int>{}, std::vector<int>{1}), hashValues(std::vector<int>{1}, std::vector<int>{}));
    // The stored number is the same, so the difference must come from which alternative is active.
    EXPECT_NE((hashValues(std::variant<int, long>(1))), (hashValues(std::variant<int, long>(1L))));
    EXPECT_EQ(hashValues(Kind::starred), hashValues(Kind::starred));
    // -0.0 and 0.0 compare equal, so they must hash alike, for doubles and for floats inside an
    // optional.
    EXPECT_EQ(hashValues(-0.0, std::optional<float>(-0.0f)), hashValues(0.0, std::optional<float>(0.0f)));
    using Map = std::map<std::string, int>;
    EXPECT_EQ(hashValues(Map{{"a", 1}, {"b", 2}}), hashValues(Map{{"b", 2}, {"a", 1}}));
    // The same keys and the same values, paired differently: a hash that combined keys and values
    // separately would miss this.
    EXPECT_NE(hashValues(Map{{"a", 1}, {"b", 2}}), hashValues(Map{{"a", 2}, {"b", 1}}));
    EXPECT_NE(hashValues(Map{{"ab", 1}}, Map{}), hashValues(Map{}, Map{{"ab", 1}}));
}

} // namespace
