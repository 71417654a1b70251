/*
 * Groups a chat's ID, its metadata and its messages into one value and describes the members once,
 * in a field table. Equality runs through that table, and hashing comes from a shared base
 * instantiated for this struct, so neither lists the members again.
 */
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

    // The lambda gives the using-directive a function body, since one is not allowed at class
    // scope. A member left out of this table would no longer count in operator==.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("chatID", &HarnessSession::chatID),
                                                   field("metadata", &HarnessSession::metadata),
                                                   field("messages", &HarnessSession::messages));
    }();
    template <std::same_as<HarnessSession> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoDomain

template <>
struct std::hash<RuvoDomain::HarnessSession> : Platform::Foundation::FieldTableHash<RuvoDomain::HarnessSession> {};
