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

    friend bool operator==(const SessionListing&, const SessionListing&) = default;

    void encode(Platform::Foundation::Encoder& encoder) const;
    static SessionListing decode(const Platform::Foundation::Decoder& decoder);
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::SessionListing> {
    std::size_t operator()(const RuvoDomain::SessionListing& listing) const {
        return Platform::Foundation::hashValues(listing.chatID, listing.updatedAt, listing.messagesCount);
    }
};
