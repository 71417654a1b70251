#pragma once

#include <RuvoDomain/Chat/SessionMessage.hpp>
#include <RuvoDomain/Chat/SessionMetadata.hpp>
#include <RuvoDomain/Phantom.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <functional>
#include <vector>

namespace RuvoDomain {

/// A chat's stored harness session: its metadata and its messages in list order.
///
/// JSON: {"chatID":…,"metadata":…,"messages":[…]}, all required.
struct HarnessSession {
    Phantom<Chat, UUID> chatID;
    SessionMetadata metadata;
    std::vector<SessionMessage> messages;

    friend bool operator==(const HarnessSession&, const HarnessSession&) = default;

    void encode(Platform::Foundation::Encoder& encoder) const;
    static HarnessSession decode(const Platform::Foundation::Decoder& decoder);
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::HarnessSession> {
    std::size_t operator()(const RuvoDomain::HarnessSession& session) const {
        return Platform::Foundation::hashValues(session.chatID, session.metadata, session.messages);
    }
};
