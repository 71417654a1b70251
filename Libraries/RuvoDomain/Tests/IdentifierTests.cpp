/*
 * Checks the two identifier types: Phantom, a value marked with the type it belongs to, and
 * RuvoToolID, a pair of manifest and command. For both, equality and hash treat canonically
 * equivalent Unicode as the same, and the JSON form is an object with fixed keys. Compile-time
 * checks keep differently marked identifiers apart, while the tests cover printing and the dotted
 * text form.
 */
#include <RuvoDomain/Phantom.hpp>
#include <RuvoDomain/Turn/RuvoToolID.hpp>

#include "CodingTestSupport.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

using namespace RuvoDomain;
using namespace RuvoDomain::Testing;

namespace {

using ChatID = Phantom<Chat, UUID>;
using ToolCallID = Phantom<ToolCall, std::string>;

const auto uuid = *UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

// These hold at compile time. The first rules out implicit conversion between identifiers of
// different types, the second explicit construction too, and the third makes wrapping a bare UUID
// an explicit step.
static_assert(!std::is_convertible_v<Phantom<Chat, UUID>, Phantom<TurnEvent, UUID>>);
static_assert(!std::is_constructible_v<Phantom<Chat, UUID>, Phantom<TurnEvent, UUID>>);
static_assert(!std::is_convertible_v<UUID, Phantom<Chat, UUID>>);

TEST(Phantom, EqualValuesGiveEqualIdentifiersWithEqualHashes) {
    const ChatID a(uuid);
    const ChatID b(uuid);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ChatID>{}(a), std::hash<ChatID>{}(b));
    // Relies on a random UUID not matching the fixed one, which is a negligible chance.
    EXPECT_NE(a, ChatID(UUID::random()));

    const ToolCallID composed("caf\xC3\xA9");
    const ToolCallID decomposed("cafe\xCC\x81");
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<ToolCallID>{}(composed), std::hash<ToolCallID>{}(decomposed));
}

TEST(Phantom, IsAnObjectWithTheSingleKeyValue) {
    EXPECT_EQ(encoded(ChatID(uuid)), R"({"value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"})");
    // The slash is written as it is, without the backslash that JSON would allow before it.
    EXPECT_EQ(encoded(ToolCallID("toolu_01/x")), R"({"value":"toolu_01/x"})");

    EXPECT_EQ(decoded<ChatID>(R"({"value":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","other":1})"), ChatID(uuid));
    EXPECT_EQ(decoded<ToolCallID>(R"({"extra":true,"value":"call"})"), ToolCallID("call"));
}

TEST(Phantom, ReadingErrors) {
    // Anything but an object fails at the root with an empty path. Keys match by exact case, so
    // "Value" counts as missing, and a UUID cut short is corrupted data, not a wrong type.
    const DecodingCase cases[] = {
        {"bare UUID text", R"("E621E1F8-C36C-495A-93FC-0C247A3E6E5F")", Kind::typeMismatch, ""},
        {"bare number", "1", Kind::typeMismatch, ""},
        {"missing value", R"({"Value":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"})", Kind::keyNotFound, "value"},
        {"null value", R"({"value":null})", Kind::valueNotFound, "value"},
        {"bad UUID", R"({"value":"E621E1F8-C36C-495A-93FC"})", Kind::dataCorrupted, "value"},
    };
    expectDecodingFailures<ChatID>(cases);
}

TEST(Phantom, PrintsTheTypeThenTheValue) {
    const std::string text = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    EXPECT_EQ(describing(Phantom<Chat, UUID>(uuid)), "Phantom<Chat, UUID>(value: " + text + ")");
    EXPECT_EQ(describing(Phantom<TurnEvent, UUID>(uuid)), "Phantom<TurnEvent, UUID>(value: " + text + ")");
    EXPECT_EQ(describing(Phantom<AnyChatMessage, UUID>(uuid)), "Phantom<AnyChatMessage, UUID>(value: " + text + ")");
    EXPECT_EQ(describing(Phantom<ConfirmationCard, UUID>(uuid)),
              "Phantom<ConfirmationCard, UUID>(value: " + text + ")");
    EXPECT_EQ(describing(Phantom<FolderCard, UUID>(uuid)), "Phantom<FolderCard, UUID>(value: " + text + ")");
    // A std::string is shown as String, in quotes and with inner quotes escaped, whereas a UUID is
    // printed bare.
    EXPECT_EQ(describing(Phantom<ToolCall, std::string>("call \"1\"")),
              R"(Phantom<ToolCall, String>(value: "call \"1\""))");
}

TEST(RuvoToolID, ParsesTheDottedForm) {
    struct Case {
        std::string text;
        std::optional<RuvoToolID> expected;
    };
    // At least one dot is needed, and the first two parts are taken: "m.c.d" gives m and c, and
    // the d is dropped. Empty parts are kept, so "." is valid and gives two empty strings.
    const Case cases[] = {
        {"m.c", RuvoToolID("m", "c")},
        {"m.c.d", RuvoToolID("m", "c")},
        {"m.", RuvoToolID("m", "")},
        {".c", RuvoToolID("", "c")},
        {".", RuvoToolID("", "")},
        {"m", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RuvoToolID::make(c.text), c.expected) << c.text;
    }
}

TEST(RuvoToolID, WritesTheDottedFormUnescaped) {
    const RuvoToolID toolID("com.example", "scan");
    EXPECT_EQ(toolID.tarnToolID(), "com.example.scan");
    EXPECT_EQ(toolID.uniqueID(), toolID.tarnToolID());
    EXPECT_EQ(RuvoToolID("m", "").tarnToolID(), "m.");
    // The dotted form cannot always be read back. The manifest "com.example" holds a dot itself,
    // so "com.example.scan" splits into com and example, and scan is lost.
    EXPECT_EQ(RuvoToolID::make(toolID.tarnToolID()), RuvoToolID("com", "example"));
}

TEST(RuvoToolID, EqualityHashAndJSON) {
    EXPECT_NE(RuvoToolID("a", "b"), RuvoToolID("b", "a"));
    EXPECT_EQ(std::hash<RuvoToolID>{}(RuvoToolID("caf\xC3\xA9", "x")),
              std::hash<RuvoToolID>{}(RuvoToolID("cafe\xCC\x81", "x")));
    EXPECT_EQ(RuvoToolID("caf\xC3\xA9", "x"), RuvoToolID("cafe\xCC\x81", "x"));

    EXPECT_EQ(encoded(RuvoToolID("m", "c")), R"({"manifestID":"m","commandID":"c"})");
    // Keys are read in any order, though they are written with the manifest first.
    EXPECT_EQ(decoded<RuvoToolID>(R"({"commandID":"c","x":0,"manifestID":"m"})"), RuvoToolID("m", "c"));
    const DecodingCase cases[] = {
        {"missing command", R"({"manifestID":"m"})", Kind::keyNotFound, "commandID"},
        {"number as manifest", R"({"manifestID":1,"commandID":"c"})", Kind::typeMismatch, "manifestID"},
    };
    expectDecodingFailures<RuvoToolID>(cases);
}

} // namespace
