#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <string>

namespace RuvoHarness {

/// One entry of a session store's list (the harness's own listing, apart from the chat domain's).
struct SessionListing {
    std::string sessionID;
    Platform::Foundation::Date modifiedAt;
    std::int64_t messageCount = 0;

    friend bool operator==(const SessionListing&, const SessionListing&) = default;
};

} // namespace RuvoHarness
