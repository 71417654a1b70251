#include <MailboxGateway/Transport/RedactedTag.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <fmt/format.h>

#include <cstdint>

namespace MailboxGateway {

std::string redactedTag(std::string_view text) {
    // The low halves of FNV-1a-64's offset basis and prime: 32-bit arithmetic gives the low 32 bits of the
    // 64-bit hash, because the high halves never reach the low bits.
    std::uint32_t hash = 2216829733u;
    for (const char byte : text) {
        hash ^= static_cast<std::uint8_t>(byte);
        hash *= 435u;
    }
    return fmt::format("{:08x}", hash);
}

std::string accountTag(std::string_view email) {
    std::string tag = redactedTag(email);
    const auto at = email.rfind('@');
    if (at == std::string_view::npos || at + 1 == email.size()) {
        return tag;
    }
    return Platform::Foundation::Unicode::lowercased(email.substr(at + 1)) + "#" + tag;
}

} // namespace MailboxGateway
