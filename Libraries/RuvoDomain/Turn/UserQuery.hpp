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

    friend bool operator==(const UserQuery& a, const UserQuery& b);

    void encode(Platform::Foundation::Encoder& encoder) const;
    static UserQuery decode(const Platform::Foundation::Decoder& decoder);
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::UserQuery> {
    std::size_t operator()(const RuvoDomain::UserQuery& query) const {
        return Platform::Foundation::hashValues(query.text, query.attachments, query.workflow, query.source);
    }
};
