/*
 * Checks that one table of fields per record drives its JSON encoding, decoding, equality and
 * hash. Note covers the ways a field can be absent and compares text by canonical equivalence,
 * Label compares text byte for byte and has no default constructor, and Span repeats member types.
 * Each record names its members in a constexpr table, its operator== asks that table, and the
 * std::hash specializations take their hash from it.
 */
#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <functional>

using namespace Platform::Foundation;

namespace {

// The pattern a record follows: its members, then its table, equality and hash from the table.
struct Note {
    std::string title;
    std::optional<std::string> subtitle;
    std::optional<std::int64_t> rank;
    std::vector<std::string> tags;
    double weight = 0;
    bool pinned = false;

    // The table follows the members because its initializer can name only members already
    // declared. The body of operator== has no such limit.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        // Each field says what absence means: an absent subtitle leaves its key out, an absent
        // rank is written as null, and tags and weight fall back to a default when read. title and
        // pinned have no such rule, so their keys are required.
        return fieldTable<TextEquality::canonical>(
            field("title", &Note::title), field("subtitle", &Note::subtitle).omittedWhenAbsent(),
            field("rank", &Note::rank).nullWhenAbsent(), field("tags", &Note::tags).defaultWhenMissing(),
            field("weight", &Note::weight).defaultWhenMissing(1.5), field("pinned", &Note::pinned));
    }();
    friend bool operator==(const Note& a, const Note& b) { return fields.equal(a, b); }
};

// Only for the byte-exact text policy; it cannot be default-made, so decoding goes through its constructor.
class Label {
public:
    // The parameters stand in the order of the table's fields, and decoding hands the values over
    // in that order.
    Label(std::string text, std::optional<std::string> detail) : text_(std::move(text)), detail_(std::move(detail)) {}

    friend bool operator==(const Label& a, const Label& b) { return fields.equal(a, b); }

private:
    std::string text_;
    std::optional<std::string> detail_;

public:
    // Public so that the coders and the hash can reach it, while its place inside the class lets
    // it name the private members.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("text", &Label::text_),
                                               field("detail", &Label::detail_).omittedWhenAbsent());
    }();
};

// Two members of each type: the table keeps fields of one type apart, each at its place.
struct Span {
    std::string from;
    std::string to;
    std::int64_t start = 0;
    std::int64_t end = 0;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("from", &Span::from), field("to", &Span::to),
                                               field("start", &Span::start), field("end", &Span::end));
    }();
    friend bool operator==(const Span& a, const Span& b) { return fields.equal(a, b); }
};

} // namespace

// Specializations of std::hash cannot be declared inside the unnamed namespace, so it is closed
// here and opened again below.
template <> struct std::hash<Note> : FieldTableHash<Note> {};
template <> struct std::hash<Label> : FieldTableHash<Label> {};
template <> struct std::hash<Span> : FieldTableHash<Span> {};

namespace {

// The two spellings are canonically equivalent but differ in bytes, five here and six in the next,
// which is what separates the two text policies.
const std::string composed = "caf\xC3\xA9";    // "café" with U+00E9
const std::string decomposed = "cafe\xCC\x81"; // "café" with "e" and U+0301

DecodingError decodingFailure(const std::string& text) {
    try {
        (void)JSONDecoder().decode<std::vector<Note>>(text);
    } catch (const DecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "decoded without error: " << text;
    return DecodingError::dataCorrupted({}, "none");
}

TEST(FieldTable, WritesKeysInTableOrderAndEachAbsenceItsWay) {
    const Note bare{"t", std::nullopt, std::nullopt, {}, 2, true};
    const Note full{"t", "s", 4, {"a", "b"}, 2, false};
    struct Case {
        Note note;
        JSONEncodingOptions options;
        const char* expected;
    };
    // In the bare note the subtitle's key is gone while rank stays as null and tags as an empty
    // list. Sorting the keys changes only their order in the text, so the result still decodes to
    // the same note.
    const Case cases[] = {
        {bare, {}, R"({"title":"t","rank":null,"tags":[],"weight":2,"pinned":true})"},
        {full, {}, R"({"title":"t","subtitle":"s","rank":4,"tags":["a","b"],"weight":2,"pinned":false})"},
        {full,
         {.sortedKeys = true},
         R"({"pinned":false,"rank":4,"subtitle":"s","tags":["a","b"],"title":"t","weight":2})"},
    };
    for (const auto& c : cases) {
        const std::string text = JSONEncoder(c.options).encode(c.note);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(JSONDecoder().decode<Note>(text), c.note) << text;
    }
}

TEST(FieldTable, ReadsMissingAndNullAsAbsentOrAsTheDefault) {
    // The weight of 1.5 comes from the table's default, not from the member's own initializer,
    // which is 0.
    const Note expected{"t", std::nullopt, std::nullopt, {}, 1.5, true};
    // Missing keys and explicit nulls must read alike for these fields, and a key the table does
    // not know is ignored.
    const char* forms[] = {
        R"({"title":"t","pinned":true})",
        R"({"title":"t","subtitle":null,"rank":null,"tags":null,"weight":null,"pinned":true})",
        R"({"title":"t","rank":null,"pinned":true,"unknown":1})",
    };
    for (const char* text : forms) {
        EXPECT_EQ(JSONDecoder().decode<Note>(text), expected) << text;
    }
}

TEST(FieldTable, ReportsDecodingErrorsAtTheMembersPath) {
    using K = DecodingError::Kind;
    struct Case {
        const char* second;
        K kind;
        const char* path;
    };
    // Every path starts with 1 because the faulty record is the second element, after a good one.
    // A missing key, a null and a wrong type are three separate kinds, and pinned is required even
    // though its member has an initializer. In a list the path goes on to the element, as in
    // 1.tags.0.
    const Case cases[] = {
        {R"({"pinned":true})", K::keyNotFound, "1.title"},
        {R"({"title":"t"})", K::keyNotFound, "1.pinned"},
        {R"({"title":null,"pinned":true})", K::valueNotFound, "1.title"},
        {R"({"title":"t","pinned":"yes"})", K::typeMismatch, "1.pinned"},
        {R"({"title":"t","subtitle":1,"pinned":true})", K::typeMismatch, "1.subtitle"},
        {R"({"title":"t","rank":"1","pinned":true})", K::typeMismatch, "1.rank"},
        {R"({"title":"t","tags":[1],"pinned":true})", K::typeMismatch, "1.tags.0"},
        {R"({"title":"t","weight":"heavy","pinned":true})", K::typeMismatch, "1.weight"},
        {R"([])", K::typeMismatch, "1"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"([{"title":"t","pinned":true},)") + c.second + "]";
        const DecodingError error = decodingFailure(text);
        EXPECT_EQ(error.kind(), c.kind) << text << ": " << error.description();
        EXPECT_EQ(error.codingPathText(), c.path) << text;
    }
}

TEST(FieldTable, DecodesARecordWithoutDefaultThroughItsConstructor) {
    // The keys come in the reverse of the table's order, so values must be matched by key before
    // they reach the constructor.
    EXPECT_EQ(JSONDecoder().decode<Label>(R"({"detail":"d","text":"t"})"), (Label{"t", "d"}));
    EXPECT_EQ(JSONDecoder().decode<Label>(R"({"text":"t","detail":null})"), (Label{"t", std::nullopt}));
    EXPECT_EQ(JSONEncoder().encode(Label{"t", std::nullopt}), R"({"text":"t"})");
    try {
        (void)JSONDecoder().decode<Label>(R"({"detail":"d"})");
        ADD_FAILURE() << "decoded without its text";
    } catch (const DecodingError& error) {
        // The missing key has to be reported before a Label is made, since there is no default
        // text to build it with.
        EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound);
        EXPECT_EQ(error.codingPathText(), "text");
    }
}

TEST(FieldTable, EqualityAndHashFollowTheTextPolicy) {
    const Note note{composed, composed, 1, {composed}, 2, true};
    const Note equivalent{decomposed, decomposed, 1, {decomposed}, 2, true};
    EXPECT_EQ(note, equivalent);
    // Equal records must have equal hashes, so the hash has to treat the two spellings as one,
    // just as equality does.
    EXPECT_EQ(std::hash<Note>{}(note), std::hash<Note>{}(equivalent));

    // Every member takes part in equality.
    const std::vector<std::function<void(Note&)>> changes = {
        [](Note& n) { n.title = "cafe"; },  [](Note& n) { n.subtitle.reset(); }, [](Note& n) { n.rank = 2; },
        [](Note& n) { n.tags.clear(); },    [](Note& n) { n.weight = 3; },       [](Note& n) { n.pinned = false; },
        [](Note& n) { n.tags = {"cafe"}; },
    };
    for (std::size_t index = 0; index < changes.size(); ++index) {
        // Each change starts from a fresh copy, so an inequality can come only from the one member
        // changed. The last change keeps the number of tags and alters the text alone.
        Note changed = note;
        changes[index](changed);
        EXPECT_NE(changed, note) << "change " << index;
    }

    const Label label{composed, composed};
    EXPECT_EQ(label, (Label{composed, composed}));
    EXPECT_EQ(std::hash<Label>{}(label), std::hash<Label>{}(Label{composed, composed}));
    // Each text member is changed alone, so the exact policy is shown to reach the optional text
    // as well as the plain one.
    EXPECT_NE(label, (Label{decomposed, composed}));
    EXPECT_NE(label, (Label{composed, decomposed}));
    // Unequal values may share a hash in general. This checks that the two spellings are not
    // folded together before hashing.
    EXPECT_NE(std::hash<Label>{}(label), std::hash<Label>{}(Label{decomposed, decomposed}));
}

TEST(FieldTable, KeepsFieldsOfOneTypeApartInTableOrder) {
    // The values within each pair differ, so a mix-up between two fields of one type would show in
    // the text or in the record read back.
    const Span span{"a", "b", 1, 2};
    const std::string text = JSONEncoder().encode(span);
    EXPECT_EQ(text, R"({"from":"a","to":"b","start":1,"end":2})");
    EXPECT_EQ(JSONDecoder().decode<Span>(text), span);
    EXPECT_NE(span, (Span{"b", "a", 1, 2}));
    EXPECT_NE(span, (Span{"a", "b", 2, 1}));
    // Both pairs are swapped, so the same four values are hashed in other places. A hash that
    // ignored position, such as a plain sum, would come out equal.
    EXPECT_NE(std::hash<Span>{}(span), std::hash<Span>{}(Span{"b", "a", 2, 1}));
}

} // namespace
