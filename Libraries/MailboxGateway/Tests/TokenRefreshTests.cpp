/*
 * Runs freshAccessToken against an in-memory store, a fake token action and a recording log, and
 * checks what it returns, throws and logs. Refresh::run hands the action one prepared answer,
 * delivered from another thread, and turns the result into either a token or a captured exception.
 * The helpers then sort that exception into an ended session or a transient network failure that
 * carries the OAuth error. Tests that should reach the action must save a session first, because
 * an empty store ends the refresh earlier.
 */
#include <MailboxGateway/Testing/InMemoryMailAccountsStore.hpp>
#include <MailboxGateway/Transport/GmailAPIClientError.hpp>
#include <MailboxGateway/Transport/GmailMessagesError.hpp>
#include <MailboxGateway/Transport/GmailRequestFailure.hpp>
#include <MailboxGateway/Transport/GmailTokenRefreshFailure.hpp>
#include <MailboxGateway/Transport/RedactedTag.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/SignIn/SignInError.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>

namespace MailboxGateway {
namespace {

using Platform::SignIn::SignInError;
constexpr std::string_view refreshEmail = "ada@example.com";
// Held as std::string so that the expected log texts can be built with +, as in tokenDomain +
// ":-10".
const std::string tokenDomain(Platform::SignIn::oauthTokenErrorDomain);
const std::string generalDomain(Platform::SignIn::oauthGeneralErrorDomain);

/// What a fake fresh-token action answers.
struct RefreshAnswer {
    // Token and error are independent: the tests also set both at once, and neither.
    std::optional<std::string> token;
    std::shared_ptr<const SignInError> error;
};

// Empty client and tokens are enough here, because the fake action ignores the session it is
// given.
Platform::SignIn::AuthSession refreshSession() {
    return {std::make_shared<Platform::SignIn::OAuthState>(Platform::SignIn::OAuthState::Client{},
                                                           Platform::SignIn::OAuthState::Tokens{}),
            std::string(refreshEmail)};
}

// A given responseError becomes the "error" entry of the response object. Without one the error
// has no response at all, so a case can rest on domain and code alone.
std::shared_ptr<const SignInError> error(const std::string& domain, int code,
                                         std::optional<std::string> responseError = std::nullopt,
                                         std::shared_ptr<const SignInError> underlying = nullptr) {
    std::optional<Platform::Foundation::JSONObject> response;
    if (responseError) {
        response.emplace();
        response->insertOrAssign("error", Platform::Foundation::JSONValue(*responseError));
    }
    return std::make_shared<SignInError>(domain, code, "refresh failed", std::move(underlying), std::move(response));
}

/// `innermost` below `wrappers` general network errors.
std::shared_ptr<const SignInError> below(std::shared_ptr<const SignInError> innermost, int wrappers) {
    // Each pass makes the current error the cause of a new one. With 7 wrappers the innermost is
    // the eighth error counted from the outside; with 0 it comes back unwrapped.
    for (int level = 0; level < wrappers; ++level) {
        innermost = error(generalDomain, Platform::SignIn::networkError, std::nullopt, innermost);
    }
    return innermost;
}

struct Refresh {
    // Must stay above category, whose initializer uses it; members are initialized in the order
    // they are declared.
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    Platform::LogKit::LogCategory category{"gmail.auth", log};
    Testing::InMemoryMailAccountsStore store;
    // Counts the calls of the action, so a test can show that the refresh ended before asking for
    // a token.
    int actions = 0;

    /// The token, or the error thrown, of one refresh whose action answers `answer` on a thread of its own.
    std::variant<std::string, std::exception_ptr> run(const RefreshAnswer& answer) {
        const GmailFreshTokenAction action = [&](const Platform::SignIn::AuthSession&,
                                                 Platform::SignIn::OAuthState::FreshTokensHandler handler) {
            ++actions;
            // Handler and answer are captured by copy because the detached thread can outlive this
            // lambda's parameters. freshAccessToken returns its token directly, so it has to wait
            // for this thread.
            std::thread([handler, answer] { handler(answer.token, std::string("id"), answer.error); }).detach();
        };
        try {
            return freshAccessToken(store, refreshEmail, action, category);
        } catch (...) {
            // Keeps the exception with its original type, so that the helpers below can rethrow
            // and catch it by type.
            return std::current_exception();
        }
    }

    [[nodiscard]] std::vector<std::string> lines() const {
        std::vector<std::string> texts;
        for (const auto& line : log->lines()) {
            texts.push_back(line.message);
        }
        return texts;
    }
};

// Needs a non-null pointer, since rethrowing a null one is undefined; run's catch block supplies
// one. An exception of another type, or one naming another account, gives false.
bool isSessionInvalid(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const GmailAPIClientError& failure) {
        return failure == GmailAPIClientError::sessionInvalid(std::string(refreshEmail));
    } catch (...) {
        return false;
    }
}

/// The OAuth error carried by a transient outcome, or null.
std::shared_ptr<const SignInError> transientError(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const GmailRequestFailure& failure) {
        const auto* network = std::get_if<GmailRequestFailure::Network>(&failure.value());
        if (network == nullptr) {
            return nullptr;
        }
        // The cause is itself an exception pointer, so its type can be learned only by throwing it
        // again.
        try {
            std::rethrow_exception(network->underlying);
        } catch (const SignInError& carried) {
            // Copied because the caught reference isn't kept alive beyond the exception, while the
            // caller reads domain and code later.
            return std::make_shared<SignInError>(carried);
        } catch (...) {
            return nullptr;
        }
    } catch (...) {
        return nullptr;
    }
}

TEST(FreshAccessToken, StoreFailuresEndTheRefreshBeforeTheOAuthClientIsAsked) {
    const std::string prefix = "📧 Gmail auth [" + redactedTag(refreshEmail) + "]: ";
    {
        Refresh refresh;
        // A failing read must pass through with its own type. Reporting it as an invalid session
        // would mix up a locked store with a lost sign-in.
        refresh.store.failReadsWith(std::make_exception_ptr(std::runtime_error("keychain locked")));
        const auto outcome = refresh.run({"token", nullptr});
        ASSERT_TRUE(std::holds_alternative<std::exception_ptr>(outcome));
        EXPECT_THROW(std::rethrow_exception(std::get<std::exception_ptr>(outcome)), std::runtime_error);
        EXPECT_EQ(refresh.lines(), std::vector<std::string>{prefix + "keychain read failed (keychain locked)"});
        EXPECT_EQ(refresh.actions, 0);
    }
    {
        // Nothing is saved in this store, so the read succeeds but finds no session, and that does
        // count as an invalid session.
        Refresh refresh;
        const auto outcome = refresh.run({"token", nullptr});
        ASSERT_TRUE(std::holds_alternative<std::exception_ptr>(outcome));
        EXPECT_TRUE(isSessionInvalid(std::get<std::exception_ptr>(outcome)));
        EXPECT_EQ(refresh.lines(), std::vector<std::string>{prefix + "no usable stored authorization"});
        EXPECT_EQ(refresh.actions, 0) << "the fresh-token action is never invoked";
    }
}

TEST(FreshAccessToken, ErrorsAreTerminalOnlyForARejectedGrant) {
    struct Case {
        const char* name;
        RefreshAnswer answer;
        // True expects sessionInvalid for the account; false expects a network failure that
        // carries the OAuth error.
        bool terminal;
        // Names the outermost error, even where a nested one decides the outcome: a rejected grant
        // below a network error is logged with the general domain and -5.
        std::string shownDomainAndCode;
    };
    // Code -1 isn't terminal by itself, as the "Invalid_Grant" case shows, so here the response
    // text decides.
    const auto invalidClient = error(tokenDomain, -1, "invalid_client");
    // Token codes -3, -9 and -10 are terminal without a response, while -1 and -2 depend on the
    // error text, matched with its case. Code -11 is terminal in the general domain and not in the
    // authorization domain. The search through the causes covers eight errors: 7 wrappers leave
    // the rejected grant in reach, 8 put it ninth and the outcome turns transient. An error
    // outweighs a token that arrives with it.
    const Case cases[] = {
        {"token code -10 without a response", {std::nullopt, error(tokenDomain, -10)}, true, tokenDomain + ":-10"},
        {"token code -3", {std::nullopt, error(tokenDomain, -3)}, true, tokenDomain + ":-3"},
        {"token code -9", {std::nullopt, error(tokenDomain, -9)}, true, tokenDomain + ":-9"},
        {"invalid_grant under another code",
         {std::nullopt, error(tokenDomain, -1, "invalid_grant")},
         true,
         tokenDomain + ":-1"},
        {"unauthorized_client",
         {std::nullopt, error(tokenDomain, -2, "unauthorized_client")},
         true,
         tokenDomain + ":-2"},
        {"another error text", {std::nullopt, error(tokenDomain, -2, "invalid_request")}, false, tokenDomain + ":-2"},
        {"an error text in another case",
         {std::nullopt, error(tokenDomain, -1, "Invalid_Grant")},
         false,
         tokenDomain + ":-1"},
        {"general -11", {std::nullopt, error(generalDomain, -11)}, true, generalDomain + ":-11"},
        {"-11 of another domain",
         {std::nullopt, error(std::string(Platform::SignIn::oauthAuthorizationErrorDomain), -11)},
         false,
         std::string(Platform::SignIn::oauthAuthorizationErrorDomain) + ":-11"},
        {"rejected grant below a network error", {std::nullopt, below(invalidClient, 1)}, true, generalDomain + ":-5"},
        {"rejected grant as the eighth error", {std::nullopt, below(invalidClient, 7)}, true, generalDomain + ":-5"},
        {"rejected grant as the ninth error", {std::nullopt, below(invalidClient, 8)}, false, generalDomain + ":-5"},
        {"token and error together", {"token", error(generalDomain, -5)}, false, generalDomain + ":-5"},
    };
    const std::string prefix = "📧 Gmail auth [" + redactedTag(refreshEmail) + "]: ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness per case keeps the log to one line, which the exact comparisons below rely
        // on.
        Refresh refresh;
        refresh.store.save(refreshSession(), refreshEmail);
        const auto outcome = refresh.run(c.answer);
        ASSERT_TRUE(std::holds_alternative<std::exception_ptr>(outcome));
        const auto& thrown = std::get<std::exception_ptr>(outcome);
        if (c.terminal) {
            EXPECT_TRUE(isSessionInvalid(thrown));
            EXPECT_EQ(refresh.lines(), std::vector<std::string>{prefix + "refresh rejected the grant (" +
                                                                c.shownDomainAndCode + ") — session invalid"});
        } else {
            const auto carried = transientError(thrown);
            ASSERT_NE(carried, nullptr) << "a network failure carrying the OAuth error";
            // Domain and code are those of the error handed to the action, so for nested cases the
            // whole chain's outer error is what must arrive.
            EXPECT_EQ(carried->domain(), c.answer.error->domain());
            EXPECT_EQ(carried->code(), c.answer.error->code());
            EXPECT_EQ(refresh.lines(),
                      std::vector<std::string>{prefix + "refresh failed transiently (" + c.shownDomainAndCode + ")"});
        }
        // at(0) throws on an empty log, so a missing line fails the test instead of reading out of
        // bounds.
        EXPECT_EQ(refresh.log->lines().at(0).category, "gmail.auth");
        EXPECT_EQ(refresh.log->lines().at(0).level, Platform::LogKit::LogLevel::error);
    }
}

TEST(FreshAccessToken, ATokenIsReturnedAsGivenAndNoAnswerIsAnError) {
    Refresh refresh;
    refresh.store.save(refreshSession(), refreshEmail);
    // std::get throws if run captured an exception, so an unexpected error fails the test here.
    EXPECT_EQ(std::get<std::string>(refresh.run({"ya29.token", nullptr})), "ya29.token");
    EXPECT_EQ(std::get<std::string>(refresh.run({"", nullptr})), "") << "an empty token is still a token";
    // Successful refreshes log nothing. The last check of this test also needs that, as it expects
    // a single line from the same harness.
    EXPECT_TRUE(refresh.lines().empty());

    // With neither token nor error there is nothing to classify, so the outcome is an error of its
    // own kind.
    const auto outcome = refresh.run({std::nullopt, nullptr});
    ASSERT_TRUE(std::holds_alternative<std::exception_ptr>(outcome));
    // The inner handler checks the value and then throws again, because EXPECT_THROW has to see
    // the exception leave the statement.
    EXPECT_THROW(
        try { std::rethrow_exception(std::get<std::exception_ptr>(outcome)); } catch (const GmailMessagesError& e) {
            EXPECT_EQ(e, GmailMessagesError(GmailMessagesError::Case::noAccessToken));
            throw;
        },
        GmailMessagesError);
    const std::string line = "📧 Gmail auth [" + redactedTag(refreshEmail) + "]: refresh returned no access token";
    EXPECT_EQ(refresh.lines(), std::vector<std::string>{line});
}

} // namespace
} // namespace MailboxGateway
