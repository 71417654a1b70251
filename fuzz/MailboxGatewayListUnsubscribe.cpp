// List-Unsubscribe values: any header text classifies without a crash, and every one-click endpoint is an
// absolute URL with the https scheme (any letter case) and a host.
#include "FuzzCheck.hpp"

#include <MailboxGateway/Executor/UnsubscribeCapability.hpp>

#include <Platform/Foundation/URL.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string header(RuvoFuzz::text(data, size));
    RUVO_FUZZ_CHECK(!MailboxGateway::UnsubscribeCapability::classify(header, false).isOneClick());
    const auto capability = MailboxGateway::UnsubscribeCapability::classify(header, true);
    if (!capability.isOneClick()) {
        return 0;
    }
    const auto url = Platform::Foundation::URL::parse(*capability.endpoint());
    RUVO_FUZZ_CHECK(url.has_value());
    std::string scheme = url->scheme();
    for (auto& c : scheme) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    RUVO_FUZZ_CHECK(scheme == "https");
    const auto host = url->host();
    RUVO_FUZZ_CHECK(host.has_value() && !host->empty());
    return 0;
}
