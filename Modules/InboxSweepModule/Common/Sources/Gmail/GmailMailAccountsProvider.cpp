#include <InboxSweepModule/Common/Sources/Gmail/GmailMailAccountsProvider.hpp>

#include <Platform/Foundation/Unicode.hpp>
#include <Platform/SignIn/SignInError.hpp>

namespace InboxSweepModule {

using InboxSweepModuleDomain::EmailAccount;
using InboxSweepModuleDomain::MailAuthError;
using Case = MailboxGateway::GmailAuthorizationProviderError::Case;

namespace {

constexpr std::string_view accountsFile = "InboxSweepModule/GmailMailAccountsProvider";
constexpr std::size_t chainLimit = 4;

void logWarning(const Platform::LogKit::LogCategory& category, std::string text) {
    Platform::LogKit::log(
        Platform::LogKit::LogLevel::warning, category, [text = std::move(text)] { return text; }, 0, true,
        accountsFile);
}

} // namespace

GmailMailAccountsProvider::GmailMailAccountsProvider(std::shared_ptr<MailboxGateway::MailboxGatewayFactoryType> factory,
                                                     Now now, Platform::LogKit::LogCategory category)
    : factory_(std::move(factory)), now_(std::move(now)), category_(std::move(category)) {}

std::string GmailMailAccountsProvider::errorChain(const std::shared_ptr<const Platform::SignIn::SignInError>& error) {
    std::string chain;
    std::size_t entries = 0;
    for (auto current = error; current && entries < chainLimit; current = current->underlyingError(), ++entries) {
        if (entries > 0) {
            chain += " \u2190 ";
        }
        chain += current->domain() + " " + std::to_string(current->code());
    }
    return chain;
}

std::string GmailMailAccountsProvider::description(const MailboxGateway::GmailAuthorizationProviderError& error) {
    switch (error.kind()) {
    case Case::signInFailed:
        return "signInFailed [" + errorChain(error.underlying()) + "]";
    case Case::missingCredentials:
        return "missingCredentials";
    case Case::presentingWindowUnavailable:
        return "presentingWindowUnavailable";
    case Case::tokenSaveFailed:
        return "tokenSaveFailed";
    case Case::missingRequiredScopes:
        return "missingRequiredScopes";
    case Case::accessDenied:
        return "accessDenied";
    case Case::userCancelled:
        return "userCancelled";
    case Case::signInFailedUnknown:
        return "signInFailedUnknown";
    }
    return "signInFailedUnknown";
}

MailAuthError GmailMailAccountsProvider::authError(const MailboxGateway::GmailAuthorizationProviderError& error) {
    switch (error.kind()) {
    case Case::missingRequiredScopes:
        return MailAuthError::insufficientScope();
    case Case::accessDenied:
    case Case::userCancelled:
        return MailAuthError::cancelled();
    case Case::missingCredentials:
        return MailAuthError::failed("missing_credentials");
    case Case::presentingWindowUnavailable:
        return MailAuthError::failed("presenting_window_unavailable");
    case Case::tokenSaveFailed:
        return MailAuthError::failed("token_save_failed");
    case Case::signInFailed:
        return MailAuthError::failed("sign_in_failed");
    case Case::signInFailedUnknown:
        break;
    }
    return MailAuthError::failed("sign_in_failed_unknown");
}

InboxSweepModuleDomain::MailPublisher<EmailAccount, MailAuthError>
GmailMailAccountsProvider::signIn(const std::optional<std::string>& loginHint) {
    return factory_->makeAuthorizationProvider()
        ->signIn(loginHint)
        .map([](const MailboxGateway::GmailAccountModel& account) {
            return EmailAccount(Platform::Foundation::Unicode::lowercased(account.userEmail), account.connectedAt);
        })
        .mapError([category = category_](const MailboxGateway::GmailAuthorizationProviderError& error) {
            logWarning(category, "Mail sign-in failed: " + description(error));
            return authError(error);
        });
}

InboxSweepModuleDomain::MailPublisher<InboxSweepModuleDomain::Unlinked, MailAuthError>
GmailMailAccountsProvider::unlink(const EmailAccount& account) {
    return factory_->makeAuthorizationProvider()
        ->unlink(MailboxGateway::GmailAccountModel{account.email(), account.connectedAt()})
        .map([](const std::monostate&) { return InboxSweepModuleDomain::Unlinked{}; })
        .mapError([](const std::exception_ptr&) { return MailAuthError::failed("unlink_failed"); });
}

std::vector<EmailAccount> GmailMailAccountsProvider::connectedAccounts() {
    const auto now = now_();
    std::vector<std::string> emails;
    try {
        emails = factory_->makeAccountsStore()->accountEmails();
    } catch (...) {
        logWarning(category_, "📧 Email Cleanup: failed to read connected accounts");
        return {};
    }
    std::vector<EmailAccount> accounts;
    accounts.reserve(emails.size());
    for (const auto& email : emails) {
        accounts.emplace_back(Platform::Foundation::Unicode::lowercased(email), now);
    }
    return accounts;
}

} // namespace InboxSweepModule
