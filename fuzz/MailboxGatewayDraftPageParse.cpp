// Draft list pages: any body either parses or fails with one of the two failures the page parse names (the JSON
// reader's error, or `noData` for a value that is not an object).
#include "FuzzCheck.hpp"

#include <MailboxGateway/Executor/GmailWriteTransport.hpp>
#include <MailboxGateway/Transport/GmailMessagesError.hpp>

#include <Platform/Foundation/JSONReader.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(RuvoFuzz::text(data, size));
    bool isJSON = true;
    bool isObject = false;
    try {
        isObject = Platform::Foundation::JSONReader::read(body).objectValue() != nullptr;
    } catch (...) {
        isJSON = false;
    }
    try {
        (void)MailboxGateway::GmailDraftPage::parse(body);
        RUVO_FUZZ_CHECK(isObject);
    } catch (const MailboxGateway::GmailMessagesError& error) {
        RUVO_FUZZ_CHECK(isJSON && !isObject);
        RUVO_FUZZ_CHECK(error.value() == MailboxGateway::GmailMessagesError::Case::noData);
    } catch (...) {
        RUVO_FUZZ_CHECK(!isJSON);
    }
    return 0;
}
