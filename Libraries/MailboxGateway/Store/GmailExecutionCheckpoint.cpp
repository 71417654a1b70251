#include <MailboxGateway/Store/GmailExecutionCheckpoint.hpp>

#include <Platform/Foundation/JSONCoding.hpp>

#include <vector>

namespace MailboxGateway {

void GmailExecutionCheckpoint::encode(Platform::Foundation::Encoder& encoder) const {
    auto c = encoder.container();
    c.encode("executionID", executionID);
    c.encode("accountEmail", accountEmail);
    c.encode("operationKind", operationKind);
    c.encode("processedIDs", std::vector<std::string>(processedIDs.begin(), processedIDs.end()));
    c.encode("targetCount", targetCount);
    c.encode("createdAt", createdAt);
    c.encode("updatedAt", updatedAt);
}

GmailExecutionCheckpoint GmailExecutionCheckpoint::decode(const Platform::Foundation::Decoder& decoder) {
    using Platform::Foundation::Date;
    auto c = decoder.container();
    auto ids = c.decode<std::vector<std::string>>("processedIDs");
    return {c.decode<std::string>("executionID"),
            c.decode<std::string>("accountEmail"),
            c.decode<std::string>("operationKind"),
            std::set<std::string>(ids.begin(), ids.end()),
            c.decode<std::int64_t>("targetCount"),
            c.decode<Date>("createdAt"),
            c.decode<Date>("updatedAt")};
}

} // namespace MailboxGateway
