#pragma once

#include <RuvoDomain/Turn/ChatRequestSource.hpp>
#include <RuvoDomain/Turn/FileSystemItem.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RuvoDomain {

/// A request of the user: its text, the attached files and folders, the workflow it runs under and where it came
/// from.
///
/// JSON: {"text":…,"attachments":[…],"workflow":…,"source":…}; "workflow" and "source" are left out when absent.
struct UserQuery {
    std::string text;
    std::vector<FileSystemItem> attachments;
    std::optional<std::string> workflow;
    std::optional<ChatRequestSource> source;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("text", &UserQuery::text),
                                                   field("attachments", &UserQuery::attachments),
                                                   field("workflow", &UserQuery::workflow).omittedWhenAbsent(),
                                                   field("source", &UserQuery::source).omittedWhenAbsent());
    }();
    template <std::same_as<UserQuery> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::UserQuery> : Platform::Foundation::FieldTableHash<RuvoDomain::UserQuery> {};
