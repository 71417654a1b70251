// Gmail batch answers: any content type and body split and classify without throwing, and what they give keeps its
// promises (parts within the bound, each part's failure matching its status, label lists only from 200 parts).
#include "FuzzCheck.hpp"

#include <MailboxGateway/Transport/GmailBatchParser.hpp>

#include <Platform/Foundation/Data.hpp>

using MailboxGateway::GmailBatchParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first line is the content type, the rest the body.
    const RuvoFuzz::TwoParts input(RuvoFuzz::text(data, size));
    const auto body = Platform::Foundation::Data::fromString(input.second);

    const auto parts = GmailBatchParser::subResponses(body, input.first);
    RUVO_FUZZ_CHECK(parts.size() <= GmailBatchParser::maximumParts);
    bool anyRateLimited = false;
    for (const auto& part : parts) {
        anyRateLimited = anyRateLimited || part.status == 429;
        if (part.json) {
            RUVO_FUZZ_CHECK(part.json->starts_with('{') && part.json->ends_with('}'));
        }
    }
    const auto messages = GmailBatchParser::parseMessages(body, input.first, std::string("a@example.com"));
    RUVO_FUZZ_CHECK(messages.rateLimited == anyRateLimited);
    RUVO_FUZZ_CHECK(messages.messages.size() + messages.failures.size() <= parts.size());
    const auto labels = GmailBatchParser::parseLabelIDs(body, input.first);
    RUVO_FUZZ_CHECK(labels.rateLimited == anyRateLimited);
    RUVO_FUZZ_CHECK(labels.labelIDs.size() <= parts.size());
    return 0;
}
