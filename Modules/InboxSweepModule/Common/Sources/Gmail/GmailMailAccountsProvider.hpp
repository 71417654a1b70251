#pragma once

#include <InboxSweepModuleDomain/Contracts/MailServiceContracts.hpp>

#include <MailboxGateway/Accounts/GmailAuthorizationProvider.hpp>
#include <MailboxGateway/MailboxGatewayFactoryType.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/LogKit/LogCategory.hpp>

#include <functional>
#include <memory>
#include <string>

namespace InboxSweepModule {

/// The cleanup domain's accounts provider over the mail library's factory: a new authorization provider for every
/// sign-in and unlink, the accounts store for every listing. Keeps nothing between calls.
class GmailMailAccountsProvider final : public InboxSweepModuleDomain::MailAccountsProviderType {
public:
    using Now = std::function<Platform::Foundation::Date()>;

    explicit GmailMailAccountsProvider(
        std::shared_ptr<MailboxGateway::MailboxGatewayFactoryType> factory, Now now = Platform::Foundation::Date::now,
        Platform::LogKit::LogCategory category = Platform::LogKit::LogCategory("email.cleanup"));

    /// The address lower-cased; every failure is logged before it is mapped.
    InboxSweepModuleDomain::MailPublisher<InboxSweepModuleDomain::EmailAccount, InboxSweepModuleDomain::MailAuthError>
    signIn(const std::optional<std::string>& loginHint) override;
    /// Hands the library the address unchanged; any failure is `failed` "unlink_failed".
    InboxSweepModuleDomain::MailPublisher<InboxSweepModuleDomain::Unlinked, InboxSweepModuleDomain::MailAuthError>
    unlink(const InboxSweepModuleDomain::EmailAccount& account) override;
    /// One `connectedAt` for the whole call; empty, with a warning, when the store cannot be read.
    std::vector<InboxSweepModuleDomain::EmailAccount> connectedAccounts() override;

    /// The case name, or "signInFailed [" + the underlying error chain + "]".
    [[nodiscard]] static std::string description(const MailboxGateway::GmailAuthorizationProviderError& error);
    /// "domain code" of the error and its underlying errors, outermost first, at most four, joined by " ← ".
    [[nodiscard]] static std::string errorChain(const std::shared_ptr<const Platform::SignIn::SignInError>& error);
    [[nodiscard]] static InboxSweepModuleDomain::MailAuthError
    authError(const MailboxGateway::GmailAuthorizationProviderError& error);

private:
    const std::shared_ptr<MailboxGateway::MailboxGatewayFactoryType> factory_;
    const Now now_;
    const Platform::LogKit::LogCategory category_;
};

} // namespace InboxSweepModule
