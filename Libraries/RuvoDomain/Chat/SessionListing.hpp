/*
 * Summarises a stored session by its chat, its last update and a message count, with no messages
 * in it. As in HarnessSession, one field table names the members for comparison, and the hash
 * comes from the shared base.
 */
#pragma once

#include <RuvoDomain/Phantom.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace RuvoDomain {

/// One stored harness session in a listing.
///
/// JSON: {"chatID":…,"updatedAt":…,"messagesCount":…}, all required.
struct SessionListing {
    Phantom<Chat, UUID> chatID;
    Platform::Foundation::Date updatedAt;
    std::int64_t messagesCount;

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::canonical>(field("chatID", &SessionListing::chatID),
                                                   field("updatedAt", &SessionListing::updatedAt),
                                                   field("messagesCount", &SessionListing::messagesCount));
    }();
    // Being a template limited to exactly this type, the operator takes no part in comparisons
    // that would need a conversion.
    template <std::same_as<SessionListing> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoDomain

template <>
struct std::hash<RuvoDomain::SessionListing> : Platform::Foundation::FieldTableHash<RuvoDomain::SessionListing> {};
