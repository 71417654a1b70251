#pragma once

namespace MailboxGateway {

/// Which changes a history read asks for.
enum class GmailHistoryScope { labels, labelsAndMessages, messages };

} // namespace MailboxGateway
