#pragma once

#include <MailboxGateway/Accounts/MailKeychainStoreFactory.hpp>
#include <MailboxGateway/Transport/MailAccountsStoreType.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MailboxGateway {

/// The connected accounts' authorization sessions, one secret-store item each under `serviceName`, its account the
/// address exactly as the sign-in reported it. Holds only configuration; any thread.
class MailAccountsStore final : public MailAccountsStoreType {
public:
    /// Unusable items are reported in `category`.
    MailAccountsStore(std::string serviceName, const std::optional<std::string>& accessGroup,
                      std::shared_ptr<MailKeychainStoreFactoryType> keychainStoreFactory,
                      Platform::LogKit::LogCategory category = gmailAuthLogCategory());

    void save(const Platform::SignIn::AuthSession& session, std::string_view email) override;
    /// None, silently, for a missing item; none after an error line for an unusable one (left in place, so it is
    /// still listed); other failures are thrown unchanged.
    [[nodiscard]] std::optional<Platform::SignIn::AuthSession> authSession(std::string_view email) override;
    void removeAuthSession(std::string_view email) override;
    [[nodiscard]] std::vector<std::string> accountEmails() override;

    [[nodiscard]] const std::string& serviceName() const noexcept { return serviceName_; }
    [[nodiscard]] const Platform::SignIn::KeychainAttributes& keychainAttributes() const noexcept {
        return keychainAttributes_;
    }

private:
    [[nodiscard]] std::shared_ptr<MailAuthSessionStoring> sessionStore(std::string_view email) const;

    std::string serviceName_;
    Platform::SignIn::KeychainAttributes keychainAttributes_;
    std::shared_ptr<MailKeychainStoreFactoryType> keychainStoreFactory_;
    Platform::LogKit::LogCategory category_;
};

} // namespace MailboxGateway
