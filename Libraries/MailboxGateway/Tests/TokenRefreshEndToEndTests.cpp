// The token refresh through the sign-in library against the npm peer `oauth2-mock-server` that the sign-in tests
// run (their Peers/ folder).
#include <MailboxGateway/Testing/InMemoryMailAccountsStore.hpp>
#include <MailboxGateway/Transport/GmailAPIClientError.hpp>
#include <MailboxGateway/Transport/GmailTokenRefreshFailure.hpp>

#include <filesystem>
#include <string>

namespace MailboxGateway::Testing {
namespace {
// Read here, before the macro is redefined below, so it keeps this module's own test folder.
const std::string mailboxTests = RUVO_TEST_DIR;
// The ".." parts are resolved as text, without touching the disk:
// /r/Libraries/MailboxGateway/Tests becomes /r/Platform/SignIn/Tests.
std::string signInTests() {
    return (std::filesystem::path(mailboxTests) / "../../../Platform/SignIn/Tests").lexically_normal().string();
}
} // namespace
} // namespace MailboxGateway::Testing

#pragma push_macro("RUVO_TEST_DIR")
#undef RUVO_TEST_DIR
// The included header expands the macro to this call, so the function has to be declared above the
// include. The pop afterwards gives the rest of the file its own folder back.
#define RUVO_TEST_DIR MailboxGateway::Testing::signInTests()
#include <Platform/SignIn/Tests/AuthorizationServer.hpp>
#pragma pop_macro("RUVO_TEST_DIR")

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace MailboxGateway {
namespace {

using namespace std::chrono_literals;
using Platform::SignIn::Testing::AuthorizationServer;

TEST(FreshAccessTokenEndToEnd, ARefusedRefreshEndsTheSessionAndAnAcceptedOneGivesAToken) {
    if (const auto why = AuthorizationServer::missing()) {
        GTEST_SKIP() << *why;
    }
    const AuthorizationServer server;
    ASSERT_NE(server.port(), 0) << "the authorization server did not start";
    Platform::SignIn::SignInConfiguration environment;
    // The clock stands at 2000 s and the stored token expired at 1000 s, so the stored token can't
    // be used and a refresh is due.
    environment.now = [] { return std::chrono::system_clock::time_point(2000s); };
    // Builds a new state on each call, so the second half starts from the expired token again and
    // not from what the refused refresh left behind.
    const auto session = [&] {
        return Platform::SignIn::AuthSession(
            std::make_shared<Platform::SignIn::OAuthState>(
                Platform::SignIn::OAuthState::Client{"client", "secret", server.url("/token")},
                Platform::SignIn::OAuthState::Tokens{"expired", std::chrono::system_clock::time_point(1000s), "refresh",
                                                     std::nullopt, "scope"},
                environment),
            "ada@example.com");
    };
    Testing::InMemoryMailAccountsStore store;

    ASSERT_TRUE(server.setScenario({{"tokenError", "invalid_grant"}}));
    store.save(session(), "ada@example.com");
    try {
        (void)freshAccessToken(store, "ada@example.com");
        ADD_FAILURE() << "a refused refresh gave a token";
    } catch (const GmailAPIClientError& error) {
        EXPECT_EQ(error, GmailAPIClientError::sessionInvalid("ada@example.com"));
    }

    ASSERT_TRUE(server.setScenario({}));
    store.save(session(), "ada@example.com");
    const std::string token = freshAccessToken(store, "ada@example.com");
    EXPECT_FALSE(token.empty());
    // Differing from the stored text shows that the token came from the server.
    EXPECT_NE(token, "expired");
}

} // namespace
} // namespace MailboxGateway
