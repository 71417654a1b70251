/*
 * Checks base64 in both directions, directly and through the JSON encoder and decoder, and that
 * malformed text is refused.
 */
#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

using namespace Platform::Foundation;

namespace {

TEST(Data, WritesBase64) {
    struct Case {
        std::string bytes;
        const char* base64;
    };
    // One, two and three bytes end in two, one and no padding signs. The last case needs an
    // explicit length, as its zero byte would end a C string.
    const Case cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                          {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xFF\xFE\x00", 3), "//4A"}};
    for (const Case& c : cases) {
        const Data data = Data::fromString(c.bytes);
        EXPECT_EQ(data.base64EncodedString(), c.base64);
        EXPECT_EQ(Data::fromBase64(c.base64), data) << c.base64;
    }
    const Data data = Data::fromString(std::string_view("\xFF\xFE\x00", 3));
    EXPECT_EQ(JSONEncoder().encode(data), R"("\/\/4A")");
    EXPECT_EQ(JSONEncoder({.escapesSlashes = false}).encode(data), R"("//4A")");
    EXPECT_EQ(JSONDecoder().decode<Data>(R"("//4A")"), data);
}

TEST(Data, RejectsTextThatIsNotBase64) {
    // The cases cover missing, excess and misplaced padding, white space, and the "-" and "_" of
    // the URL alphabet.
    const char* cases[] = {"Zg", "Zg=", "Z===", "====", "Zm9v\n", "Zm 9", "Zg==Zm9v", "Zm-_", "Zm=v"};
    for (const char* text : cases) {
        EXPECT_FALSE(Data::fromBase64(text)) << text;
    }
    try {
        (void)JSONDecoder().decode<std::map<std::string, Data>>(R"({"blob":"Zg"})");
        ADD_FAILURE();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
        // The path names the map key whose value failed.
        EXPECT_EQ(error.codingPathText(), "blob");
    }
}

} // namespace
