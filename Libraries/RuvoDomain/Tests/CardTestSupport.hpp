#pragma once

#include "CodingTestSupport.hpp"

#include <Platform/Foundation/JSONCoding.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace CardTestSupport {

namespace Foundation = Platform::Foundation;

using RuvoDomain::Testing::decoded;
using RuvoDomain::Testing::encoded;
using RuvoDomain::Testing::Kind;

inline std::string cardGolden(const std::string& name) {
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

/// One member of a golden document: the object at `path` (keys and array positions joined by ".", "" for the root)
/// and the member's key. Reading must fail without a required member and with it null; an optional one may be
/// missing, and null reads as missing.
struct Member {
    std::string path;
    std::string key;
    bool required;

    [[nodiscard]] std::string fullPath() const { return path.empty() ? key : path + "." + key; }
};

/// `document` with `member` left out, or set to null when `null` is true.
inline Foundation::JSONValue editing(Foundation::JSONValue document, const Member& member, bool null) {
    Foundation::JSONValue* current = &document;
    std::stringstream steps(member.path);
    for (std::string step; !member.path.empty() && std::getline(steps, step, '.');) {
        if (auto* array = current->arrayValue()) {
            current = &array->at(std::stoul(step));
        } else {
            current = current->objectValue()->find(step);
        }
        if (current == nullptr) {
            ADD_FAILURE() << "no " << member.path << " in the document";
            return document;
        }
    }
    auto* object = current->objectValue();
    if (object == nullptr || !object->contains(member.key)) {
        ADD_FAILURE() << "no " << member.fullPath() << " in the document";
        return document;
    }
    if (null) {
        object->insertOrAssign(member.key, Foundation::JSONValue());
        return document;
    }
    Foundation::JSONObject kept;
    for (const auto& [key, value] : *object) {
        if (key != member.key) {
            kept.insertOrAssign(key, value);
        }
    }
    *object = std::move(kept);
    return document;
}

/// Checks every member of `json` in the table: a required member missing fails with key-not-found and null with
/// value-not-found at its path; an optional member missing reads, and null reads the same as missing.
template <typename T> void expectMembers(const std::string& json, std::initializer_list<Member> members) {
    const auto document = Foundation::JSONReader::read(json);
    const Foundation::JSONDecoder decoder;
    for (const auto& member : members) {
        SCOPED_TRACE(member.fullPath());
        const auto missing = editing(document, member, false);
        const auto null = editing(document, member, true);
        if (member.required) {
            for (const auto& [edited, kind] : {std::pair{missing, Foundation::DecodingError::Kind::keyNotFound},
                                               std::pair{null, Foundation::DecodingError::Kind::valueNotFound}}) {
                try {
                    (void)decoder.decodeFromValue<T>(edited);
                    ADD_FAILURE() << "read without " << member.fullPath();
                } catch (const Foundation::DecodingError& error) {
                    EXPECT_EQ(error.kind(), kind) << error.description();
                    EXPECT_EQ(error.codingPathText(), member.fullPath()) << error.description();
                }
            }
        } else {
            EXPECT_EQ(decoder.decodeFromValue<T>(null), decoder.decodeFromValue<T>(missing));
        }
    }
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
