#include <Platform/SignIn/Keychain/KeychainStore.hpp>
#include <Platform/SignIn/Testing/InMemoryKeychainHelper.hpp>
#include <Platform/SignIn/Testing/RecordingSignInService.hpp>

#include <gtest/gtest.h>

namespace Platform::SignIn {
namespace {

using Kind = KeychainStoreError::Kind;
using Testing::InMemoryKeychain;
using Testing::InMemoryKeychainHelper;
using namespace std::chrono_literals;

AuthSession session(std::optional<std::string> email) {
    return AuthSession(std::make_shared<OAuthState>(
                           OAuthState::Client{"client", "secret", "https://oauth.example/token"},
                           OAuthState::Tokens{"access-1", std::chrono::system_clock::time_point(1'800'000'000'123ms),
                                              "refresh-1", "id-1", "a b"}),
                       std::move(email));
}

template <typename Body> std::optional<KeychainStoreError> thrown(Body body) {
    try {
        body();
    } catch (const KeychainStoreError& error) {
        return error;
    }
    return std::nullopt;
}

class KeychainStoreTest : public ::testing::Test {
protected:
    std::shared_ptr<InMemoryKeychain> keychain = std::make_shared<InMemoryKeychain>();
    std::shared_ptr<InMemoryKeychainHelper> helper = std::make_shared<InMemoryKeychainHelper>(
        keychain, "ada@example.com", KeychainAttributes{KeychainAttribute::useDataProtectionKeychain()});
    KeychainStore store{"group.Gmail.oauth-token", helper};
};

TEST_F(KeychainStoreTest, savesASessionThroughTheHelperAndReadsItBack) {
    store.saveAuthSession(session("Ada@Example.com"));
    const auto item = keychain->item("ada@example.com", "group.Gmail.oauth-token");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->accessibility, KeychainAccessibility::afterFirstUnlockThisDeviceOnly);

    const AuthSession back = store.retrieveAuthSession();
    EXPECT_EQ(back.userEmail(), "Ada@Example.com");
    EXPECT_EQ(back.authState()->client(), session(std::nullopt).authState()->client());
    EXPECT_EQ(back.authState()->tokens(), session(std::nullopt).authState()->tokens());

    store.saveAuthSession(session(std::nullopt));
    EXPECT_EQ(store.retrieveAuthSession().userEmail(), std::nullopt);
    store.removeAuthSession();
    EXPECT_FALSE(keychain->item("ada@example.com", "group.Gmail.oauth-token"));
}

TEST_F(KeychainStoreTest, failsWithTheKindsTheCallersTellApart) {
    EXPECT_EQ(thrown([&] { (void)store.retrieveAuthSession(); }),
              KeychainStoreError(Kind::passwordNotFound, "group.Gmail.oauth-token"));
    EXPECT_EQ(thrown([&] { store.removeAuthSession(); }),
              KeychainStoreError(Kind::failedToDeletePasswordBecauseItemNotFound, "group.Gmail.oauth-token"));
    for (const std::string archive : {"not json", "{}", "[1]", R"({"version":2,"clientID":"c"})",
                                      R"({"version":1,"clientID":"c","clientSecret":"s","tokenEndpoint":"t"})",
                                      R"({"version":1,"clientID":"c","clientSecret":"s","tokenEndpoint":"t",)"
                                      R"("accessToken":"a","accessTokenExpiration":"soon"})",
                                      R"({"version":1,"clientID":"c","clientSecret":"s","tokenEndpoint":"t",)"
                                      R"("accessToken":"a","accessTokenExpiration":9223372036854775807})"}) {
        helper->setPassword(archive, "group.Gmail.oauth-token");
        EXPECT_EQ(thrown([&] { (void)store.retrieveAuthSession(); }),
                  KeychainStoreError(Kind::failedToConvertKeychainDataToAuthSession, "group.Gmail.oauth-token"))
            << archive;
    }
    KeychainStore unnamed("", helper);
    EXPECT_EQ(thrown([&] { unnamed.saveAuthSession(session("a")); }), KeychainStoreError(Kind::noService));
}

TEST_F(KeychainStoreTest, theHelperFollowsItsInterface) {
    const auto made = helper->helperWithAttributes({KeychainAttribute::accessGroup("TEAM.group")});
    EXPECT_EQ(made->accountName(), "OAuth");
    EXPECT_EQ(made->keychainAttributes(), KeychainAttributes{KeychainAttribute::accessGroup("TEAM.group")});
    const KeychainQuery query{
        {"account", std::string("OAuth")}, {"service", std::string("s")}, {"accessGroup", std::string("TEAM.group")}};
    EXPECT_EQ(made->keychainQueryForService("s"), query);

    helper->setPassword("text", "s", KeychainAccessibility::whenUnlocked);
    EXPECT_EQ(helper->passwordForService("s"), "text");
    EXPECT_EQ(keychain->item("ada@example.com", "s")->accessibility, KeychainAccessibility::whenUnlocked);
    EXPECT_EQ(thrown([&] { (void)made->passwordForService("s"); }), KeychainStoreError(Kind::passwordNotFound, "s"));
    const std::vector<std::uint8_t> invalid{0xff, 0xfe};
    helper->setPasswordData(invalid, "s", std::nullopt);
    EXPECT_EQ(helper->passwordDataForService("s"), invalid);
    EXPECT_EQ(thrown([&] { (void)helper->passwordForService("s"); }),
              KeychainStoreError(Kind::unexpectedPasswordData, "s"));
    helper->setPassword("", "s");
    EXPECT_FALSE(keychain->item("ada@example.com", "s"));
}

TEST(RecordingSignInService, completesWithTheOutcomeSetOrAsCancelled) {
    Testing::RecordingSignInService service;
    auto signedIn = std::make_shared<AuthSession>(session("ada@example.com"));
    service.setOutcome(signedIn, nullptr);
    std::shared_ptr<AuthSession> received;
    service.runSignIn({}, "ada@example.com", [&](auto session, auto error) {
        received = session;
        EXPECT_FALSE(error);
    });
    EXPECT_EQ(received, signedIn);

    service.setHoldsSignIns(true);
    std::shared_ptr<const SignInError> cancelled;
    service.runSignIn({}, std::nullopt, [&](auto, auto error) { cancelled = error; });
    EXPECT_FALSE(cancelled);
    service.cancel();
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->code(), -3);
    EXPECT_EQ(service.loginHints(), (std::vector<std::optional<std::string>>{"ada@example.com", std::nullopt}));
    EXPECT_EQ(service.cancelCount(), 1);
}

} // namespace
} // namespace Platform::SignIn
