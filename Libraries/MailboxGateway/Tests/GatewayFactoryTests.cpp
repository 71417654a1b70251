/*
 * Checks which message store MailboxGatewayFactory hands out (one in memory, one opened from a
 * file with a key from the secret store, or one passed in) and which of the objects it makes are
 * shared. FactoryFixture owns the folder, the secret store and the log, and these outlive each
 * factory, so a second factory in the same test finds the file and the key that the first one
 * left. Some tests call the static openStorage directly to see its outcome. The others judge by
 * the store returned, the log lines and what the secret store recorded.
 */
#include <MailboxGateway/MailboxGatewayFactory.hpp>
#include <MailboxGateway/Store/GmailMessagesStorage.hpp>
#include <MailboxGateway/Store/LazyGmailMessagesStorage.hpp>
#include <MailboxGateway/Testing/FakeMessagesStorage.hpp>
#include <MailboxGateway/Testing/FakePathMonitor.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/SQLite/Tests/TemporaryFolder.hpp>
#include <Platform/SecretStore/InMemorySecretStore.hpp>

#include <gtest/gtest.h>

namespace MailboxGateway {
namespace {

using Platform::Foundation::URL;
using Platform::SecretStore::InMemorySecretStore;
using Testing::FakeMessagesStorage;

const MailKeychainServices services = MailKeychainServices::fromApplicationKeychainGroup("group.example");

struct FactoryFixture {
    // Must stay above the location, whose initializer asks it for its path.
    Platform::SQLite::Testing::TemporaryFolder folder;
    // The fixture does not create the "Mail" folder, so a successful open has to create it along
    // with the file.
    URL location = URL::fileURL(folder.path() / "Mail" / "Mail.sqlite");
    std::shared_ptr<InMemorySecretStore> secrets = std::make_shared<InMemorySecretStore>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    Testing::FakePathMonitorMaker monitors{true};

    // Builds a new environment per call over the same secret store and log, so factories and
    // direct openStorage calls see each other's keys and write to one list of lines.
    [[nodiscard]] MailboxGatewayFactory::Environment environment() {
        MailboxGatewayFactory::Environment environment;
        environment.secretStore = secrets;
        environment.storeCategory = Platform::LogKit::LogCategory("gmail.store", log);
        environment.monitorMaker = monitors.maker();
        return environment;
    }
    // Without a URL there is no file to open; a given store takes precedence over the URL. The
    // access group is the one the tests also pass to openStorage when they want to reach the same
    // key.
    [[nodiscard]] std::unique_ptr<MailboxGatewayFactory>
    factory(std::optional<URL> databaseURL, std::shared_ptr<GmailMessagesStorageType> given = nullptr) {
        return std::make_unique<MailboxGatewayFactory>(
            std::nullopt, [] { return std::nullopt; }, std::nullopt, std::move(databaseURL), services, "group.example",
            std::move(given), environment());
    }
    [[nodiscard]] std::vector<std::string> lines() const {
        std::vector<std::string> texts;
        for (const auto& line : log->lines()) {
            // The check runs on each read of the log, so a line under another category fails
            // whichever test reads it.
            EXPECT_EQ(line.category, "gmail.store");
            texts.push_back(line.message);
        }
        return texts;
    }
};

// Logged when the factory settles for memory; after a failed open it follows the lines that give
// the reason.
const std::string fallbackLine = "📧 Gmail store: on-disk cache unavailable, using in-memory fallback";
const GmailAccountModel ada{"ada@example.com", Platform::Foundation::Date(0)};

TEST(GatewayFactory, KeychainServiceNamesFollowTheGroup) {
    EXPECT_EQ(services.authorization, "group.example.Gmail.oauth-token");
    EXPECT_EQ(services.storeKey, "group.example.Gmail.store-key");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((MailKeychainServices{"a", "b"}), (MailKeychainServices{"a", "b"}));
}

TEST(GatewayFactory, WithoutLocationEveryoneSharesOneInMemoryStore) {
    FactoryFixture f;
    auto factory = f.factory(std::nullopt);
    const auto store = factory->makeMessagesStorage();
    ASSERT_NE(store, nullptr);
    // The store in memory is the real storage class, not a substitute type, so it behaves as the
    // one on disk does apart from lasting.
    EXPECT_NE(std::dynamic_pointer_cast<GmailMessagesStorage>(store), nullptr);
    EXPECT_EQ(factory->makeMessagesStorage(), store);
    // Both results are kept in locals because each holds a reference to the store; as temporaries
    // they would be gone before the count is taken.
    const auto provider = factory->makeMessagesProvider(ada);
    const auto executor = factory->makeBatchExecutor(ada);
    EXPECT_EQ(store.use_count(), 4); // the local, the factory, the provider and the executor
    EXPECT_EQ(f.lines(), std::vector<std::string>{fallbackLine});
    // With no file there is nothing to encrypt, so the secret store must not even be asked.
    EXPECT_TRUE(f.secrets->queries().empty());
}

TEST(GatewayFactory, TransientKeychainKeepsTheFactoryInMemoryForItsLife) {
    FactoryFixture f;
    f.secrets->setUnavailable(true);
    auto factory = f.factory(f.location);
    const auto store = factory->makeMessagesStorage();
    // The order tells the story from cause to effect: the read that failed, the decision to leave
    // the file closed, the fallback.
    EXPECT_EQ(f.lines(), (std::vector<std::string>{
                             "📧 Gmail store: the store key cannot be read (-25308)",
                             "📧 Gmail store: no store key yet (keychain transiently unavailable), the on-disk cache "
                             "stays closed",
                             fallbackLine}));
    // The secret store works again, but the factory has made its choice: it returns the same store
    // and logs nothing more. Switching midway would leave earlier callers on a different store
    // from later ones.
    f.secrets->setUnavailable(false);
    EXPECT_EQ(factory->makeMessagesStorage(), store);
    EXPECT_EQ(f.lines().size(), 3u);

    // The same location and services now open at once, so only the factory's kept choice held it
    // in memory. A file created for the first time does not count as rebuilt.
    const auto outcome = MailboxGatewayFactory::openStorage(f.location, services, "group.example", f.environment());
    ASSERT_NE(outcome.openedValue(), nullptr);
    EXPECT_FALSE(outcome.openedValue()->wasRebuilt);
    EXPECT_TRUE(std::filesystem::exists(f.folder.path() / "Mail" / "Mail.sqlite"));
}

TEST(GatewayFactory, UnsavableKeyClosesTheFileStore) {
    FactoryFixture f;
    // Reading still works and finds no key, but a new one cannot be saved. A file encrypted with
    // an unsaved key could not be read by a later run, so the open must be refused.
    f.secrets->setAddFails(true);
    const auto outcome = MailboxGatewayFactory::openStorage(f.location, services, std::nullopt, f.environment());
    ASSERT_NE(outcome.unavailableValue(), nullptr);
    EXPECT_EQ(outcome.unavailableValue()->failure, GmailStoreOpenFailure::Case::noKey);
    EXPECT_EQ(f.lines().back(), "📧 Gmail store: no store key, the on-disk cache stays closed");
}

TEST(GatewayFactory, UnopenableFileIsAnOpenFailure) {
    FactoryFixture f;
    // A directory stands where the file should be: both attempts fail, and so does the deletion.
    std::filesystem::create_directories(f.folder.path() / "Mail" / "Mail.sqlite" / "x");
    // The inner "x" makes the directory non-empty, and a plain file removal does not delete such a
    // directory.
    const auto outcome = MailboxGatewayFactory::openStorage(f.location, services, std::nullopt, f.environment());
    ASSERT_NE(outcome.unavailableValue(), nullptr);
    EXPECT_EQ(outcome.unavailableValue()->failure, GmailStoreOpenFailure::Case::openFailed);
    // Only the start is compared, since the text in the parentheses comes from the error itself.
    EXPECT_TRUE(f.lines().back().starts_with("📧 Gmail store: failed to open on-disk cache ("));
}

TEST(GatewayFactory, GivenStoreIsUsedWithoutTheKeychain) {
    FactoryFixture f;
    const auto given = std::make_shared<FakeMessagesStorage>();
    // A location is passed as well, to show that the given store wins and that neither key nor
    // file is touched.
    auto factory = f.factory(f.location, given);
    EXPECT_EQ(factory->makeMessagesStorage(), given);
    EXPECT_NE(factory->makeBatchExecutor(ada), nullptr);
    EXPECT_TRUE(f.secrets->queries().empty());
    EXPECT_TRUE(f.lines().empty());
}

TEST(GatewayFactory, CoordinatorsAreSharedPerExactAddress) {
    FactoryFixture f;
    auto factory = f.factory(std::nullopt, std::make_shared<FakeMessagesStorage>());
    const auto first = factory->coordinator("A@x");
    (void)factory->makeBatchExecutor({"A@x", {}});
    (void)factory->makeMessagesProvider({"A@x", {}});
    EXPECT_EQ(factory->coordinator("A@x"), first);
    // Addresses are compared as they are written, so a difference in case alone gives a separate
    // coordinator.
    EXPECT_NE(factory->coordinator("a@x"), first);
    EXPECT_EQ(first.use_count(), 2); // the factory's and this one: made objects die with the test's temporaries
}

TEST(GatewayFactory, AccountsStoreIsOneAuthorizationProvidersAreNew) {
    FactoryFixture f;
    auto factory = f.factory(std::nullopt, std::make_shared<FakeMessagesStorage>());
    EXPECT_EQ(factory->makeAccountsStore(), factory->makeAccountsStore());
    // Both temporaries live until the comparison is done, so two different objects cannot happen
    // to share one address.
    EXPECT_NE(factory->makeAuthorizationProvider(), factory->makeAuthorizationProvider());
    EXPECT_NE(factory->makeUnsubscribeExecutor("ada@example.com"), nullptr);
    EXPECT_NE(factory->makeAccountsProvider(), nullptr);
}

TEST(GatewayFactory, SecondFactoryOpensTheSameFileWithTheStoredKey) {
    FactoryFixture f;
    {
        // The factory is destroyed at the end of the block, so the row must reach the second
        // factory through the file.
        auto factory = f.factory(f.location);
        const auto message = GmailMessageModel::parse(
            Platform::Foundation::Data::fromString(R"({"id": "m1", "threadId": "t1", "labelIds": ["INBOX"]})"),
            ada.userEmail);
        ASSERT_TRUE(message);
        factory->makeMessagesStorage()->persist({*message}, ada.userEmail);
    }
    // Persisting made exactly one item, the store key, filed under the service, account and access
    // group that a later lookup has to repeat.
    ASSERT_EQ(f.secrets->items().size(), 1u);
    const auto item = f.secrets->items().front();
    EXPECT_EQ(item.attributes.service, services.storeKey);
    EXPECT_EQ(item.attributes.account, "StoreKey");
    EXPECT_EQ(item.attributes.accessGroup, "group.example");
    EXPECT_EQ(item.secret->bytes().size(), 32u);

    auto again = f.factory(f.location);
    // The row can only be read if the second factory found the same key; a new key would not
    // decrypt the file.
    EXPECT_EQ(again->makeMessagesStorage()->messageIDsNewestFirst(ada.userEmail), std::vector<std::string>{"m1"});
    // Still one item: the stored key was reused, and no second one was added.
    EXPECT_EQ(f.secrets->items().size(), 1u);
    EXPECT_TRUE(f.lines().empty());

    // A lazy store over the host's own open reaches the same rows.
    LazyGmailMessagesStorage lazy(
        [&] { return MailboxGatewayFactory::openStorage(f.location, services, "group.example", f.environment()); });
    // The first use of the lazy store runs the opener, here while the second factory still exists.
    // The opener refers to the fixture, which outlives the lazy store.
    EXPECT_EQ(lazy.messageCount(ada.userEmail), 1);
}

} // namespace
} // namespace MailboxGateway
