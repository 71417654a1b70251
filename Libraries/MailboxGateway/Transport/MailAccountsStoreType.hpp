#pragma once

#include <Platform/SignIn/AuthSession.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MailboxGateway {

/// Where the connected accounts' authorization sessions are kept, one per e-mail address.
class MailAccountsStoreType {
public:
    virtual ~MailAccountsStoreType() = default;

    /// Stores `session` as the authorization of `email`.
    virtual void save(const Platform::SignIn::AuthSession& session, std::string_view email) = 0;
    /// The session stored for `email`; none when there is none or the stored one cannot be used. Throws on other
    /// failures of the store.
    [[nodiscard]] virtual std::optional<Platform::SignIn::AuthSession> authSession(std::string_view email) = 0;
    /// Deletes the authorization of `email`.
    virtual void removeAuthSession(std::string_view email) = 0;
    /// The addresses that have a stored authorization.
    [[nodiscard]] virtual std::vector<std::string> accountEmails() = 0;
};

} // namespace MailboxGateway
