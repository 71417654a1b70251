#pragma once

#include <cstdint>
#include <exception>

namespace MailboxGateway {

/// The number a failure is reported by in a log line: a keychain status, SQLite's extended result code, an errno
/// value; a keychain error of the sign-in library without a status gives its kind's ordinal, and any other error 1.
[[nodiscard]] std::int64_t errorCode(const std::exception_ptr& error);

} // namespace MailboxGateway
