/*
 * Checks the in-memory store and the libsecret-backed store, partly through one shared routine
 * that takes either as a GenericPasswordStore. Which Secret Service tests run depends on the
 * environment: without a named bus the calls must report unavailable, and with the throwaway
 * keyring the round trips run for real. The keyring tests write to a real service, so items
 * outlive the store object and the tests keep apart by using different service names.
 */
#include <Platform/SecretStore/InMemorySecretStore.hpp>
#include <Platform/SecretStore/SecretServiceStore.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Platform::SecretStore {
namespace {

using Foundation::Data;

// The pair differs only in access group, so a store that ignored the group would mix them up.
const GenericPasswordAttributes plain{"com.example.Test", "Key", std::nullopt};
const GenericPasswordAttributes grouped{"com.example.Test", "Key", "group.example"};

TEST(InMemorySecretStore, AddKeepsTheFirstItemAndFailuresCanBeInjected) {
    InMemorySecretStore store;
    EXPECT_EQ(store.lookup(plain).status, SecretLookup::Status::notFound);
    EXPECT_EQ(store.add(plain, Data::fromString("first"), "label"), AddOutcome::added);
    EXPECT_EQ(store.add(plain, Data::fromString("second"), "label"), AddOutcome::duplicate);
    EXPECT_EQ(store.lookup(plain).bytes, Data::fromString("first"));
    // Another access group is another item.
    EXPECT_EQ(store.lookup(grouped).status, SecretLookup::Status::notFound);

    // Inserting directly creates an item without bytes, which add() cannot do since it takes a
    // Data. Lookup must then say found with no bytes, so callers cannot read a found status as a
    // promise of content.
    store.insert({grouped, std::nullopt, "no bytes"});
    const auto withoutBytes = store.lookup(grouped);
    EXPECT_EQ(withoutBytes.status, SecretLookup::Status::found);
    EXPECT_EQ(withoutBytes.bytes, std::nullopt);

    // Only adding fails here: the lookup that follows still works and shows that the failed add
    // left nothing behind.
    store.setAddFails(true);
    EXPECT_EQ(store.add({"other", "Key", std::nullopt}, Data::fromString("x"), "label"), AddOutcome::unavailable);
    EXPECT_EQ(store.lookup({"other", "Key", std::nullopt}).status, SecretLookup::Status::notFound);
    store.setUnavailable(true);
    EXPECT_EQ(store.lookup(plain).status, SecretLookup::Status::unavailable);
    // The two are the plain and the grouped item; the duplicate and the failed add stored nothing.
    // items() still answers while the store is unavailable.
    EXPECT_EQ(store.items().size(), 2u);
}

/// What every store does with removals, replacements and listings; `service` is a service of no item yet.
void removesReplacesAndLists(const GenericPasswordStore& store, const std::string& service) {
    // An empty list means the service has no accounts; a failed listing is nullopt instead, so the
    // two must stay distinct.
    EXPECT_EQ(store.accounts(service, std::nullopt), std::vector<std::string>{});
    const GenericPasswordAttributes ada{service, "ada@example.com", std::nullopt};
    const GenericPasswordAttributes bob{service, "bob@example.com", std::nullopt};
    EXPECT_EQ(store.remove(ada), RemoveOutcome::notFound);
    EXPECT_EQ(store.replace(ada, Data::fromString("first"), "label"), AddOutcome::added);
    // Replacing reports added both when it creates the item and when it overwrites one, so callers
    // cannot tell the cases apart by the outcome.
    EXPECT_EQ(store.replace(ada, Data::fromString("second"), "label"), AddOutcome::added);
    EXPECT_EQ(store.lookup(ada).bytes, Data::fromString("second"));
    EXPECT_EQ(store.add(bob, Data::fromString("bob"), "label"), AddOutcome::added);
    // This service name ends with the one under test, so a store matching by suffix or substring
    // would wrongly list carol.
    EXPECT_EQ(store.add({"another." + service, "carol@example.com", std::nullopt}, Data::fromString("c"), "label"),
              AddOutcome::added);
    auto listed = store.accounts(service, std::nullopt);
    // Stops before the dereference below if the listing failed. A fatal assertion returns only
    // from this function, so the calling test would still run its remaining lines.
    ASSERT_TRUE(listed);
    // The order of accounts is not part of the contract, so it is fixed before comparing.
    std::sort(listed->begin(), listed->end());
    EXPECT_EQ(*listed, (std::vector<std::string>{"ada@example.com", "bob@example.com"}));

    // An access group narrows the listing to its own items.
    EXPECT_EQ(store.add({service, "grouped@example.com", "group.example"}, Data::fromString("g"), "label"),
              AddOutcome::added);
    EXPECT_EQ(store.accounts(service, "group.example"), std::vector<std::string>{"grouped@example.com"});

    EXPECT_EQ(store.remove(ada), RemoveOutcome::removed);
    EXPECT_EQ(store.lookup(ada).status, SecretLookup::Status::notFound);
    EXPECT_EQ(store.remove(ada), RemoveOutcome::notFound);
    EXPECT_EQ(store.lookup(bob).bytes, Data::fromString("bob"));
}

TEST(InMemorySecretStore, RemovesReplacesAndListsAccounts) {
    InMemorySecretStore store;
    removesReplacesAndLists(store, "com.example.Accounts");
    store.setUnavailable(true);
    // The shared routine leaves bob stored, so unavailable here can come only from the switch and
    // not from a missing item.
    EXPECT_EQ(store.remove({"com.example.Accounts", "bob@example.com", std::nullopt}), RemoveOutcome::unavailable);
    EXPECT_EQ(store.replace(plain, Data::fromString("x"), "label"), AddOutcome::unavailable);
    EXPECT_EQ(store.accounts("com.example.Accounts", std::nullopt), std::nullopt);
}

// Has a suite name of its own because GoogleTest does not let TEST and TEST_F share one, and the
// fixture below takes the store's name.
TEST(SecretServiceStoreWithoutABus, EveryCallIsUnavailable) {
    // Only where no session bus is named, so a desktop's own keyring is never asked.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") || std::getenv("RUVO_SECRET_SERVICE_TEST")) {
        GTEST_SKIP() << "a session bus is named";
    }
    const Platform::SecretStore::SecretServiceStore store;
    EXPECT_EQ(store.lookup(plain).status, SecretLookup::Status::unavailable);
    EXPECT_EQ(store.add(plain, Data::fromString("key"), "label"), AddOutcome::unavailable);
    EXPECT_EQ(store.remove(plain), RemoveOutcome::unavailable);
    EXPECT_EQ(store.replace(plain, Data::fromString("key"), "label"), AddOutcome::unavailable);
    EXPECT_EQ(store.accounts("com.example.Test", std::nullopt), std::nullopt);
}

/// Runs only beside a throwaway keyring (see Tests/with-keyring.sh), which ctest starts when gnome-keyring exists.
class SecretServiceStore : public testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so no call reaches a keyring unless
    // the variable is set.
    void SetUp() override {
        if (!std::getenv("RUVO_SECRET_SERVICE_TEST")) {
            GTEST_SKIP() << "needs a throwaway Secret Service (the PlatformSecretStore.SecretServiceIntegration test)";
        }
    }
    // Qualified because the bare name means the fixture itself inside this class.
    Platform::SecretStore::SecretServiceStore store;
};

TEST_F(SecretServiceStore, StoresReadsBackAndKeepsTheFirstItem) {
    const GenericPasswordAttributes attributes{"com.example.Integration", "Key", std::nullopt};
    // Zero bytes at the start and in the middle, and 0xFF, which is not valid UTF-8, catch a store
    // that treats the secret as C text.
    const Data key(std::vector<std::uint8_t>{0, 1, 2, 0xFF, 0, 42});
    // Needs a fresh keyring: the item added next is never removed, so a second run against the
    // same one would fail here.
    EXPECT_EQ(store.lookup(attributes).status, SecretLookup::Status::notFound);
    EXPECT_EQ(store.add(attributes, key, "Integration key"), AddOutcome::added);
    const auto found = store.lookup(attributes);
    EXPECT_EQ(found.status, SecretLookup::Status::found);
    EXPECT_EQ(found.bytes, key);
    EXPECT_EQ(store.add(attributes, Data::fromString("second"), "Integration key"), AddOutcome::duplicate);
    EXPECT_EQ(store.lookup(attributes).bytes, key);

    // The access group is an attribute of its own: an item with one is found only when asked with it.
    const GenericPasswordAttributes withGroup{"com.example.Grouped", "Key", "group.example"};
    EXPECT_EQ(store.add(withGroup, Data::fromString("grouped"), "Grouped key"), AddOutcome::added);
    EXPECT_EQ(store.lookup(withGroup).bytes, Data::fromString("grouped"));
    EXPECT_EQ(store.lookup({"com.example.Grouped", "Key", "group.other"}).status, SecretLookup::Status::notFound);
}

TEST_F(SecretServiceStore, RemovesReplacesAndListsAccounts) {
    // Needs a service name no other test uses, since the routine begins by expecting an empty
    // listing.
    removesReplacesAndLists(store, "com.example.IntegrationAccounts");
}

} // namespace
} // namespace Platform::SecretStore
