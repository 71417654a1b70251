#pragma once

#include <string_view>

namespace MailboxGateway {

/// On whose behalf a request is made; user actions are served first.
enum class GmailQuotaPriority {
    userAction,
    background,
};

/// The names under which quota waits are counted, per priority.
struct GmailQuotaPriorityName {
    static constexpr std::string_view userAction = "user_action";
    static constexpr std::string_view background = "background";

    GmailQuotaPriorityName() = delete;
};

} // namespace MailboxGateway
