// The web URL a user typed: when one is accepted, it is "http" or "https" with a host, and accepting its own text
// gives it back.
#include "FuzzCheck.hpp"

#include <RuvoFoundationExtensions/URLExtensions.hpp>

#include <cctype>
#include <string>

using RuvoFoundationExtensions::validated;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto url = validated(RuvoFuzz::text(data, size));
    if (!url) {
        return 0;
    }
    std::string scheme = url->scheme();
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    RUVO_FUZZ_CHECK(scheme == "http" || scheme == "https");
    RUVO_FUZZ_CHECK(url->host().has_value());
    RUVO_FUZZ_CHECK(validated(url->absoluteString()) == url);
    return 0;
}
