#pragma once

#include <string_view>

namespace MailboxGateway {

/// The format every sub-request of one batch asks for.
enum class GmailBatchFormat { full, minimal };

/// "full" or "minimal".
[[nodiscard]] constexpr std::string_view gmailBatchFormatText(GmailBatchFormat format) {
    return format == GmailBatchFormat::full ? "full" : "minimal";
}

} // namespace MailboxGateway
