#pragma once

#include <RuvoHarness/Model/ConversationMessage.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace RuvoHarness {

/// One stored session as a session store hands it back: the transcript and when it was last written. Its JSON form
/// is {"payload": {"messages": […]}, "savedAt", "sessionID", "version"}; every key is required on reading and other
/// keys are ignored.
struct SessionRecord {
    struct Payload {
        /// In transcript order.
        std::vector<ConversationMessage> messages;

        static constexpr auto fields = [] {
            using namespace Platform::Foundation;
            return fieldTable<TextEquality::exact>(field("messages", &Payload::messages));
        }();
        template <std::same_as<Payload> Same>
        friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
    };

    /// 1 in every record this version creates; read back as stored, never compared.
    std::int64_t version = 1;
    /// The id the session was created under.
    std::string sessionID;
    Platform::Foundation::Date savedAt;
    Payload payload;

    /// An empty record of version 1, for decoding.
    SessionRecord() = default;
    /// A record of version 1.
    SessionRecord(std::string sessionID, Platform::Foundation::Date savedAt, Payload payload)
        : sessionID(std::move(sessionID)), savedAt(savedAt), payload(std::move(payload)) {}

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(
            field("payload", &SessionRecord::payload), field("savedAt", &SessionRecord::savedAt),
            field("sessionID", &SessionRecord::sessionID), field("version", &SessionRecord::version));
    }();
    template <std::same_as<SessionRecord> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoHarness

template <>
struct std::hash<RuvoHarness::SessionRecord::Payload>
    : Platform::Foundation::FieldTableHash<RuvoHarness::SessionRecord::Payload> {};
template <>
struct std::hash<RuvoHarness::SessionRecord> : Platform::Foundation::FieldTableHash<RuvoHarness::SessionRecord> {};
