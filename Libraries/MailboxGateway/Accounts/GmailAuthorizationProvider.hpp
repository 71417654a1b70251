#pragma once

#include <MailboxGateway/Accounts/GmailAccountModel.hpp>
#include <MailboxGateway/Transport/MailAccountsStoreType.hpp>

#include <Platform/SignIn/SignInCredentials.hpp>
#include <Platform/SignIn/SignInError.hpp>
#include <Platform/SignIn/SignInServiceType.hpp>

#include <Platform/Publishers/AnyPublisher.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/URL.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace MailboxGateway {

/// The OAuth client registration the host supplies, read from JSON "client_id" and "clientSecret" (both required,
/// other keys ignored); nothing for bytes that are no such document.
struct OAuthClientCredentials {
    std::string clientID;
    std::string clientSecret;

    [[nodiscard]] static std::optional<OAuthClientCredentials> decode(const Platform::Foundation::Data& bytes);
    friend bool operator==(const OAuthClientCredentials&, const OAuthClientCredentials&) = default;
};

/// Every way a sign-in fails, with fixed English texts.
class GmailAuthorizationProviderError final : public Platform::Core::Error {
public:
    enum class Case {
        signInFailed,
        missingCredentials,
        presentingWindowUnavailable,
        tokenSaveFailed,
        missingRequiredScopes,
        accessDenied,
        userCancelled,
        signInFailedUnknown,
    };

    explicit GmailAuthorizationProviderError(Case kind) : case_(kind) {}
    [[nodiscard]] static GmailAuthorizationProviderError
    signInFailed(std::shared_ptr<const Platform::SignIn::SignInError> error) {
        GmailAuthorizationProviderError result(Case::signInFailed);
        result.underlying_ = std::move(error);
        return result;
    }

    [[nodiscard]] Case kind() const noexcept { return case_; }
    /// The error `signInFailed` carries.
    [[nodiscard]] const std::shared_ptr<const Platform::SignIn::SignInError>& underlying() const noexcept {
        return underlying_;
    }
    [[nodiscard]] std::string description() const override;

    /// The case of a failed sign-in's error, none standing for an error that was never given.
    [[nodiscard]] static GmailAuthorizationProviderError
    classify(const std::shared_ptr<const Platform::SignIn::SignInError>& error);

private:
    Case case_;
    std::shared_ptr<const Platform::SignIn::SignInError> underlying_;
};

class GmailAuthorizationProviderType {
public:
    virtual ~GmailAuthorizationProviderType() = default;
    /// One account, then the finish; each subscription runs its own sign-in, and cancelling it cancels the sign-in.
    [[nodiscard]] virtual Platform::Publishers::AnyPublisher<GmailAccountModel, GmailAuthorizationProviderError>
    signIn(const std::optional<std::string>& loginHint) = 0;
    /// One empty value once the account's stored authorization is gone, or the removal's error. The grant itself is
    /// not revoked at the provider.
    [[nodiscard]] virtual Platform::Publishers::AnyPublisher<std::monostate, std::exception_ptr>
    unlink(const GmailAccountModel& account) = 0;
};

/// Connects accounts through the interactive sign-in, asking for the two scopes the library needs, and saves each
/// authorization under the address the sign-in reports.
class GmailAuthorizationProvider final : public GmailAuthorizationProviderType {
public:
    /// The window a sign-in is presented for; none when there is none.
    using MainAppWindow = std::function<std::optional<Platform::SignIn::PresentingWindow>()>;
    /// Makes the sign-in service of one sign-in; by default the library's browser sign-in.
    using ServiceMaker = std::function<std::shared_ptr<Platform::SignIn::SignInServiceType>(
        const Platform::SignIn::SignInCredentials& credentials, const Platform::Foundation::URL& successURL,
        const std::vector<std::string>& scopes)>;
    using Now = std::function<Platform::Foundation::Date()>;

    /// The scopes asked for, in this order.
    static const std::vector<std::string>& scopes();
    /// The page the browser shows after a successful sign-in.
    static const Platform::Foundation::URL& successURL();

    GmailAuthorizationProvider(const std::optional<Platform::Foundation::Data>& credentials,
                               std::shared_ptr<MailAccountsStoreType> tokenStorage, MainAppWindow mainAppWindow,
                               ServiceMaker makeService = nullptr, Now now = nullptr);

    [[nodiscard]] Platform::Publishers::AnyPublisher<GmailAccountModel, GmailAuthorizationProviderError>
    signIn(const std::optional<std::string>& loginHint) override;
    [[nodiscard]] Platform::Publishers::AnyPublisher<std::monostate, std::exception_ptr>
    unlink(const GmailAccountModel& account) override;

    [[nodiscard]] const std::optional<Platform::SignIn::SignInCredentials>& credentials() const noexcept {
        return credentials_;
    }

private:
    std::optional<Platform::SignIn::SignInCredentials> credentials_;
    std::shared_ptr<MailAccountsStoreType> tokenStorage_;
    MainAppWindow mainAppWindow_;
    ServiceMaker makeService_;
    Now now_;
};

class GmailAccountProviderType {
public:
    virtual ~GmailAccountProviderType() = default;
    /// Every stored account; the listing starts at the call and its one result is replayed to every subscriber.
    [[nodiscard]] virtual Platform::Publishers::AnyPublisher<std::vector<GmailAccountModel>, std::exception_ptr>
    connectedAccounts() = 0;
};

class GmailAccountProvider final : public GmailAccountProviderType {
public:
    explicit GmailAccountProvider(std::shared_ptr<MailAccountsStoreType> tokenStorage,
                                  GmailAuthorizationProvider::Now now = nullptr);

    /// `connectedAt` is the listing time.
    [[nodiscard]] Platform::Publishers::AnyPublisher<std::vector<GmailAccountModel>, std::exception_ptr>
    connectedAccounts() override;

private:
    std::shared_ptr<MailAccountsStoreType> tokenStorage_;
    GmailAuthorizationProvider::Now now_;
};

} // namespace MailboxGateway
