#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/Hasher.hpp>

#include <string>

namespace MailboxGateway {

/// A connected mail account as the library reports it. `connectedAt` is when this record was made; it is stored
/// nowhere.
struct GmailAccountModel {
    std::string userEmail;
    Platform::Foundation::Date connectedAt;

    friend bool operator==(const GmailAccountModel&, const GmailAccountModel&) = default;
};

} // namespace MailboxGateway

template <> struct std::hash<MailboxGateway::GmailAccountModel> {
    std::size_t operator()(const MailboxGateway::GmailAccountModel& account) const {
        return Platform::Foundation::hashValues(account.userEmail,
                                                account.connectedAt.timeIntervalSinceReferenceDate());
    }
};
