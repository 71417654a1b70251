/*
 * Connects Gmail accounts through OAuth sign-in, unlinks them and lists the stored ones, with each
 * operation returned as a publisher. Sign-in needs a decoded client registration and a window; the
 * resulting session is saved under its email address before the account is published, and failures
 * are sorted into error cases with a readable text. Unlinking and listing call the token storage
 * from a task and pass its exceptions on unchanged. The closures hold copies of what they need and
 * not the provider itself.
 */
#include <MailboxGateway/Accounts/GmailAuthorizationProvider.hpp>

#include <Platform/SignIn/SignInService.hpp>

#include <Platform/Publishers/Future.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/JSONReader.hpp>

namespace MailboxGateway {

using Platform::Publishers::AnyCancellable;
using Platform::Publishers::AnyPublisher;
using Platform::Publishers::Completion;
using Platform::SignIn::SignInError;
using Case = GmailAuthorizationProviderError::Case;

// Yields a registration only if the bytes are a JSON object with both values present as strings.
// Other input, including text that the reader rejects with an exception, gives nullopt, so callers
// have a single failure to handle.
std::optional<OAuthClientCredentials> OAuthClientCredentials::decode(const Platform::Foundation::Data& bytes) {
    try {
        const auto& raw = bytes.bytes();
        const auto document = Platform::Foundation::JSONReader::read(
            std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
        const auto* object = document.objectValue();
        if (object == nullptr) {
            return std::nullopt;
        }
        const auto* clientID = object->find("client_id");
        const auto* clientSecret = object->find("clientSecret");
        if (clientID == nullptr || clientSecret == nullptr || !clientID->stringValue() ||
            !clientSecret->stringValue()) {
            return std::nullopt;
        }
        return OAuthClientCredentials{*clientID->stringValue(), *clientSecret->stringValue()};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string GmailAuthorizationProviderError::description() const {
    switch (case_) {
    case Case::signInFailed:
        // Without an underlying error the detail is empty and the text ends after the colon.
        return "Gmail sign-in failed: " + (underlying_ ? underlying_->localizedDescription() : std::string());
    case Case::missingCredentials:
        return "Gmail authorization failed: Missing or invalid credentials.";
    case Case::presentingWindowUnavailable:
        return "Gmail authorization failed: No window available to present the authentication session.";
    case Case::tokenSaveFailed:
        return "Gmail authorization failed: Unable to save authentication token.";
    case Case::missingRequiredScopes:
        return "Gmail authorization failed: Required scopes were not granted.";
    case Case::accessDenied:
        return "Gmail authorization failed: Access was denied by the user.";
    case Case::userCancelled:
        return "Gmail authorization was cancelled by the user.";
    case Case::signInFailedUnknown:
        // Leaves the switch for the text below, which also serves a value outside the listed
        // cases.
        break;
    }
    return "Gmail sign-in failed: Unknown error.";
}

GmailAuthorizationProviderError
GmailAuthorizationProviderError::classify(const std::shared_ptr<const SignInError>& error) {
    namespace SignIn = Platform::SignIn;
    // signIn passes a null error when the sign-in brings no usable session and no reason for it.
    if (!error) {
        return GmailAuthorizationProviderError(Case::signInFailedUnknown);
    }
    // Domain and code are tested together, since a code has meaning only within its domain. The
    // checks go from specific causes to the general signInFailed at the end, which is given the
    // original error.
    if (error->domain() == SignIn::signInErrorDomain && error->code() == SignIn::missingScopes) {
        return GmailAuthorizationProviderError(Case::missingRequiredScopes);
    }
    if (error->domain() == SignIn::oauthAuthorizationErrorDomain && error->errorResponse()) {
        const auto* code = error->errorResponse()->find("error");
        // access_denied is the OAuth 2.0 error code for a refused request; other codes in the
        // response go on to the checks below.
        if (code != nullptr && code->stringValue() && *code->stringValue() == "access_denied") {
            return GmailAuthorizationProviderError(Case::accessDenied);
        }
    }
    if (error->domain() == SignIn::oauthGeneralErrorDomain && error->code() == SignIn::userCanceledAuthorizationFlow) {
        const auto& underlying = error->underlyingError();
        // Cancelling counts only when the web session's own cancel error is the underlying cause;
        // the general cancel code alone ends as signInFailed.
        if (underlying && underlying->domain() == SignIn::webAuthenticationSessionErrorDomain &&
            underlying->code() == SignIn::canceledLogin) {
            return GmailAuthorizationProviderError(Case::userCancelled);
        }
    }
    return signInFailed(error);
}

const std::vector<std::string>& GmailAuthorizationProvider::scopes() {
    // Built on first use and shared from then on, so the returned reference stays valid for later
    // callers.
    static const std::vector<std::string> scopes{"https://www.googleapis.com/auth/gmail.modify",
                                                 "https://www.googleapis.com/auth/userinfo.email"};
    return scopes;
}

const Platform::Foundation::URL& GmailAuthorizationProvider::successURL() {
    // The dereference relies on the literal being a valid URL, so an edited one must still parse.
    static const auto url = *Platform::Foundation::URL::parse("https://www.dravix.com/");
    return url;
}

GmailAuthorizationProvider::GmailAuthorizationProvider(const std::optional<Platform::Foundation::Data>& credentials,
                                                       std::shared_ptr<MailAccountsStoreType> tokenStorage,
                                                       MainAppWindow mainAppWindow, ServiceMaker makeService, Now now)
    : tokenStorage_(std::move(tokenStorage)), mainAppWindow_(std::move(mainAppWindow)),
      makeService_(std::move(makeService)), now_(std::move(now)) {
    // An unreadable registration is no registration; it shows as `missingCredentials` at sign-in.
    if (credentials) {
        if (auto decoded = OAuthClientCredentials::decode(*credentials)) {
            credentials_.emplace(std::move(decoded->clientID), std::move(decoded->clientSecret));
        }
    }
    // An empty maker or clock stands for the real one; passing them in lets a caller replace the
    // sign-in service and the time.
    if (!makeService_) {
        makeService_ = [](const Platform::SignIn::SignInCredentials& registration,
                          const Platform::Foundation::URL& success, const std::vector<std::string>& requested) {
            return std::make_shared<Platform::SignIn::SignInService>(registration, success, requested);
        };
    }
    if (!now_) {
        now_ = [] { return Platform::Foundation::Date::now(); };
    }
}

AnyPublisher<GmailAccountModel, GmailAuthorizationProviderError>
GmailAuthorizationProvider::signIn(const std::optional<std::string>& loginHint) {
    using Publisher = AnyPublisher<GmailAccountModel, GmailAuthorizationProviderError>;
    // Captures copies and shared pointers instead of this, so the publisher does not need the
    // provider to stay alive.
    return Publisher::create([credentials = credentials_, storage = tokenStorage_, window = mainAppWindow_,
                              makeService = makeService_, now = now_,
                              loginHint](Publisher::CreateSubscriber subscriber) {
        const auto fail = [subscriber](Case kind) {
            subscriber.send(
                Completion<GmailAuthorizationProviderError>::failure(GmailAuthorizationProviderError(kind)));
        };
        // Checked before the window is asked for, so when both are missing the error is
        // missingCredentials. Both early exits return an empty cancellable because no service has
        // been started.
        if (!credentials) {
            fail(Case::missingCredentials);
            return AnyCancellable();
        }
        // An unset window function is treated like one that finds no window.
        const auto presenting = window ? window() : std::nullopt;
        if (!presenting) {
            fail(Case::presentingWindowUnavailable);
            return AnyCancellable();
        }
        auto service = makeService(*credentials, successURL(), scopes());
        // The callback holds the subscriber, storage and clock but not the service, which avoids
        // an ownership cycle if the service keeps its callback.
        service->runSignIn(*presenting, loginHint,
                           [subscriber, storage, now](std::shared_ptr<Platform::SignIn::AuthSession> session,
                                                      std::shared_ptr<const SignInError> error) {
                               // The email is the storage key, so a session without one cannot be
                               // saved and takes the failure path. If no error came with it,
                               // classify turns that into signInFailedUnknown.
                               if (session && session->userEmail()) {
                                   const std::string email = *session->userEmail();
                                   try {
                                       // Saving comes before publishing, so subscribers hear only
                                       // of accounts whose session was stored. If it throws, they
                                       // get tokenSaveFailed and no account.
                                       storage->save(*session, email);
                                   } catch (...) {
                                       subscriber.send(Completion<GmailAuthorizationProviderError>::failure(
                                           GmailAuthorizationProviderError(Case::tokenSaveFailed)));
                                       return;
                                   }
                                   subscriber.send(GmailAccountModel{email, now()});
                                   subscriber.send(Completion<GmailAuthorizationProviderError>::finished());
                                   return;
                               }
                               subscriber.send(Completion<GmailAuthorizationProviderError>::failure(
                                   GmailAuthorizationProviderError::classify(error)));
                           });
        // The subscription keeps the service alive until the sign-in ends.
        return AnyCancellable([service] { service->cancel(); });
    });
}

AnyPublisher<std::monostate, std::exception_ptr> GmailAuthorizationProvider::unlink(const GmailAccountModel& account) {
    using Publisher = AnyPublisher<std::monostate, std::exception_ptr>;
    return Publisher::create(
        [storage = tokenStorage_, email = account.userEmail](Publisher::CreateSubscriber subscriber) {
            // The cancellable below holds this task, so cancelling the subscription also cancels
            // the removal.
            const Platform::Concurrency::Task<void> removal([storage, email, subscriber] {
                try {
                    storage->removeAuthSession(email);
                } catch (...) {
                    // The storage exception travels on as it was thrown, and the return keeps
                    // success from being sent after the failure.
                    subscriber.send(Completion<std::exception_ptr>::failure(std::current_exception()));
                    return;
                }
                // The value carries no data; it only tells subscribers that the removal is done.
                subscriber.send(std::monostate{});
                subscriber.send(Completion<std::exception_ptr>::finished());
            });
            return AnyCancellable([removal] { removal.cancel(); });
        });
}

GmailAccountProvider::GmailAccountProvider(std::shared_ptr<MailAccountsStoreType> tokenStorage,
                                           GmailAuthorizationProvider::Now now)
    : tokenStorage_(std::move(tokenStorage)), now_(std::move(now)) {
    if (!now_) {
        now_ = [] { return Platform::Foundation::Date::now(); };
    }
}

AnyPublisher<std::vector<GmailAccountModel>, std::exception_ptr> GmailAccountProvider::connectedAccounts() {
    using Listing = Platform::Publishers::Future<std::vector<GmailAccountModel>, std::exception_ptr>;
    return Listing([storage = tokenStorage_, now = now_](const Listing::Promise& promise) {
        // Runs on; the future keeps the result for whoever subscribes.
        const Platform::Concurrency::Task<void> listing([storage, now, promise] {
            try {
                const auto emails = storage->accountEmails();
                // Read once, after the emails have been fetched, so all accounts in one result
                // share the same time: two emails give two records with equal connectedAt. It
                // marks this listing, not the original sign-in.
                const auto listedAt = now();
                std::vector<GmailAccountModel> accounts;
                accounts.reserve(emails.size());
                for (const auto& email : emails) {
                    accounts.push_back({email, listedAt});
                }
                // An empty storage is a success with an empty list; only an exception leads to the
                // failure branch.
                promise(std::move(accounts));
            } catch (...) {
                promise(std::unexpected(std::current_exception()));
            }
        });
    });
}

} // namespace MailboxGateway
