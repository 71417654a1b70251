// Sign-in redirect requests: any bytes reach the listener's request-head parser without a crash; a complete head
// starts with an origin-form target and written out again reads back the same; an incomplete one is still under
// the size limit; a query's parameters, when accepted, encode and read back the same.
#include "FuzzCheck.hpp"

#include <Platform/SignIn/HTTPRequestHead.hpp>

using namespace Platform::SignIn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = RuvoFuzz::text(data, size);
    const auto result = HTTPRequestHeadParser::parse(input);
    if (result.status == HTTPRequestHeadParser::Status::incomplete) {
        RUVO_FUZZ_CHECK(size < HTTPRequestHeadParser::maximumHeadSize);
    }
    if (result.status == HTTPRequestHeadParser::Status::complete) {
        RUVO_FUZZ_CHECK(result.length <= size && result.length <= HTTPRequestHeadParser::maximumHeadSize);
        RUVO_FUZZ_CHECK(result.head.target.starts_with('/'));
        std::string written = result.head.method + " " + result.head.target + " " + result.head.version + "\r\n";
        for (const auto& [name, value] : result.head.fields) {
            written += name + ": " + value + "\r\n";
        }
        written += "\r\n";
        const auto again = HTTPRequestHeadParser::parse(written);
        RUVO_FUZZ_CHECK(again.status == HTTPRequestHeadParser::Status::complete);
        RUVO_FUZZ_CHECK(again.head == result.head);
    }
    const auto query = result.status == HTTPRequestHeadParser::Status::complete ? result.head.query() : input;
    if (const auto parameters = parseQueryParameters(query.value_or(""))) {
        const auto encoded = formEncoded({parameters->begin(), parameters->end()});
        RUVO_FUZZ_CHECK(parseQueryParameters(encoded) == parameters);
    }
    return 0;
}
