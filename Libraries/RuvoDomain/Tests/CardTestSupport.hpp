#pragma once

#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace CardTestSupport {

namespace Foundation = Platform::Foundation;

inline std::string golden(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name);
    EXPECT_TRUE(file.good()) << name;
    std::stringstream text;
    text << file.rdbuf();
    auto content = text.str();
    while (!content.empty() && (content.back() == '\n' || content.back() == ' ')) {
        content.pop_back();
    }
    return content;
}

template <typename T> std::string encoded(const T& value) {
    return Foundation::JSONEncoder({.escapesSlashes = false}).encode(value);
}

template <typename T> T decoded(const std::string& json) {
    return Foundation::JSONDecoder().decode<T>(json);
}

/// What reading a document should give: nothing means success, else the error's kind, coding path and, when given,
/// a part of its debug description.
struct ExpectedError {
    Foundation::DecodingError::Kind kind;
    std::string path;
    std::string message = {};
};

template <typename T> std::optional<Foundation::DecodingError> decodingError(const std::string& json) {
    try {
        (void)decoded<T>(json);
    } catch (const Foundation::DecodingError& error) {
        return error;
    }
    return std::nullopt;
}

template <typename T> void expectDecodingError(const std::string& json, const ExpectedError& expected) {
    const auto error = decodingError<T>(json);
    ASSERT_TRUE(error.has_value()) << json;
    EXPECT_EQ(error->kind(), expected.kind) << json << "\n" << error->description();
    EXPECT_EQ(error->codingPathText(), expected.path) << json << "\n" << error->description();
    if (!expected.message.empty()) {
        EXPECT_NE(error->debugDescription().find(expected.message), std::string::npos) << json << "\n"
                                                                                       << error->debugDescription();
    }
}

} // namespace CardTestSupport
