/*
 * Describes a directly started tool call as plain data: the tool's name and identifier, an
 * optional query and attachments. A single field table pairs the JSON keys with the members and
 * drives equality, so a member missing from it would be ignored when two calls are compared.
 */
#pragma once

#include <RuvoDomain/Turn/FileSystemItem.hpp>
#include <RuvoDomain/Turn/RuvoToolID.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RuvoDomain {

/// A tool call that the user started directly.
///
/// JSON: {"toolName":…,"toolID":{…},"query":…,"attachments":[…]}; "query" is left out when absent.
struct DirectToolCall {
    std::string toolName;
    RuvoToolID toolID;
    // An absent query and an empty one are different states; only the absent one drops the key
    // from the JSON.
    std::optional<std::string> query;
    std::vector<FileSystemItem> attachments;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        // The key texts are the stored format, so renaming a member is harmless but changing its
        // key is not.
        return fieldTable<TextEquality::canonical>(field("toolName", &DirectToolCall::toolName),
                                                   field("toolID", &DirectToolCall::toolID),
                                                   field("query", &DirectToolCall::query).omittedWhenAbsent(),
                                                   field("attachments", &DirectToolCall::attachments));
    }();
    template <std::same_as<DirectToolCall> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoDomain

template <>
struct std::hash<RuvoDomain::DirectToolCall> : Platform::Foundation::FieldTableHash<RuvoDomain::DirectToolCall> {};
