/*
 * Checks how the orchestrator keeps the registry, the stored active address, the announced events
 * and the cached mail data in step when accounts are loaded, switched, added or disconnected. Two
 * virtual-time queues stand for the storage queue and the main queue, and nothing scheduled on
 * them runs until a test advances them. Tests can therefore look at the state between two steps,
 * or release the orchestrator there. Answers to unlink are enqueued before disconnecting, and the
 * outcome is read from the fakes afterwards.
 */
#include "AccountsTestSupport.hpp"

#include <InboxSweepModule/Common/Sources/Accounts/AccountLifecycleOrchestrator.hpp>

#include <InboxSweepModuleDomain/Mail/MailText.hpp>

#include <Platform/Publishers/Completion.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using Platform::Foundation::Date;
using Platform::LogKit::LogLevel;
using Platform::Publishers::Completion;
using Platform::Publishers::TestScheduler;
using UnlinkAnswer = InboxSweepModuleDomain::Testing::ScriptedAnswer<Unlinked, MailAuthError>;
using Emails = std::vector<std::string>;

// The dates rise in the same order in which the accounts are listed in the tests. The addresses
// are in lower case already, so expected texts can use them as they are.
const EmailAccount a("a@x.org", Date(1));
const EmailAccount b("b@x.org", Date(2));
const EmailAccount c("c@x.org", Date(3));

// The base fixture is constructed first, so its registry, provider, storage and subject exist when
// the orchestrator is built from them. `main` is declared before `orchestrator` for the same
// reason.
struct Lifecycle : InboxSweepModule::Testing::AccountsFixture {
    std::shared_ptr<TestScheduler> main = std::make_shared<TestScheduler>();
    std::shared_ptr<AccountLifecycleOrchestrator> orchestrator = std::make_shared<AccountLifecycleOrchestrator>(
        registry, provider, preferences, storage, subject, storageQueue, main, category);

    /// Connected accounts with `active` active, as a finished launch leaves them.
    void connect(const std::vector<EmailAccount>& accounts, const std::string& active) {
        // Sets both places that hold the active account, the registry and the preferences. Neither
        // call goes through the orchestrator, so `events` is still empty when the test acts.
        registry->load(accounts, active);
        preferences->setActiveAccountEmail(active);
    }

    // What a subscriber saw. `values` counts deliveries, so a value sent twice would be noticed,
    // and `completion` stays empty when the publisher never ended.
    struct Received {
        int values = 0;
        std::optional<Completion<MailAuthError>> completion;
        /// The registry's addresses when the value arrived.
        Emails registryAtValue;
    };
    // Subscribes, runs both queues and returns a copy of what had arrived by then. The caller owns
    // the subscription, which keeps it from being cancelled when this method returns.
    Received disconnect(const std::string& email, Platform::Publishers::AnyCancellable& subscription) {
        // Shared with the two closures because they live as long as the caller's subscription,
        // which is longer than this call.
        auto received = std::make_shared<Received>();
        subscription = orchestrator->disconnect(email).sink(
            [received](const Completion<MailAuthError>& completion) { received->completion = completion; },
            [this, received](const Unlinked&) {
                ++received->values;
                // Read inside the value closure, since a look at the registry after the queues
                // have run could not tell whether it changed before or after the value.
                received->registryAtValue = emails(registry->connectedAccounts());
            });
        // Main goes first, so work that its tasks put on the storage queue, such as the cache
        // drop, still runs within this call.
        main->advance();
        storageQueue->advance();
        return *received;
    }

    // Keeps the order of the accounts, so comparisons built on it check the registry's order too.
    static Emails emails(const std::vector<EmailAccount>& accounts) {
        Emails result;
        for (const auto& account : accounts) {
            result.push_back(account.email());
        }
        return result;
    }
};

TEST(AccountLifecycleOrchestrator, LaunchLoadsTheLibraryAccountsAndKeepsTheStoredActiveOneWhileItIsConnected) {
    struct Case {
        const char* name;
        std::vector<EmailAccount> library;
        std::optional<std::string> stored;
        std::optional<std::string> active;
        Emails events;
    };
    const Case cases[] = {
        {"no accounts", {}, "a@x.org", std::nullopt, {}},
        {"stored address gone from the library", {b, c}, "a@x.org", "b@x.org", {"activeAccountChanged b@x.org"}},
        {"stored address still connected", {a, b}, "b@x.org", "b@x.org", {"activeAccountChanged b@x.org"}},
        {"nothing stored", {c}, std::nullopt, "c@x.org", {"activeAccountChanged c@x.org"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Lifecycle f;
        // The registry starts with all three accounts, so it differs from every library in the
        // table and the moment of its change can be seen.
        f.registry->load({a, b, c}, "a@x.org");
        f.preferences->setActiveAccountEmail(test.stored);
        f.provider->setConnectedAccounts(test.library);

        // Only schedules work: the provider has not been asked yet when this returns.
        f.orchestrator->launchReconcile();
        EXPECT_TRUE(f.provider->calls().empty()) << "the library is read on the storage queue";
        // Runs the library read alone. Its result waits for the main queue, which is why the
        // registry still shows the three old accounts below.
        f.storageQueue->advance();
        EXPECT_EQ(f.provider->requirements(), Emails{"connectedAccounts"});
        EXPECT_EQ(Lifecycle::emails(f.registry->connectedAccounts()), (Emails{"a@x.org", "b@x.org", "c@x.org"}))
            << "the registry changes on the main queue only";
        f.main->advance();

        EXPECT_EQ(f.registry->connectedAccounts(), test.library);
        EXPECT_EQ(f.preferences->activeAccountEmail(), test.active);
        EXPECT_EQ(f.events, test.events);
    }
}

TEST(AccountLifecycleOrchestrator, LaunchOfAReleasedOrchestratorDoesNothing) {
    Lifecycle f;
    // The library holds an account on purpose: had the launch gone on, it would appear in the
    // registry.
    f.provider->setConnectedAccounts({a});
    f.orchestrator->launchReconcile();
    // Released while the read is still queued. The scheduled work must neither keep the
    // orchestrator alive nor ask the provider once it is gone.
    f.orchestrator.reset();
    f.storageQueue->advance();
    f.main->advance();
    EXPECT_TRUE(f.provider->calls().empty());
    EXPECT_TRUE(f.registry->connectedAccounts().empty());
    EXPECT_TRUE(f.events.empty());
}

TEST(AccountLifecycleOrchestrator, SetActiveStoresAndAnnouncesOnlyAConnectedAccountInLowerCase) {
    Lifecycle f;
    f.connect({a, b}, "a@x.org");
    // Mixed case on purpose: the address has to find b, and the stored and announced texts are in
    // lower case.
    f.orchestrator->setActive("B@X.Org");
    EXPECT_EQ(f.registry->active(), b);
    EXPECT_EQ(f.preferences->activeAccountEmail(), "b@x.org");
    EXPECT_EQ(f.events, Emails{"activeAccountChanged b@x.org"});

    // An unknown address is ignored as a whole. The event count staying at one shows that b was
    // not announced again either.
    f.orchestrator->setActive("nobody@x.org");
    EXPECT_EQ(f.registry->active(), b);
    EXPECT_EQ(f.preferences->activeAccountEmail(), "b@x.org");
    EXPECT_EQ(f.events.size(), 1U);
}

TEST(AccountLifecycleOrchestrator, DisconnectUpdatesEverythingBeforeTheValueArrives) {
    struct Case {
        const char* name;
        std::vector<EmailAccount> connected;
        std::string active;
        std::string disconnected;
        Emails remaining;
        std::optional<std::string> storedAfter;
        Emails events;
    };
    const Case cases[] = {
        {"a non-active account",
         {a, b, c},
         "a@x.org",
         "b@x.org",
         {"a@x.org", "c@x.org"},
         "a@x.org",
         {"accountDisconnected b@x.org"}},
        {"the active account, others remaining",
         {a, b, c},
         "b@x.org",
         "B@x.org",
         {"a@x.org", "c@x.org"},
         "a@x.org",
         {"accountDisconnected b@x.org", "activeAccountChanged a@x.org"}},
        {"the last account", {a}, "a@x.org", "a@x.org", {}, std::nullopt, {"accountDisconnected a@x.org"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Lifecycle f;
        f.connect(test.connected, test.active);
        f.provider->unlinkAnswers.enqueue(UnlinkAnswer::value(Unlinked{}));
        Platform::Publishers::AnyCancellable subscription;

        const auto received = f.disconnect(test.disconnected, subscription);

        // Stops the test here if the library was not asked, since the next lines index the first
        // call.
        ASSERT_EQ(f.provider->calls().size(), 1U);
        EXPECT_EQ(f.provider->calls()[0].requirement, "unlink");
        EXPECT_EQ(f.provider->calls()[0].account->email(),
                  InboxSweepModuleDomain::lowercasedAddress(test.disconnected));
        EXPECT_EQ(received.values, 1);
        // Proves the order: the account had already left the registry when the subscriber got its
        // value.
        EXPECT_EQ(received.registryAtValue, test.remaining);
        ASSERT_TRUE(received.completion.has_value());
        EXPECT_TRUE(received.completion->isFinished());
        EXPECT_EQ(f.preferences->activeAccountEmail(), test.storedAfter);
        EXPECT_EQ(f.events, test.events);
        EXPECT_EQ(f.droppedSnapshots(), Emails{InboxSweepModuleDomain::lowercasedAddress(test.disconnected)});
    }
}

TEST(AccountLifecycleOrchestrator, DisconnectOfAnAddressNotConnectedAnswersAtOnceWithoutAskingTheLibrary) {
    Lifecycle f;
    f.connect({a}, "a@x.org");
    int values = 0;
    bool finished = false;
    // No queue is advanced in this test, so both the value and the finish have to arrive during
    // sink(). The closures may capture locals by reference because the subscription is declared
    // last and so destroyed first.
    auto subscription =
        f.orchestrator->disconnect("nobody@x.org")
            .sink([&](const Completion<MailAuthError>& completion) { finished = completion.isFinished(); },
                  [&](const Unlinked&) { ++values; });
    EXPECT_EQ(values, 1);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(f.provider->calls().empty());
    EXPECT_EQ(f.registry->connectedAccounts(), std::vector{a});
    EXPECT_TRUE(f.events.empty());
}

TEST(AccountLifecycleOrchestrator, FailedUnlinkReachesTheSubscriberWithNothingChanged) {
    Lifecycle f;
    f.connect({a, b}, "a@x.org");
    // The active account is chosen for the failing unlink, as its removal would touch the most
    // state: registry, stored address, events and cache.
    f.provider->unlinkAnswers.enqueue(UnlinkAnswer::failure(MailAuthError::sessionInvalid()));
    Platform::Publishers::AnyCancellable subscription;

    const auto received = f.disconnect("a@x.org", subscription);

    EXPECT_EQ(received.values, 0);
    ASSERT_TRUE(received.completion.has_value());
    // The error may only be read from a completion that failed, so this has to stop the test
    // otherwise.
    ASSERT_FALSE(received.completion->isFinished());
    EXPECT_EQ(received.completion->error(), MailAuthError::sessionInvalid());
    EXPECT_EQ(f.registry->connectedAccounts(), (std::vector{a, b}));
    EXPECT_EQ(f.registry->active(), a);
    EXPECT_EQ(f.preferences->activeAccountEmail(), "a@x.org");
    EXPECT_TRUE(f.events.empty());
    EXPECT_TRUE(f.droppedSnapshots().empty());
}

TEST(AccountLifecycleOrchestrator, FailedCacheDropIsLoggedAndTheDisconnectStillCompletes) {
    Lifecycle f;
    f.connect({a, b}, "a@x.org");
    f.provider->unlinkAnswers.enqueue(UnlinkAnswer::value(Unlinked{}));
    // The storage throws on the drop, which comes after a successful unlink. The account is
    // already gone from the library by then, so the failure is logged and not passed to the
    // subscriber.
    f.storage->setThrowing(InboxSweepModuleDomain::Testing::FakeMailStorage::Requirement::dropSnapshot,
                           std::make_exception_ptr(MailProviderError::failed("disk_full")));
    Platform::Publishers::AnyCancellable subscription;

    const auto received = f.disconnect("b@x.org", subscription);

    EXPECT_EQ(received.values, 1);
    EXPECT_EQ(f.events, Emails{"accountDisconnected b@x.org"});
    ASSERT_EQ(f.log->lines().size(), 1U);
    const auto line = f.log->lines()[0];
    EXPECT_EQ(line.level, LogLevel::error);
    EXPECT_EQ(line.category, "email.cleanup");
    // The provider error's own text ends the message, here "failed(disk_full)" from the code given
    // above.
    EXPECT_EQ(line.message, "Disconnected the account but failed to drop its cached mail data: failed(disk_full)");
    EXPECT_EQ(line.file, "InboxSweepModule/AccountLifecycleOrchestrator");
}

TEST(AccountLifecycleOrchestrator, CacheDropRunsEvenWhenTheOrchestratorIsGoneByThen) {
    Lifecycle f;
    f.connect({a}, "a@x.org");
    f.provider->unlinkAnswers.enqueue(UnlinkAnswer::value(Unlinked{}));
    // The subscription is held in a local until the test ends, because dropping it could cancel
    // the disconnect before the queues run.
    auto subscription =
        f.orchestrator->disconnect("a@x.org").sink([](const Completion<MailAuthError>&) {}, [](const Unlinked&) {});
    f.main->advance();
    // Released between the two queues, when the unlink has been handled and just the drop is left.
    // Unlike the launch read, this work must not depend on the orchestrator being alive, or the
    // cached mail of a disconnected account would stay behind.
    f.orchestrator.reset();
    f.storageQueue->advance();
    EXPECT_EQ(f.droppedSnapshots(), Emails{"a@x.org"});
}

TEST(AccountLifecycleOrchestrator, AddOnlyRegisters) {
    Lifecycle f;
    EXPECT_EQ(f.orchestrator->add(a), AccountsRegistry::AddResult::added);
    // Same address as a apart from letter case, with another date. It counts as already connected,
    // and the registry still holds one entry equal to a.
    EXPECT_EQ(f.orchestrator->add(EmailAccount("A@x.org", Date(9))), AccountsRegistry::AddResult::alreadyConnected);
    EXPECT_EQ(f.registry->connectedAccounts(), std::vector{a});
    EXPECT_EQ(f.registry->active(), std::nullopt);
    EXPECT_EQ(f.preferences->activeAccountEmail(), std::nullopt);
    EXPECT_TRUE(f.events.empty());
}

} // namespace
