/*
 * Covers the key of the folder index database and the place of its files. The key is read from a
 * secret store, made and stored when missing, and refused when it is unreadable or has the wrong
 * length; an in-memory store and a counting generator show which of these steps ran. The location
 * tests check the derived path, whether it lies in the app container, and the removal of the
 * database with its companion files, working mostly in temporary folders.
 */
#include "FolderIndexTesting.hpp"

#include <CapabilityFront/FolderIntelligenceService/FolderIndexDataProtectionKeychain.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexDatabaseInfoProvider.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexDeleteError.hpp>
#include <CapabilityFront/FolderIntelligenceService/FolderIndexKeyError.hpp>

#include <Platform/SecretStore/InMemorySecretStore.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <unordered_set>

namespace CapabilityFront {
namespace {

namespace fs = std::filesystem;
using Platform::Foundation::Data;
using Platform::Foundation::URL;
using Platform::SecretStore::GenericPasswordAttributes;
using Platform::SecretStore::InMemorySecretStore;

// Service part of the stored item's identity. It is written out here instead of being taken from
// the provider, so a changed name, which would put keys already stored out of reach, fails the
// tests.
constexpr const char* service = "com.dravix.Sparrowick.FolderIntelligence.IndexKey";

URL folderURL(const fs::path& path) {
    return URL::fileURL(path, true);
}

/// A provider over an in-memory store whose generator counts its calls.
struct KeyFixture {
    explicit KeyFixture(std::optional<std::string> accessGroup = std::nullopt)
        : provider(folderURL("/data"), folderURL("/"), std::move(accessGroup), store,
                   [this](std::span<std::uint8_t> buffer) {
                       ++generated;
                       for (std::size_t i = 0; i < buffer.size(); ++i) {
                           // The first call fills 32 bytes with 101 to 132, the second with 201 to
                           // 232, so a key made a second time would differ from the first.
                           buffer[i] = static_cast<std::uint8_t>(i + 1 + 100 * generated);
                       }
                       // The buffer is filled even when failure is reported, so a caller that
                       // ignored the result would carry on with plausible bytes.
                       return generatorWorks.load();
                   }) {}

    std::shared_ptr<InMemorySecretStore> store = std::make_shared<InMemorySecretStore>();
    // Atomic because the racing test runs the generator from several threads.
    std::atomic<int> generated = 0;
    std::atomic<bool> generatorWorks = true;
    FolderIndexDatabaseInfoProvider provider;
};

// The second request must find the stored item: it returns the same key and the generator stays at
// one call.
TEST(FolderIndexKey, AMissingKeyIsMadeOnceStoredAndReturned) {
    KeyFixture fixture;
    const Data key = fixture.provider.databaseKey();
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(fixture.generated, 1);
    ASSERT_EQ(fixture.store->items().size(), 1u);
    const auto item = fixture.store->items().front();
    EXPECT_EQ(item.attributes, (GenericPasswordAttributes{service, "IndexKey", std::nullopt}));
    EXPECT_EQ(item.secret, key);
    EXPECT_EQ(item.label, "Sparrowick folder index key");

    EXPECT_EQ(fixture.provider.databaseKey(), key);
    EXPECT_EQ(fixture.generated, 1);
}

// Several threads may find no key and each make one, so the number of generator calls is not
// checked. One add must win and the other threads must return the stored key, or they would use a
// key that nobody kept.
TEST(FolderIndexKey, RacingFirstUsesEndWithOneKey) {
    KeyFixture fixture;
    // The vector has its full size before the threads start, so each thread writes its own element
    // and none of them moves. The joins come before the first read.
    std::vector<Data> keys(8);
    std::vector<std::thread> threads;
    for (auto& key : keys) {
        threads.emplace_back([&] { key = fixture.provider.databaseKey(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& key : keys) {
        EXPECT_EQ(key, keys.front());
    }
    EXPECT_EQ(fixture.store->items().size(), 1u);
    EXPECT_EQ(fixture.store->items().front().secret, keys.front());
}

/// The error `databaseKey()` throws, or none when it returns.
std::optional<FolderIndexKeyError> keyError(const FolderIndexDatabaseInfoProvider& provider) {
    try {
        (void)provider.databaseKey();
    } catch (const FolderIndexKeyError& error) {
        return error;
    }
    return std::nullopt;
}

// An item without bytes, or a store that does not answer, is no proof that the key is missing.
// Making a new key then could replace the one an existing index depends on, so in these cases the
// generator is not even called.
TEST(FolderIndexKey, UnreadableItemsAndStoresGiveKeychainUnavailableAndStoreNothing) {
    KeyFixture noBytes;
    noBytes.store->insert({{service, "IndexKey", std::nullopt}, std::nullopt, "old"});
    EXPECT_EQ(keyError(noBytes.provider), FolderIndexKeyError::keychainUnavailable());
    EXPECT_EQ(noBytes.generated, 0);
    EXPECT_EQ(noBytes.store->addCount(), 0u);
    EXPECT_EQ(noBytes.store->items().front().secret, std::nullopt);

    KeyFixture locked;
    locked.store->setUnavailable(true);
    EXPECT_EQ(keyError(locked.provider), FolderIndexKeyError::keychainUnavailable());
    EXPECT_EQ(locked.generated, 0);

    KeyFixture failingAdd;
    // Here a key is made but cannot be stored. It is not handed out, because a later start could
    // not find it again.
    failingAdd.store->setAddFails(true);
    EXPECT_EQ(keyError(failingAdd.provider), FolderIndexKeyError::keychainUnavailable());
    EXPECT_TRUE(failingAdd.store->items().empty());

    KeyFixture noRandom;
    // A failed generator ends the attempt before the store is asked to add anything.
    noRandom.generatorWorks = false;
    EXPECT_EQ(keyError(noRandom.provider), FolderIndexKeyError::keychainUnavailable());
    EXPECT_EQ(noRandom.store->addCount(), 0u);
}

// An item of zero bytes counts as a key of the wrong length, not as a missing one, so it is not
// replaced either.
TEST(FolderIndexKey, AStoredKeyOfAnyLengthButThirtyTwoIsRefusedWithItsLengthAndKept) {
    struct Case {
        std::size_t length;
        std::optional<std::string> description; // none: the key is used
    };
    const std::vector<Case> cases = {
        {0, "The stored index key is 0 bytes long; expected 32 bytes"},
        {16, "The stored index key is 16 bytes long; expected 32 bytes"},
        {31, "The stored index key is 31 bytes long; expected 32 bytes"},
        {32, std::nullopt},
        {33, "The stored index key is 33 bytes long; expected 32 bytes"},
    };
    for (const auto& c : cases) {
        KeyFixture fixture;
        // Makes c.length bytes of value 7. The parentheses matter: in braces the two numbers would
        // be taken as the elements.
        const Data stored(std::vector<std::uint8_t>(c.length, 7));
        fixture.store->insert({{service, "IndexKey", std::nullopt}, stored, "old"});
        if (c.description) {
            const std::optional<FolderIndexKeyError> error = keyError(fixture.provider);
            ASSERT_TRUE(error) << c.length;
            EXPECT_EQ(*error, FolderIndexKeyError::invalidKeyLength(c.length, 32)) << c.length;
            EXPECT_EQ(error->kind(), FolderIndexKeyError::Case::invalidKeyLength) << c.length;
            EXPECT_EQ(error->description(), *c.description);
        } else {
            EXPECT_EQ(fixture.provider.databaseKey(), stored);
        }
        EXPECT_EQ(fixture.generated, 0) << c.length;
        EXPECT_EQ(fixture.store->addCount(), 0u) << c.length;
        EXPECT_EQ(fixture.store->items().front().secret, stored) << c.length;
    }
}

// The three queries of a first use must carry the same attributes, or the key would be stored
// under one identity and looked up under another. Without a group the attribute stays unset.
TEST(FolderIndexKey, TheAccessGroupIsSentOnlyWhenGiven) {
    for (const std::optional<std::string>& group : {std::optional<std::string>(), std::optional<std::string>("G1")}) {
        KeyFixture fixture(group);
        (void)fixture.provider.databaseKey();
        const GenericPasswordAttributes expected{service, "IndexKey", group};
        // Read, add, read back.
        EXPECT_EQ(fixture.store->queries(), (std::vector<GenericPasswordAttributes>(3, expected)));
    }
    const FolderIndexDataProtectionKeychain reader(service, "G2", std::make_shared<InMemorySecretStore>());
    EXPECT_EQ(reader.baseQuery(), (GenericPasswordAttributes{service, "IndexKey", "G2"}));
    // An empty store gives no key and no error, which keeps a missing key apart from an
    // unavailable store.
    EXPECT_EQ(reader.read(), std::nullopt);
}

TEST(FolderIndexKey, ErrorsCompareAndHashByCaseAndLengths) {
    EXPECT_EQ(FolderIndexKeyError::keychainUnavailable(), FolderIndexKeyError::keychainUnavailable());
    EXPECT_EQ(FolderIndexKeyError::keychainUnavailable().description(), "keychainUnavailable");
    EXPECT_NE(FolderIndexKeyError::invalidKeyLength(0, 32), FolderIndexKeyError::keychainUnavailable());
    EXPECT_NE(FolderIndexKeyError::invalidKeyLength(31, 32), FolderIndexKeyError::invalidKeyLength(33, 32));
    EXPECT_EQ(FolderIndexDeleteError::outsideAppContainer(), FolderIndexDeleteError::outsideAppContainer());
    // Five entries leave three: unavailable, 31 of 32 and 33 of 32. This needs equal errors to
    // hash alike, otherwise the duplicates would remain.
    EXPECT_EQ(std::unordered_set<FolderIndexKeyError>(
                  {FolderIndexKeyError::keychainUnavailable(), FolderIndexKeyError::keychainUnavailable(),
                   FolderIndexKeyError::invalidKeyLength(31, 32), FolderIndexKeyError::invalidKeyLength(31, 32),
                   FolderIndexKeyError::invalidKeyLength(33, 32)})
                  .size(),
              3u);
}

// Asking for the location must not touch the disk: even the data directory does not exist
// afterwards.
TEST(FolderIndexLocation, TheDatabaseLiesInTheFolderIntelligenceFolderAndIsNotMade) {
    const Testing::TemporaryFolder folder;
    const FolderIndexDatabaseInfoProvider provider(folderURL(folder.path() / "a" / "b"), folderURL(folder.path()),
                                                   std::nullopt, std::make_shared<InMemorySecretStore>());
    EXPECT_EQ(provider.databaseURL().filePath(), folder.path() / "a" / "b" / "FolderIntelligence" / "index.db");
    EXPECT_FALSE(fs::exists(folder.path() / "a"));
}

// What is compared is the folder holding the database file, so a container equal to that folder is
// inside and one equal to the file is not. No case creates the index folder, so resolving must
// cope with path ends that do not exist.
TEST(FolderIndexLocation, TheContainerCheckComparesResolvedWholeComponents) {
    const Testing::TemporaryFolder folder;
    const fs::path root = folder.path();
    fs::create_directories(root / "container" / "data");
    fs::create_directories(root / "a" / "bc");
    // The link's own path lies outside the container and its target inside, so the answer depends
    // on links being resolved.
    fs::create_directory_symlink(root / "container" / "data", root / "link");
    struct Case {
        const char* label;
        fs::path dataDirectory;
        fs::path container;
        bool inside;
    };
    // In the sibling case the text of a/bc begins with a/b, so a comparison of plain strings would
    // wrongly accept it; comparing whole components does not.
    const std::vector<Case> cases = {
        {"data directory is the container", root / "container", root / "container", true},
        {"below the container", root / "container" / "data", root / "container", true},
        {"container is the index folder", root / "container", root / "container" / "FolderIntelligence", true},
        {"container is the database file", root / "container", root / "container" / "FolderIntelligence" / "index.db",
         false},
        {"a longer sibling name", root / "a" / "bc", root / "a" / "b", false},
        {"through a link into the container", root / "link", root / "container", true},
        {"dot steps", root / "a" / ".." / "container" / "." / "data", root / "container", true},
        {"outside", root / "a", root / "container", false},
    };
    for (const auto& c : cases) {
        const FolderIndexDatabaseInfoProvider provider(folderURL(c.dataDirectory), folderURL(c.container), std::nullopt,
                                                       std::make_shared<InMemorySecretStore>());
        EXPECT_EQ(provider.isDatabaseInAppContainer(), c.inside) << c.label;
    }
}

TEST(FolderIndexLocation, RemovalTakesTheFilesInOrderAndStopsAtTheFirstFailure) {
    const Testing::TemporaryFolder folder;
    const fs::path index = folder.path() / "FolderIntelligence";
    const auto make = [&](const std::string& name) {
        fs::create_directories(index);
        std::ofstream(index / name) << "x";
    };
    std::vector<std::string> removed;
    // Builds a provider whose remover refuses one file name and notes the others. The name is
    // copied into it because the provider outlives this call, while the list is shared by all
    // providers made here.
    const auto provider = [&](std::string failing) {
        return FolderIndexDatabaseInfoProvider(
            folderURL(folder.path()), folderURL(folder.path()), std::nullopt, std::make_shared<InMemorySecretStore>(),
            {}, [&removed, failing](const fs::path& path) {
                if (path.filename() == failing) {
                    throw fs::filesystem_error("cannot remove", path,
                                               std::make_error_code(std::errc::permission_denied));
                }
                fs::remove(path);
                // Would also be reached for a file that does not exist, since fs::remove only
                // returns false then. An empty list therefore shows that missing files never get
                // to the remover.
                removed.push_back(path.filename().string());
            });
    };

    provider("").removeDatabaseFiles(); // nothing there
    EXPECT_TRUE(removed.empty());

    // Only the second file in the order exists; the missing index.db before it must not end the
    // removal.
    make("index.db-wal");
    provider("").removeDatabaseFiles();
    EXPECT_EQ(removed, std::vector<std::string>{"index.db-wal"});

    removed.clear();
    for (const char* name : {"index.db", "index.db-wal", "index.db-shm", "index.db-journal"}) {
        make(name);
    }
    try {
        provider("index.db-shm").removeDatabaseFiles();
        ADD_FAILURE() << "no error";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code(), std::make_error_code(std::errc::permission_denied));
        EXPECT_EQ(error.path1().filename(), "index.db-shm");
    }
    // The failure at the third file leaves the first two removed and the fourth untouched. The
    // error reaches the caller with its code and path, and the folder itself stays.
    EXPECT_EQ(removed, (std::vector<std::string>{"index.db", "index.db-wal"}));
    EXPECT_TRUE(fs::exists(index / "index.db-shm"));
    EXPECT_TRUE(fs::exists(index / "index.db-journal"));
    EXPECT_TRUE(fs::is_directory(index));
}

} // namespace
} // namespace CapabilityFront
