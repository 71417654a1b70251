/*
 * Checks two steps on the way to an open Gmail store: getting its 32-byte key from a secret store,
 * and opening the real storage lazily on the first call that needs it. KeyFixture hands out new
 * key stores that share one in-memory secret store and one recording log, so a key carries over
 * between them through the saved item. LazyFixture wraps a scripted open function around a fake
 * storage and counts how often it runs. The tests tell transient outcomes, which allow another
 * try, from permanent ones, and compare logged texts exactly.
 */
#include <MailboxGateway/Model/GmailMessagesStorageError.hpp>
#include <MailboxGateway/Store/GmailStorageOpenOutcome.hpp>
#include <MailboxGateway/Store/GmailStoreKeyStore.hpp>
#include <MailboxGateway/Store/LazyGmailMessagesStorage.hpp>
#include <MailboxGateway/Testing/FakeMessagesStorage.hpp>

#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SecretStore/InMemorySecretStore.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

namespace MailboxGateway {
namespace {

using Platform::Foundation::Data;
using Platform::SecretStore::GenericPasswordAttributes;
using Platform::SecretStore::InMemorySecretStore;
using Testing::FakeMessagesStorage;

const std::string service = "group.example.Gmail.store-key";

struct KeyFixture {
    std::shared_ptr<InMemorySecretStore> secrets = std::make_shared<InMemorySecretStore>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    // Has to name the same item the key store uses, because stored() looks it up directly and the
    // tests insert values under it.
    GenericPasswordAttributes item{service, "StoreKey", "group.example"};

    // Builds a new key store on each call, so a later one can learn an earlier key by reading it
    // back from `secrets`, not from memory. With `random` left null the environment gets an empty
    // function and a key is still created; a function answering false plays a failed random
    // source.
    [[nodiscard]] GmailStoreKeyStore keyStore(std::function<bool(std::span<std::uint8_t>)> random = nullptr) const {
        GmailStoreKeyStoreEnvironment environment;
        environment.secretStore = secrets;
        environment.randomBytes = std::move(random);
        environment.storeCategory = Platform::LogKit::LogCategory("gmail.store", log);
        return GmailStoreKeyStore(service, std::string("group.example"), std::move(environment));
    }
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> stored() const {
        const auto found = secrets->lookup(item);
        if (found.status != Platform::SecretStore::SecretLookup::Status::found || !found.bytes) {
            return std::nullopt;
        }
        return found.bytes->bytes();
    }
    // Besides collecting the texts, checks that each line logged so far is a warning in the
    // store's category, so a stray line of another level fails the test that asks.
    [[nodiscard]] std::vector<std::string> warnings() const {
        std::vector<std::string> texts;
        for (const auto& line : log->lines()) {
            EXPECT_EQ(line.category, "gmail.store");
            EXPECT_EQ(line.level, Platform::LogKit::LogLevel::warning);
            texts.push_back(line.message);
        }
        return texts;
    }
};

TEST(StoreKey, MissingKeyIsCreatedSavedAndFoundAgain) {
    KeyFixture f;
    const auto first = f.keyStore().lookUpOrCreateKey();
    // An assertion rather than an expectation, as the next lines dereference the pointer.
    ASSERT_NE(first.keyBytes(), nullptr);
    EXPECT_EQ(first.keyBytes()->size(), 32u);
    EXPECT_EQ(f.stored(), *first.keyBytes());
    // A second key store returns the same bytes, so they came from the saved item; the item count
    // of one shows that nothing was added beside it.
    EXPECT_EQ(f.keyStore().loadOrCreateKey(), *first.keyBytes());
    EXPECT_EQ(f.secrets->items().size(), 1u);
    EXPECT_TRUE(f.warnings().empty());
}

TEST(StoreKey, WrongLengthValueIsReplaced) {
    // Neither length is the required 32: 16 is a short value, 0 an item that exists but holds no
    // bytes. Both must end as one item with a new key.
    for (const std::size_t length : {16u, 0u}) {
        SCOPED_TRACE(length);
        KeyFixture f;
        const std::vector<std::uint8_t> old(length, 0x5a);
        f.secrets->insert({f.item, Data(old), "old"});
        const auto key = f.keyStore().loadOrCreateKey();
        ASSERT_TRUE(key);
        EXPECT_EQ(key->size(), 32u);
        EXPECT_EQ(f.stored(), key);
        EXPECT_EQ(f.secrets->items().size(), 1u);
    }
}

TEST(StoreKey, UnreadableKeychainIsTransientAndWritesNothing) {
    KeyFixture f;
    // A usable key is in place, so treating the failed read as a missing key would replace it and
    // leave data encrypted with it unreadable.
    const std::vector<std::uint8_t> existing(32, 0x11);
    f.secrets->insert({f.item, Data(existing), "key"});
    f.secrets->setUnavailable(true);
    const auto lookup = f.keyStore().lookUpOrCreateKey();
    EXPECT_EQ(lookup, GmailStoreKeyLookup::transientlyUnavailable());
    // The direct insert above is not counted here, so zero means the key store itself tried no
    // add.
    EXPECT_EQ(f.secrets->addCount(), 0u);
    // Availability comes back first, since stored() reads from the same secret store.
    f.secrets->setUnavailable(false);
    EXPECT_EQ(f.stored(), existing);
    EXPECT_EQ(f.warnings(), std::vector<std::string>{"📧 Gmail store: the store key cannot be read (-25308)"});
}

TEST(StoreKey, FailedSaveOrRandomSourceGivesNoKey) {
    {
        KeyFixture f;
        f.secrets->setAddFails(true);
        // A key that could not be saved is not handed out: a store encrypted with it could not be
        // opened again once the key is gone.
        EXPECT_EQ(f.keyStore().lookUpOrCreateKey(), GmailStoreKeyLookup::unavailable());
        EXPECT_EQ(f.keyStore().loadOrCreateKey(), std::nullopt);
        // Two calls have run against this log, so the check takes the first line and not the whole
        // list.
        EXPECT_EQ(f.warnings().front(), "📧 Gmail store: the store key cannot be saved (-25308)");
    }
    {
        KeyFixture f;
        // The generator reports failure and the key store stops before any add, so an unfilled
        // buffer does not become a key.
        EXPECT_EQ(f.keyStore([](std::span<std::uint8_t>) { return false; }).lookUpOrCreateKey(),
                  GmailStoreKeyLookup::unavailable());
        EXPECT_EQ(f.secrets->addCount(), 0u);
        EXPECT_EQ(f.warnings(), std::vector<std::string>{"📧 Gmail store: random key generation failed"});
    }
}

TEST(StoreOpenFailure, RawValuesConvertBothWaysExactly) {
    using Case = GmailStoreOpenFailure::Case;
    const std::vector<std::pair<Case, std::string>> table{{Case::noLocation, "no_location"},
                                                          {Case::noKey, "no_key"},
                                                          {Case::cipherUnavailable, "cipher_unavailable"},
                                                          {Case::openFailed, "open_failed"}};
    for (const auto& [value, raw] : table) {
        EXPECT_EQ(GmailStoreOpenFailure(value).rawValue(), raw);
        EXPECT_EQ(GmailStoreOpenFailure::fromRawValue(raw), GmailStoreOpenFailure(value));
    }
    // Matching is by exact text: a change of case or a trailing space is enough to give no value.
    for (const std::string refused : {"No_Key", "", "no_key "}) {
        EXPECT_EQ(GmailStoreOpenFailure::fromRawValue(refused), std::nullopt) << refused;
    }
}

// Answers true for the error type with which the lazy storage reports that it has no open store.
// Other exception types pass through and fail the calling test.
bool isUnavailable(const std::function<void()>& call) {
    try {
        call();
    } catch (const GmailMessagesStorageError&) {
        return true;
    }
    return false;
}

struct LazyFixture {
    std::shared_ptr<FakeMessagesStorage> store = std::make_shared<FakeMessagesStorage>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    // Atomic because the open function runs on whichever calling thread gets there first in the
    // concurrency test.
    std::atomic<int> opens = 0;

    // The closure keeps `this`, so the fixture must outlive the returned storage; the tests
    // declare it first. The counter is raised before the call, so `outcome` sees attempts numbered
    // from 1.
    [[nodiscard]] std::shared_ptr<LazyGmailMessagesStorage>
    lazy(std::function<GmailStorageOpenOutcome(int attempt)> outcome) {
        return std::make_shared<LazyGmailMessagesStorage>(
            [this, outcome = std::move(outcome)] { return outcome(++opens); },
            Platform::LogKit::LogCategory("gmail.store", log));
    }
    [[nodiscard]] std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& line : log->lines()) {
            texts.push_back(line.message);
        }
        return texts;
    }
};

TEST(LazyStore, TransientOutcomesAreRetriedUntilOpened) {
    LazyFixture f;
    // Attempts 1 and 2 fail and attempt 3 opens. The five calls below therefore cause three opens:
    // two throw, the third opens and runs, and the last two reuse the open store.
    auto lazy = f.lazy([&](int attempt) {
        return attempt <= 2 ? GmailStorageOpenOutcome::transientlyUnavailable()
                            : GmailStorageOpenOutcome::opened(f.store, false);
    });
    EXPECT_TRUE(isUnavailable([&] { (void)lazy->messageCount("a@x"); }));
    // This save is lost, not queued: the call list below holds a single save, the one of h2.
    EXPECT_TRUE(isUnavailable([&] { lazy->saveHistoryID("h1", "a@x"); }));
    lazy->saveHistoryID("h2", "a@x");
    EXPECT_EQ(lazy->loadHistoryID("a@x"), "h2");
    EXPECT_EQ(lazy->messageCount("a@x"), 0);
    EXPECT_EQ(f.opens, 3);
    const std::string transient = "📧 Gmail store: transiently unavailable, the next call retries the open";
    EXPECT_EQ(f.messages(), (std::vector<std::string>{transient, transient}));
    EXPECT_EQ(f.store->calls(),
              (std::vector<FakeMessagesStorage::Operation>{FakeMessagesStorage::Operation::saveHistoryID,
                                                           FakeMessagesStorage::Operation::loadHistoryID,
                                                           FakeMessagesStorage::Operation::messageCount}));
}

TEST(LazyStore, PermanentFailureIsLoggedOnceAndNeverRetried) {
    LazyFixture f;
    auto lazy = f.lazy(
        [](int) { return GmailStorageOpenOutcome::unavailable(GmailStoreOpenFailure::Case::cipherUnavailable); });
    // The first call settles the outcome; the other two throw the same error type without another
    // open or log line.
    for (int call = 0; call < 3; ++call) {
        EXPECT_TRUE(isUnavailable([&] { (void)lazy->loadMessages("a@x"); }));
    }
    EXPECT_EQ(f.opens, 1);
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{
                  "📧 Gmail store: unavailable (cipher_unavailable), the on-disk cache could not be opened"});
}

TEST(LazyStore, ErrorsOfTheOpenedStorePassThrough) {
    LazyFixture f;
    f.store->setFailure(FakeMessagesStorage::Operation::dropAll,
                        std::make_exception_ptr(Platform::SQLite::DatabaseError(13, "full")));
    auto lazy = f.lazy([&](int) { return GmailStorageOpenOutcome::opened(f.store, true); });
    // The database error arrives with its own type instead of becoming a
    // GmailMessagesStorageError. The second call fails on the same open store, so a failed
    // operation does not lead to a new open.
    EXPECT_THROW(lazy->dropAll("a@x"), Platform::SQLite::DatabaseError);
    EXPECT_THROW(lazy->dropAll("a@x"), Platform::SQLite::DatabaseError);
    EXPECT_EQ(f.opens, 1);
    EXPECT_TRUE(f.messages().empty());
}

TEST(LazyStore, ConcurrentFirstCallsOpenOnce) {
    LazyFixture f;
    auto lazy = f.lazy([&](int) { return GmailStorageOpenOutcome::opened(f.store, false); });
    constexpr int threads = 8;
    // Releases the eight threads together, so that their first calls can overlap while no store is
    // open yet.
    std::barrier start(threads);
    std::vector<std::jthread> callers;
    for (int i = 0; i < threads; ++i) {
        callers.emplace_back([&] {
            start.arrive_and_wait();
            EXPECT_EQ(lazy->messageCount("a@x"), 0);
        });
    }
    // Destroying a jthread joins it, so all calls have ended before the counts are read.
    callers.clear();
    EXPECT_EQ(f.opens, 1);
    EXPECT_EQ(f.store->calls().size(), static_cast<std::size_t>(threads));
}

} // namespace
} // namespace MailboxGateway
