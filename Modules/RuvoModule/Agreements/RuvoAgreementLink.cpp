/*
 * Recognises the screen's own links by scheme and host alone; a path or query after a known host
 * does not change the result.
 */
#include <RuvoModule/Agreements/RuvoAgreementLink.hpp>

namespace RuvoModule {

std::optional<RuvoAgreementLink> agreementLink(const Platform::Foundation::URL& url) {
    if (url.scheme() != "ruvo-agreement") {
        return std::nullopt;
    }
    const auto host = url.host();
    // The host is optional in a URL, so it has to be checked before it is compared.
    if (!host) {
        return std::nullopt;
    }
    if (*host == "terms") {
        return RuvoAgreementLink::terms;
    }
    if (*host == "privacy") {
        return RuvoAgreementLink::privacy;
    }
    if (*host == "settings") {
        return RuvoAgreementLink::settings;
    }
    return std::nullopt;
}

// Parses first, then applies the same rules as above.
std::optional<RuvoAgreementLink> agreementLink(std::string_view url) {
    const auto parsed = Platform::Foundation::URL::parse(url);
    return parsed ? agreementLink(*parsed) : std::nullopt;
}

} // namespace RuvoModule
