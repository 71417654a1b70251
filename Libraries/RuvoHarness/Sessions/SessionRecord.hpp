#pragma once

#include <RuvoHarness/Model/ConversationMessage.hpp>

#include <Platform/Foundation/Coding.hpp>
#include <Platform/Foundation/Date.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace RuvoHarness {

/// One stored session as a session store hands it back: the transcript and when it was last written.
struct SessionRecord {
    struct Payload {
        /// In transcript order.
        std::vector<ConversationMessage> messages;

        void encode(Platform::Foundation::Encoder& encoder) const;
        [[nodiscard]] static Payload decode(const Platform::Foundation::Decoder& decoder);

        friend bool operator==(const Payload&, const Payload&) = default;
    };

    /// 1 in every record this version creates; read back as stored, never compared.
    std::int64_t version = 1;
    /// The id the session was created under.
    std::string sessionID;
    Platform::Foundation::Date savedAt;
    Payload payload;

    /// A record of version 1.
    SessionRecord(std::string sessionID, Platform::Foundation::Date savedAt, Payload payload);

    /// {"payload": {"messages": […]}, "savedAt", "sessionID", "version"}; every key is required on reading and
    /// other keys are ignored.
    void encode(Platform::Foundation::Encoder& encoder) const;
    [[nodiscard]] static SessionRecord decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const SessionRecord&, const SessionRecord&) = default;
};

} // namespace RuvoHarness
