/*
 * Signs a user in through the browser with the OAuth authorization code flow and PKCE. runSignIn
 * creates a Flow and starts a detached task; there, run listens on the loopback address, opens the
 * authorization page, checks the redirect, trades its code for tokens, compares the scopes and
 * gives the handler a session. Failures reach the same handler through Flow::finish. The Flow is
 * shared by task and service, and is how cancel reaches the listener and the task from another
 * thread.
 */
#include <Platform/SignIn/SignInService.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Links/LinuxWorkspace.hpp>
#include <Platform/SignIn/HTTPRequestHead.hpp>
#include <Platform/SignIn/LoopbackRedirectListener.hpp>
#include <Platform/SignIn/PKCE.hpp>
#include <Platform/SignIn/TokenEndpoint.hpp>

#include <atomic>
#include <set>
#include <sstream>

namespace Platform::SignIn {

// The state of one sign-in. finished is an atomic apart from the mutex, so the handler is called
// without the lock held and may itself call cancel.
struct SignInService::Flow {
    explicit Flow(Handler handler) : handler(std::move(handler)) {}

    /// Calls the handler the first time only.
    void finish(std::shared_ptr<AuthSession> session, std::shared_ptr<const SignInError> error) {
        // exchange returns the previous value, so only the first caller sees false; later results
        // are dropped.
        if (!finished.exchange(true)) {
            handler(std::move(session), std::move(error));
        }
    }

    // Does not call the handler; run reports the cancellation once it notices. The listener is
    // closed under the lock, so attach(nullptr) has to wait and the listener cannot be destroyed
    // in the middle of the call.
    void cancel() {
        std::lock_guard lock(mutex);
        cancelled = true;
        if (listener) {
            listener->close();
        }
        if (task) {
            task->cancel();
        }
    }

    [[nodiscard]] bool isCancelled() {
        std::lock_guard lock(mutex);
        return cancelled;
    }

    /// Registers the listener for `cancel`; false when the flow was cancelled already.
    bool attach(LoopbackRedirectListener* current) {
        // One lock covers both steps: an earlier cancel shows in the result, and a later one finds
        // the pointer and closes the listener.
        std::lock_guard lock(mutex);
        listener = current;
        return !cancelled;
    }

    // The task may be running before its handle arrives here, so a cancel that found no task yet
    // is passed on now.
    void adopt(Concurrency::Task<void> started) {
        std::lock_guard lock(mutex);
        task = std::move(started);
        if (cancelled) {
            task->cancel();
        }
    }

    Handler handler;
    std::atomic<bool> finished = false;
    std::mutex mutex;
    bool cancelled = false;                       // guarded by mutex
    LoopbackRedirectListener* listener = nullptr; // guarded by mutex; set while the flow waits for the redirect
    std::optional<Concurrency::Task<void>> task;  // guarded by mutex
};

namespace {

using Foundation::JSONObject;

std::shared_ptr<const SignInError> generalError(int code, std::string text) {
    return std::make_shared<const SignInError>(std::string(oauthGeneralErrorDomain), code, std::move(text));
}

// Splits at whitespace, so repeated spaces give no empty scope.
std::set<std::string> scopeSet(std::string_view text) {
    std::set<std::string> scopes;
    std::istringstream stream{std::string(text)};
    for (std::string scope; stream >> scope;) {
        scopes.insert(scope);
    }
    return scopes;
}

std::string joined(const std::vector<std::string>& scopes) {
    std::string text;
    for (const auto& scope : scopes) {
        text += (text.empty() ? "" : " ") + scope;
    }
    return text;
}

// Holds copies of what the task needs, so that run does not touch the service, which may be gone
// by then.
struct Request {
    SignInCredentials credentials;
    Foundation::URL successURL;
    std::vector<std::string> scopes;
    SignInConfiguration configuration;
    std::optional<std::string> loginHint;
};

/// What the browser sees after the redirect.
constexpr std::string_view failurePage = "The sign-in did not complete. You can close this window.\n";

void run(const std::shared_ptr<SignInService::Flow>& flow, const Request& request) {
    const PKCE pkce = PKCE::make();
    const std::string state = randomURLSafeText(16);
    // Closed before the handler runs, so that no one answers the redirect address once the sign-in has ended.
    std::optional<LoopbackRedirectListener> listener(std::in_place, request.configuration.redirectPath);
    const std::string redirectURI = listener->redirectURI();
    // Covers exceptions: declared after listener, it is destroyed first, so the flow drops its
    // pointer while the listener still exists.
    struct Detach {
        SignInService::Flow& flow;
        ~Detach() { flow.attach(nullptr); }
    } detach{*flow};
    // Detaching comes first; in the other order, cancel could call close on a destroyed listener.
    const auto closeListener = [&] {
        flow->attach(nullptr);
        listener.reset();
    };
    if (!flow->attach(&*listener)) {
        closeListener();
        flow->finish(nullptr, SignInError::cancelled());
        return;
    }

    std::vector<std::pair<std::string, std::string>> parameters{
        {"response_type", "code"},
        {"client_id", request.credentials.clientID},
        {"redirect_uri", redirectURI},
        {"scope", joined(request.scopes)},
        {"state", state},
        {"code_challenge", pkce.codeChallenge},
        {"code_challenge_method", "S256"},
    };
    if (request.loginHint) {
        parameters.emplace_back("login_hint", *request.loginHint);
    }
    const std::string& endpoint = request.configuration.authorizationEndpoint;
    // An endpoint that already has a query is extended with "&" instead of getting a second "?".
    const auto page = Foundation::URL::parse(endpoint + (endpoint.find('?') == std::string::npos ? "?" : "&") +
                                             formEncoded(parameters));
    auto workspace =
        request.configuration.workspace ? request.configuration.workspace : std::make_shared<Links::LinuxWorkspace>();
    if (!page || !workspace->open(*page)) {
        closeListener();
        flow->finish(nullptr, generalError(browserOpenError, "The sign-in page could not be opened in a browser."));
        return;
    }

    std::shared_ptr<const SignInError> refused;
    std::string code;
    // The callback runs on this thread inside the wait and leaves its outcome in refused or code.
    // The reply it returns is just what the browser gets.
    const auto redirect = listener->waitForRedirect([&](std::string_view query) -> LoopbackRedirectListener::Reply {
        const auto received = parseQueryParameters(query);
        if (!received) {
            refused = generalError(invalidAuthorizationResponse, "The sign-in redirect's parameters are malformed.");
            return {400, std::nullopt, std::string(failurePage)};
        }
        // Compared before the error or the code is looked at, since a redirect with another state
        // does not answer this request.
        const auto sentState = received->find("state");
        if (sentState == received->end() || sentState->second != state) {
            refused =
                generalError(invalidAuthorizationResponse, "The sign-in redirect's state does not match the one sent.");
            return {400, std::nullopt, std::string(failurePage)};
        }
        if (received->contains("error")) {
            JSONObject response;
            for (const auto& [name, value] : *received) {
                response.insertOrAssign(name, value);
            }
            refused = SignInError::fromErrorResponse(oauthAuthorizationErrorDomain, std::move(response));
            return {200, std::nullopt, std::string(failurePage)};
        }
        const auto receivedCode = received->find("code");
        if (receivedCode == received->end() || receivedCode->second.empty()) {
            refused = generalError(invalidAuthorizationResponse, "The sign-in redirect holds no code.");
            return {400, std::nullopt, std::string(failurePage)};
        }
        code = receivedCode->second;
        // The browser moves on before the code is exchanged, so the outcome of the steps below
        // reaches the handler alone.
        return {302, request.successURL.absoluteString(), "Signed in.\n"};
    });
    closeListener();
    // The flag also catches a cancel that came after the redirect was served.
    if (!redirect || flow->isCancelled()) {
        flow->finish(nullptr, SignInError::cancelled());
        return;
    }
    if (refused) {
        flow->finish(nullptr, refused);
        return;
    }

    // The endpoint checks that redirect_uri equals the one in the page request and that
    // code_verifier hashes to the challenge sent there.
    auto tokens = requestTokens(request.configuration.tokenEndpoint,
                                {{"grant_type", "authorization_code"},
                                 {"code", code},
                                 {"redirect_uri", redirectURI},
                                 {"client_id", request.credentials.clientID},
                                 {"client_secret", request.credentials.clientSecret},
                                 {"code_verifier", pkce.codeVerifier}},
                                request.configuration.session);
    // Tested before the answer, so that a request that failed because of the cancel is reported as
    // cancelled.
    if (flow->isCancelled()) {
        flow->finish(nullptr, SignInError::cancelled());
        return;
    }
    if (!tokens) {
        flow->finish(nullptr, tokens.error());
        return;
    }
    // An answer without a scope grants what was asked (RFC 6749, section 5.1).
    const std::string granted = tokens->scope.value_or(joined(request.scopes));
    const auto grantedSet = scopeSet(granted);
    std::string missing;
    // Asking for "a b" and being granted "b c" leaves "a" missing and fails the sign-in; the extra
    // "c" is ignored.
    for (const auto& scope : request.scopes) {
        if (!grantedSet.contains(scope)) {
            missing += (missing.empty() ? "" : " ") + scope;
        }
    }
    if (!missing.empty()) {
        flow->finish(nullptr,
                     std::make_shared<const SignInError>(std::string(signInErrorDomain), missingScopes,
                                                         "Required scopes were not granted: " + missing + "."));
        return;
    }

    std::optional<std::string> email;
    // The email is optional: without an ID token, readable claims or that claim it stays empty,
    // and the sign-in still succeeds.
    if (tokens->idToken) {
        if (const auto claims = unverifiedTokenClaims(*tokens->idToken)) {
            if (const auto* value = claims->find("email"); value && value->stringValue()) {
                email = *value->stringValue();
            }
        }
    }
    const auto now = request.configuration.now ? request.configuration.now() : std::chrono::system_clock::now();
    auto authState = std::make_shared<OAuthState>(
        OAuthState::Client{request.credentials.clientID, request.credentials.clientSecret,
                           request.configuration.tokenEndpoint},
        OAuthState::Tokens{tokens->accessToken,
                           tokens->expiresIn ? std::optional(now + std::chrono::seconds(*tokens->expiresIn))
                                             : std::nullopt,
                           tokens->refreshToken, tokens->idToken, granted},
        request.configuration);
    flow->finish(std::make_shared<AuthSession>(std::move(authState), std::move(email)), nullptr);
}

} // namespace

SignInService::SignInService(SignInCredentials credentials, Foundation::URL successURL, std::vector<std::string> scopes,
                             SignInConfiguration configuration)
    : credentials_(std::move(credentials)), successURL_(std::move(successURL)), scopes_(std::move(scopes)),
      configuration_(std::move(configuration)) {}

// Cancels without waiting for the task, so the handler may still be called after the service is
// gone.
SignInService::~SignInService() {
    cancel();
}

void SignInService::runSignIn(const PresentingWindow&, const std::optional<std::string>& loginHint, Handler handler) {
    auto flow = std::make_shared<Flow>(std::move(handler));
    {
        std::lock_guard lock(mutex_);
        // Stored before the task starts, so that a cancel from here on finds this flow.
        flow_ = flow;
    }
    Request request{credentials_, successURL_, scopes_, configuration_, loginHint};
    flow->adopt(Concurrency::Task<void>::detached([flow, request = std::move(request)] {
        // These catches turn exceptions into a handler call. If run had already finished the flow,
        // finish ignores the second result.
        try {
            run(flow, request);
        } catch (const SignInError& error) {
            flow->finish(nullptr, std::make_shared<const SignInError>(error));
        } catch (const Concurrency::CancellationError&) {
            flow->finish(nullptr, SignInError::cancelled());
        } catch (const std::exception& error) {
            flow->finish(nullptr, generalError(serverError, std::string("The sign-in failed: ") + error.what()));
        }
    }));
}

void SignInService::cancel() {
    std::shared_ptr<Flow> flow;
    {
        std::lock_guard lock(mutex_);
        flow = flow_;
    }
    if (flow) {
        flow->cancel();
    }
}

// Reads the middle part of a three-part token without checking its signature. In "aa.bbb.cc" the
// dots are at 2 and 6, so the payload is the 3 characters from index 3. Fewer or more than two
// dots give nothing.
std::optional<Foundation::JSONObject> unverifiedTokenClaims(std::string_view token) {
    const auto first = token.find('.');
    const auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    const auto payload = base64URLDecoded(token.substr(first + 1, second - first - 1));
    if (!payload) {
        return std::nullopt;
    }
    try {
        auto document = Foundation::JSONReader::read(
            std::string_view(reinterpret_cast<const char*>(payload->data()), payload->size()));
        // JSON that is not an object ends as nullopt, like a reader error.
        if (auto* claims = document.objectValue()) {
            return std::move(*claims);
        }
    } catch (const Core::Error&) {
    }
    return std::nullopt;
}

} // namespace Platform::SignIn
