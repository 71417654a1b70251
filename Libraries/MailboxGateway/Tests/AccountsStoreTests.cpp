#include <MailboxGateway/Accounts/MailAccountsStore.hpp>
#include <MailboxGateway/Accounts/MailKeychainHelper.hpp>
#include <MailboxGateway/Accounts/MailKeychainStoreFactory.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/SecretStore/InMemorySecretStore.hpp>
#include <Platform/SecretStore/SecretServiceStore.hpp>
#include <Platform/SignIn/Keychain/KeychainStore.hpp>
#include <Platform/SignIn/Keychain/KeychainStoreError.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

namespace MailboxGateway {
namespace {

using Platform::SecretStore::GenericPasswordAttributes;
using Platform::SecretStore::GenericPasswordStore;
using Platform::SignIn::AuthSession;
using Platform::SignIn::KeychainAttribute;
using Platform::SignIn::KeychainStoreError;
using KeychainKind = KeychainStoreError::Kind;

AuthSession storedSession(const std::string& email, const std::string& accessToken) {
    return AuthSession(std::make_shared<Platform::SignIn::OAuthState>(
                           Platform::SignIn::OAuthState::Client{"client", "secret", "https://oauth.example/token"},
                           Platform::SignIn::OAuthState::Tokens{accessToken, std::chrono::system_clock::time_point{},
                                                                "refresh", std::nullopt, "scope"}),
                       email);
}

template <typename Error> std::optional<Error> thrownError(const std::function<void()>& run) {
    try {
        run();
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

/// The same contract over the in-memory store and, beside a throwaway keyring, the Secret Service.
class MailAccountsStoreContract : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            if (!std::getenv("RUVO_SECRET_SERVICE_TEST")) {
                GTEST_SKIP() << "needs a throwaway Secret Service (the MailboxGateway.AccountsOnSecretService test)";
            }
            secrets = std::make_shared<Platform::SecretStore::SecretServiceStore>();
        }
        // Each test its own service, so items of an earlier test never show.
        static int tests = 0;
        service = "com.example.Mail" + std::to_string(++tests) + ".Gmail.oauth-token";
        factory = std::make_shared<MailKeychainStoreFactory>(secrets);
    }
    MailAccountsStore store(std::optional<std::string> group = std::nullopt) const {
        return MailAccountsStore(service, group, factory, Platform::LogKit::LogCategory("gmail.auth", log));
    }
    static std::vector<std::string> sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }

    std::shared_ptr<const GenericPasswordStore> secrets =
        std::make_shared<Platform::SecretStore::InMemorySecretStore>();
    std::shared_ptr<MailKeychainStoreFactory> factory;
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    std::string service;
};

TEST_P(MailAccountsStoreContract, SavesReplacesLoadsListsAndRemovesAccounts) {
    auto accounts = store();
    EXPECT_EQ(accounts.accountEmails(), std::vector<std::string>{});
    EXPECT_EQ(accounts.authSession("Ada@Example.com"), std::nullopt);

    accounts.save(storedSession("Ada@Example.com", "first"), "Ada@Example.com");
    accounts.save(storedSession("Ada@Example.com", "second"), "Ada@Example.com");
    accounts.save(storedSession("bob@example.com", "bob"), "bob@example.com");
    const auto loaded = accounts.authSession("Ada@Example.com");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->authState()->tokens().accessToken, "second");
    // No case folding anywhere.
    EXPECT_EQ(accounts.authSession("ada@example.com"), std::nullopt);
    EXPECT_EQ(sorted(accounts.accountEmails()), (std::vector<std::string>{"Ada@Example.com", "bob@example.com"}));

    // An item the sign-in library writes under its default account is an account named "OAuth".
    const auto library = MailKeychainHelper(secrets, "unused", accounts.keychainAttributes())
                             .helperWithAttributes(accounts.keychainAttributes());
    Platform::SignIn::KeychainStore(service, library).saveAuthSession(storedSession("x@example.com", "x"));
    EXPECT_EQ(sorted(accounts.accountEmails()),
              (std::vector<std::string>{"Ada@Example.com", "OAuth", "bob@example.com"}));

    accounts.removeAuthSession("Ada@Example.com");
    EXPECT_EQ(accounts.authSession("Ada@Example.com"), std::nullopt);
    EXPECT_EQ(thrownError<KeychainStoreError>([&] { accounts.removeAuthSession("Ada@Example.com"); }),
              KeychainStoreError(KeychainKind::failedToDeletePasswordBecauseItemNotFound, service));
    EXPECT_TRUE(log->lines().empty());
}

TEST_P(MailAccountsStoreContract, AnUnusableItemIsNoSessionAndStaysListed) {
    auto accounts = store();
    MailKeychainHelper helper(secrets, "carol@example.com", accounts.keychainAttributes());
    helper.setPassword("{\"not\": \"a session\"", service);
    EXPECT_EQ(accounts.authSession("carol@example.com"), std::nullopt);
    EXPECT_EQ(accounts.accountEmails(), std::vector<std::string>{"carol@example.com"});
    const auto lines = log->lines();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].level, Platform::LogKit::LogLevel::error);
    EXPECT_EQ(lines[0].category, "gmail.auth");
    EXPECT_TRUE(std::regex_match(lines[0].message,
                                 std::regex("📧 Gmail auth \\[[0-9a-f]{8}\\]: stored authorization is unusable "
                                            "\\(archive could not be read\\) — reconnect required")))
        << lines[0].message;
    EXPECT_EQ(lines[0].message.find("carol"), std::string::npos);
}

TEST_P(MailAccountsStoreContract, EmptyBytesLeaveNoItemAndTheHelperReportsTheLibrarysErrors) {
    auto accounts = store();
    MailKeychainHelper helper(secrets, "dan@example.com", accounts.keychainAttributes());
    helper.setPassword("secret", service, Platform::SignIn::KeychainAccessibility::afterFirstUnlockThisDeviceOnly);
    EXPECT_EQ(helper.passwordForService(service), "secret");
    helper.setPasswordData({}, service, std::nullopt);
    EXPECT_EQ(accounts.accountEmails(), std::vector<std::string>{});
    EXPECT_EQ(thrownError<KeychainStoreError>([&] { (void)helper.passwordDataForService(service); }),
              KeychainStoreError(KeychainKind::passwordNotFound, service));
    EXPECT_EQ(thrownError<KeychainStoreError>([&] { (void)helper.passwordDataForService(""); }),
              KeychainStoreError(KeychainKind::noService));
    EXPECT_EQ(thrownError<KeychainStoreError>([&] { helper.removePasswordForService(""); }),
              KeychainStoreError(KeychainKind::noService));
    EXPECT_EQ(thrownError<KeychainStoreError>([&] { helper.setPassword("x", ""); }),
              KeychainStoreError(KeychainKind::noService));

    const std::vector<std::uint8_t> notText{0xFF, 0xFE, 0x00};
    helper.writeKeyData(notText, service, std::nullopt);
    EXPECT_EQ(helper.readKeyData(service), notText);
    EXPECT_EQ(thrownError<KeychainStoreError>([&] { (void)helper.passwordForService(service); }),
              KeychainStoreError(KeychainKind::unexpectedPasswordData, service));
    // Bytes that are no text are an unusable authorization too.
    EXPECT_EQ(store().authSession("dan@example.com"), std::nullopt);
    ASSERT_EQ(log->lines().size(), 1U);
}

TEST_P(MailAccountsStoreContract, AnAccessGroupKeepsItsItemsApartInListings) {
    auto grouped = store("group.example");
    EXPECT_EQ(grouped.keychainAttributes(),
              (Platform::SignIn::KeychainAttributes{KeychainAttribute::useDataProtectionKeychain(),
                                                    KeychainAttribute::accessGroup("group.example")}));
    grouped.save(storedSession("g@example.com", "g"), "g@example.com");
    auto other = store("group.other");
    other.save(storedSession("o@example.com", "o"), "o@example.com");
    EXPECT_EQ(grouped.accountEmails(), std::vector<std::string>{"g@example.com"});
    EXPECT_EQ(grouped.authSession("g@example.com")->authState()->tokens().accessToken, "g");
    EXPECT_EQ(other.authSession("g@example.com"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Stores, MailAccountsStoreContract, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SecretService" : "InMemory"; });

TEST(MailKeychainHelper, QueriesNameTheAccountAndTheAttributesButNeverSynchronizability) {
    const auto secrets = std::make_shared<Platform::SecretStore::InMemorySecretStore>();
    const MailKeychainHelper plain(secrets, "ada@example.com", {KeychainAttribute::useDataProtectionKeychain()});
    EXPECT_EQ(plain.keychainQueryForService("svc"),
              (Platform::SignIn::KeychainQuery{{"class", std::string("genericPassword")},
                                               {"account", std::string("ada@example.com")},
                                               {"service", std::string("svc")},
                                               {"useDataProtectionKeychain", true}}));
    const MailKeychainHelper grouped(
        secrets, "ada@example.com",
        {KeychainAttribute::useDataProtectionKeychain(), KeychainAttribute::accessGroup("group.example")});
    EXPECT_EQ(grouped.keychainQueryForService("svc").at("accessGroup"),
              (std::variant<bool, std::string>(std::string("group.example"))));
    EXPECT_EQ(plain.helperWithAttributes({})->accountName(), "OAuth");
}

TEST(MailKeychainHelper, AnUnavailableStoreFailsWithTheLockedStatus) {
    const auto secrets = std::make_shared<Platform::SecretStore::InMemorySecretStore>();
    MailKeychainHelper helper(secrets, "ada@example.com", {});
    secrets->setUnavailable(true);
    const auto read = thrownError<KeychainStoreError>([&] { (void)helper.passwordDataForService("svc"); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status(), KeychainStatus::interactionNotAllowed);
    EXPECT_EQ(thrownError<KeychainOSStatusError>([&] { helper.removePasswordForService("svc"); }),
              KeychainOSStatusError(KeychainStatus::interactionNotAllowed, "Keychain delete failed"));
    EXPECT_EQ(thrownError<KeychainOSStatusError>([&] { helper.setPassword("x", "svc"); }),
              KeychainOSStatusError(KeychainStatus::interactionNotAllowed, "Keychain delete failed"));
    secrets->setUnavailable(false);
    secrets->setAddFails(true);
    EXPECT_EQ(thrownError<KeychainOSStatusError>([&] { helper.setPassword("x", "svc"); }),
              KeychainOSStatusError(KeychainStatus::interactionNotAllowed, "Keychain add failed"));

    secrets->setUnavailable(true);
    MailAccountsStore accounts("svc", std::nullopt, std::make_shared<MailKeychainStoreFactory>(secrets));
    EXPECT_EQ(thrownError<MailKeychainStoreError>([&] { (void)accounts.accountEmails(); }),
              MailKeychainStoreError::unhandled(KeychainStatus::interactionNotAllowed));
    // A store that cannot answer is an error for a read, not a missing session.
    EXPECT_TRUE(thrownError<KeychainStoreError>([&] { (void)accounts.authSession("ada@example.com"); }));
}

TEST(MailKeychainHelper, ListingsKeepTheStoresOrderAndRepeats) {
    const auto secrets = std::make_shared<Platform::SecretStore::InMemorySecretStore>();
    for (const auto* account : {"zed@example.com", "amy@example.com"}) {
        secrets->insert({{"svc", account, std::nullopt}, Platform::Foundation::Data::fromString("x"), "label"});
    }
    secrets->insert({{"svc", "amy@example.com", "group.example"}, Platform::Foundation::Data::fromString("x"), "l"});
    MailKeychainStoreFactory factory(secrets);
    EXPECT_EQ(factory.accountNames("svc", {KeychainAttribute::useDataProtectionKeychain()}),
              (std::vector<std::string>{"zed@example.com", "amy@example.com", "amy@example.com"}));
}

} // namespace
} // namespace MailboxGateway
