#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

#include <cstdint>
#include <set>
#include <string>

namespace MailboxGateway {

/// The resumable state of one run of mail writes for one account. Kept by the store per account and slot.
struct GmailExecutionCheckpoint {
    std::string executionID;
    std::string accountEmail;
    std::string operationKind;
    /// Message ids the run has finished.
    std::set<std::string> processedIDs;
    /// How many ids the whole run covers.
    std::int64_t targetCount = 0;
    Platform::Foundation::Date createdAt;
    Platform::Foundation::Date updatedAt;

    friend bool operator==(const GmailExecutionCheckpoint&, const GmailExecutionCheckpoint&) = default;

    /// Keys "executionID", "accountEmail", "operationKind", "processedIDs" (an array), "targetCount", "createdAt",
    /// "updatedAt". Decoding needs all seven with their types; repeated ids collapse.
    void encode(Platform::Foundation::Encoder& encoder) const;
    static GmailExecutionCheckpoint decode(const Platform::Foundation::Decoder& decoder);
};

} // namespace MailboxGateway
