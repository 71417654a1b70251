#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>

using namespace Platform::Foundation;

namespace {

std::string joined(const std::vector<std::string>& keys) {
    std::string text;
    for (const auto& key : keys) {
        text += key + ",";
    }
    return text;
}

/// Reads what it finds through every kind of container and notes it, so that two ways of reading a document can
/// be compared by their notes.
struct Probe {
    std::string seen;

    static Probe decode(const Decoder& decoder) {
        std::string seen;
        const auto c = decoder.container();
        seen += "keys=" + joined(c.allKeys());
        seen += " has_a=" + std::to_string(c.contains("a")) + " nil_b=" + std::to_string(c.decodeNil("b"));
        seen += " object=" + JSONWriter::write(JSONValue(c.object())) + " value=" + JSONWriter::write(decoder.value());
        if (c.contains("a")) {
            seen += " a=" + JSONWriter::write(c.decode<JSONValue>("a"));
        }
        if (const auto text = c.decodeIfPresent<std::string>("json")) {
            // A document read while this one is being read.
            seen += " json=" + std::to_string(JSONDecoder().decode<std::vector<int>>(*text).size());
        }
        if (c.contains("list")) {
            auto list = c.nestedUnkeyedContainer("list");
            seen += " list" + std::to_string(list.count()) + "=";
            while (!list.isAtEnd()) {
                if (list.decodeNil()) {
                    seen += "nil,";
                } else if (list.currentIndex() == 3) {
                    seen += "[" + joined(list.nestedContainer().allKeys()) + "]";
                } else {
                    seen += std::to_string(list.decode<std::int64_t>()) + ",";
                }
            }
            seen += std::to_string(list.decodeNil());
            try {
                (void)list.decode<int>();
            } catch (const DecodingError& error) {
                seen += " end at " + error.codingPathText();
            }
        }
        return Probe{seen};
    }
};

struct Shapes {
    std::string seen;

    static Shapes decode(const Decoder& decoder) {
        const auto c = decoder.container();
        std::string seen;
        for (const auto& [key, value] : c.decode<std::map<std::string, int>>("map")) {
            seen += key + "=" + std::to_string(value) + ",";
        }
        seen += " deep=" + std::to_string(c.nestedContainer("deep").decode<std::optional<double>>("x").value_or(-1));
        const auto unionCase = decodeUnionCase(c.decoder("u"), {"one", "two"}, "U");
        seen += " u=" + std::string(unionCase.name) + std::to_string(unionCase.value<int>());
        seen += " raw=" + std::to_string(c.decoder("n").decode<std::uint8_t>());
        return Shapes{seen};
    }
};

template <typename T> std::string outcome(const std::function<T()>& read) {
    try {
        return "read: " + read().seen;
    } catch (const DecodingError& error) {
        return "failed: " + std::to_string(static_cast<int>(error.kind())) + " at '" + error.codingPathText() + "' " +
               error.typeName() + ": " + error.debugDescription();
    }
}

TEST(ParsedDecoding, ReadingTheParseInPlaceMatchesReadingTheTree) {
    std::string manyKeys = R"({"deep":{},"u":{"one":{"_0":1}},"n":1,"map":{)";
    for (int i = 0; i < 40; ++i) {
        manyKeys += "\"k" + std::to_string(i % 30) + "\":" + std::to_string(i) + ",";
    }
    manyKeys += R"("k3":-3}})";
    const std::string probes[] = {
        R"({"a":1,"b":null,"a":[2,{"x":true}],"list":[1,null,3,{"p":1,"q":2,"p":3}],"a":{"z":"last"}})",
        R"({"a":"x","list":[1,"two"]})",
        R"({"list":{}})",
        R"({"json":"[1,2,3]","list":[]})",
        R"({"json":"[1,2","list":[]})",
        R"({"a":18446744073709551616,"list":[9223372036854775807]})",
        R"({"a":3e0,"list":[1.0e2,-0.0]})",
        R"({"list":[1.5]})",
        R"([1])",
        R"(null)",
    };
    for (const std::string& text : probes) {
        EXPECT_EQ(outcome<Probe>([&] { return JSONDecoder().decode<Probe>(text); }),
                  outcome<Probe>([&] { return JSONDecoder().decodeFromValue<Probe>(JSONReader::read(text)); }))
            << text;
    }
    const std::string shapes[] = {
        R"({"map":{"k":1,"j":2,"k":3},"deep":{"x":1.5},"u":{"two":{"_0":2}},"n":255})",
        manyKeys,
        R"({"map":{"k":"v"},"deep":{},"u":{"one":{"_0":1}},"n":1})",
        R"({"map":{},"deep":{"x":"s"},"u":{"one":{"_0":1}},"n":1})",
        R"({"map":{},"deep":{},"u":{"one":{"_0":1},"two":{}},"n":1})",
        R"({"map":{},"deep":{},"u":{"one":null},"n":1})",
        R"({"map":{},"deep":{},"u":[],"n":1})",
        R"({"map":{},"deep":{},"u":{"one":{"_0":1}},"n":256})",
        R"({"map":{},"deep":[],"u":{"one":{"_0":1}},"n":1})",
    };
    for (const std::string& text : shapes) {
        EXPECT_EQ(outcome<Shapes>([&] { return JSONDecoder().decode<Shapes>(text); }),
                  outcome<Shapes>([&] { return JSONDecoder().decodeFromValue<Shapes>(JSONReader::read(text)); }))
            << text;
    }
    // The notes themselves, once, so that both readings cannot agree on nothing.
    EXPECT_EQ(outcome<Shapes>([&] { return JSONDecoder().decode<Shapes>(shapes[0]); }),
              "read: j=2,k=3, deep=1.500000 u=two2 raw=255");
}

} // namespace
