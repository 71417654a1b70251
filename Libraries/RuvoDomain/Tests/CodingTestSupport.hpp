#pragma once

#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <sstream>
#include <string>

namespace RuvoDomain::Testing {

using Kind = Platform::Foundation::DecodingError::Kind;

/// Compact, keys in declaration order, "/" bare: the layout the exact texts of these tests are written in.
inline const Platform::Foundation::JSONEncoder& testEncoder() {
    static const Platform::Foundation::JSONEncoder encoder({.escapesSlashes = false});
    return encoder;
}

template <typename T> std::string encoded(const T& value) {
    return testEncoder().encode(value);
}

template <typename T> T decoded(const std::string& text) {
    return Platform::Foundation::JSONDecoder().decode<T>(text);
}

/// Writes the value, reads it back and expects an equal value; returns the text written.
template <typename T> std::string expectRoundTrip(const T& value) {
    const auto text = encoded(value);
    EXPECT_TRUE(decoded<T>(text) == value) << text;
    return text;
}

/// The text of a golden file below Tests/Golden, without a final line break.
inline std::string golden(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name);
    EXPECT_TRUE(file.good()) << name;
    std::stringstream contents;
    contents << file.rdbuf();
    auto text = contents.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

struct DecodingCase {
    std::string name;
    std::string json;
    Kind kind;
    /// The error's coding path, "content._0.kind".
    std::string path;
    /// Checked when not empty.
    std::string debugDescription = {};
};

/// Expects every case to fail to read as `T` with its kind, path and (when given) debug description.
template <typename T> void expectDecodingFailures(std::span<const DecodingCase> cases) {
    for (const auto& c : cases) {
        try {
            (void)decoded<T>(c.json);
            ADD_FAILURE() << c.name << ": read without error";
        } catch (const Platform::Foundation::DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.name << ": " << error.description();
            EXPECT_EQ(error.codingPathText(), c.path) << c.name << ": " << error.description();
            if (!c.debugDescription.empty()) {
                EXPECT_EQ(error.debugDescription(), c.debugDescription) << c.name;
            }
        }
    }
}

inline constexpr const char* invalidNumberOfKeys = "Invalid number of keys found, expected one.";

} // namespace RuvoDomain::Testing
