#pragma once

#include <Platform/Foundation/Data.hpp>

#include <optional>

namespace MailboxGateway {

/// The bytes of one `messages.attachments.get` answer: its "data" text decoded as URL-safe base64; nothing for
/// any other answer. Never throws.
[[nodiscard]] std::optional<Platform::Foundation::Data> attachmentData(const Platform::Foundation::Data& body);

} // namespace MailboxGateway
