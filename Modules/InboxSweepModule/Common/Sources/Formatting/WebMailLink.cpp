#include <InboxSweepModule/Common/Sources/Formatting/WebMailLink.hpp>

#include <Platform/Foundation/Unicode.hpp>

namespace InboxSweepModule {
namespace {

namespace Unicode = Platform::Foundation::Unicode;

/// Trimmed, or none when empty or holding a character that would change the address's structure.
std::optional<std::string_view> linkComponent(std::string_view value) {
    const auto trimmed = Unicode::trimmingWhitespaceAndNewlines(value);
    if (trimmed.empty() || trimmed.find_first_of("&/?%") != std::string_view::npos) {
        return std::nullopt;
    }
    for (const char32_t scalar : Unicode::scalars(trimmed)) {
        if (Unicode::isWhitespaceOrNewline(scalar)) {
            return std::nullopt;
        }
    }
    return trimmed;
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string percentEncoded(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            result += c;
        } else {
            result += '%';
            result += digits[byte >> 4];
            result += digits[byte & 0x0F];
        }
    }
    return result;
}

} // namespace

std::optional<Platform::Foundation::URL>
webMailURL(std::string_view messageID, const InboxSweepModuleDomain::EmailAccount& account, const WebMailHosts& hosts) {
    const auto identifier = linkComponent(messageID);
    const auto address = linkComponent(account.email());
    if (!identifier || !address) {
        return std::nullopt;
    }
    const auto inner = "https://" + hosts.webMailHost + "/mail/?authuser=" + std::string(*address) + "#all/" +
                       std::string(*identifier);
    return Platform::Foundation::URL::parse("https://" + hosts.accountChooserHost + "/AccountChooser?Email=" +
                                            percentEncoded(*address) + "&continue=" + percentEncoded(inner));
}

} // namespace InboxSweepModule
