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

    friend bool operator==(const AssistantReply& a, const AssistantReply& b);

    void encode(Platform::Foundation::Encoder& encoder) const;
    static AssistantReply decode(const Platform::Foundation::Decoder& decoder);
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::AssistantReply> {
    std::size_t operator()(const RuvoDomain::AssistantReply& reply) const {
        return Platform::Foundation::hashValues(reply.text, reply.attachments);
    }
};
