/*
 * Writes a session record as keyed values and reads it back. Both directions go from the record
 * down through its payload to the messages, each level using a container of its own, so a key name
 * changed on one side has to change on the other too.
 */
#include <RuvoHarness/Sessions/SessionRecord.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

namespace RuvoHarness {

void SessionRecord::Payload::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("messages", messages);
}

SessionRecord::Payload SessionRecord::Payload::decode(const Platform::Foundation::Decoder& decoder) {
    return Payload{decoder.container().decode<std::vector<ConversationMessage>>("messages")};
}

SessionRecord::SessionRecord(std::string sessionID, Platform::Foundation::Date savedAt, Payload payload)
    : sessionID(std::move(sessionID)), savedAt(savedAt), payload(std::move(payload)) {}

void SessionRecord::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("payload", payload);
    container.encode("savedAt", savedAt);
    container.encode("sessionID", sessionID);
    container.encode("version", version);
}

SessionRecord SessionRecord::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    SessionRecord record(container.decode<std::string>("sessionID"),
                         container.decode<Platform::Foundation::Date>("savedAt"), container.decode<Payload>("payload"));
    // The constructor leaves the version at 1, so the stored number is assigned afterwards: a
    // record saved with 2 comes back with 2.
    record.version = container.decode<std::int64_t>("version");
    return record;
}

} // namespace RuvoHarness
