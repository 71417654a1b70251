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
    std::optional<std::string> query;
    std::vector<FileSystemItem> attachments;

    friend bool operator==(const DirectToolCall& a, const DirectToolCall& b);

    void encode(Platform::Foundation::Encoder& encoder) const;
    static DirectToolCall decode(const Platform::Foundation::Decoder& decoder);
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::DirectToolCall> {
    std::size_t operator()(const RuvoDomain::DirectToolCall& call) const {
        return Platform::Foundation::hashValues(call.toolName, call.toolID, call.query, call.attachments);
    }
};
