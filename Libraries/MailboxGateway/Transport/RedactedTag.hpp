#pragma once

#include <string>
#include <string_view>

namespace MailboxGateway {

/// Eight lowercase hexadecimal digits that log lines print in place of an address: the low 32 bits of FNV-1a-64
/// over the text's bytes, unchanged (no lowercasing, no trimming).
///
/// This is a pseudonym, not anonymisation: the hash is unsalted and 32 bits wide, so anyone who guesses an address
/// can confirm it against a tag. It keeps addresses out of log text; it does not hide who a line is about.
[[nodiscard]] std::string redactedTag(std::string_view text);

/// The lowercased domain (the text after the last "@"), "#", and `redactedTag` of the whole address; the bare tag
/// when there is no "@" or nothing after it.
[[nodiscard]] std::string accountTag(std::string_view email);

} // namespace MailboxGateway
