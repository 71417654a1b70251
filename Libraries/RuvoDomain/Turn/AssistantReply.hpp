/*
 * Holds an answer's text and attachments and describes both in one field table, which pairs each
 * JSON key with its member. Equality reads that table, so a new member takes part only once it is
 * listed there.
 */
#pragma once

#include <RuvoDomain/Turn/FileSystemItem.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace RuvoDomain {

/// The assistant's text answer with the files or folders it points to. JSON: {"text":…,"attachments":[…]}.
struct AssistantReply {
    std::string text;
    std::vector<FileSystemItem> attachments;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("text", &AssistantReply::text),
                                                   field("attachments", &AssistantReply::attachments));
    }();
    // The constraint accepts exactly this type, so a value that merely converts to it cannot
    // select this operator.
    template <std::same_as<AssistantReply> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoDomain

template <>
struct std::hash<RuvoDomain::AssistantReply> : Platform::Foundation::FieldTableHash<RuvoDomain::AssistantReply> {};
