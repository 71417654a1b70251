#pragma once

#include <exception>
#include <string>

namespace MailboxGateway {

/// A short text for log lines and telemetry, for any error, first match wins: a `GmailRequestFailure`'s reason
/// text; "DatabaseError(" + primary result code + ": " + message (or "no message") + ")"; "sessionInvalid" or
/// "rateLimitRetriesExhausted" (never the address); "cancelled"; else the error's demangled dynamic type name.
[[nodiscard]] std::string gmailFailureReason(const std::exception_ptr& error);

} // namespace MailboxGateway
