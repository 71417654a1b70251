/*
 * Pins down how the registry keeps connected accounts and the active one consistent. Addresses are
 * compared without regard to case, an address is listed once, and the active account is either
 * absent or one of the list. The first tests walk add, remove and load step by step on one
 * registry, so each expectation depends on the calls before it. Another covers the card state and
 * small policies built around accounts, and the last one runs the registry from several threads.
 */
#include <InboxSweepModuleDomain/Accounts/AccountsRegistry.hpp>

#include <gtest/gtest.h>

#include <latch>
#include <random>
#include <set>
#include <thread>

namespace InboxSweepModuleDomain {
namespace {

using Platform::Foundation::Date;

// The dates differ from those of the duplicates built in the tests, so comparing whole accounts
// shows which entry was kept.
const EmailAccount a("a@x.org", Date(1));
const EmailAccount b("b@x.org", Date(2));
const EmailAccount c("c@x.org", Date(3));

TEST(AccountsRegistry, AddNeverTouchesTheActiveAccount) {
    AccountsRegistry registry;
    EXPECT_EQ(registry.add(a), AccountsRegistry::AddResult::added);
    EXPECT_EQ(registry.active(), std::nullopt);
    // Same address in another case with a later date. The next check finds the account with
    // Date(1), so a repeated add neither duplicates nor updates the entry.
    EXPECT_EQ(registry.add(EmailAccount("A@x.org", Date(99))), AccountsRegistry::AddResult::alreadyConnected);
    EXPECT_EQ(registry.connectedAccounts(), std::vector{a});
    EXPECT_TRUE(registry.setActive("A@X.ORG"));
    EXPECT_EQ(registry.active(), a);
    registry.add(b);
    EXPECT_EQ(registry.active(), a);
    // An unknown address is refused and the earlier choice stays; the active account is not
    // cleared.
    EXPECT_FALSE(registry.setActive("nobody@x.org"));
    EXPECT_EQ(registry.active(), a);
}

TEST(AccountsRegistry, Remove) {
    AccountsRegistry registry;
    registry.load({a, b, c}, "c@x.org");
    // Removing an account that is not active leaves the active one in place.
    registry.remove("B@x.org");
    EXPECT_EQ(registry.active(), c);
    registry.remove("nobody@x.org");
    EXPECT_EQ(registry.connectedAccounts(), (std::vector{a, c}));
    // Now the active account goes, and the first of those left takes over: from a and c, removing
    // c makes a active.
    registry.remove("C@x.org");
    EXPECT_EQ(registry.active(), a);
    registry.remove("a@x.org");
    EXPECT_EQ(registry.active(), std::nullopt);
    EXPECT_TRUE(registry.connectedAccounts().empty());
}

TEST(AccountsRegistry, Load) {
    AccountsRegistry registry;
    const EmailAccount laterA("a@x.org", Date(50));
    // The list holds one address twice. The first entry wins, so two accounts remain and a keeps
    // Date(1), not Date(50). Without a stored active address the first account becomes active,
    // unlike after add.
    registry.load({a, b, laterA}, std::nullopt);
    EXPECT_EQ(registry.connectedAccounts(), (std::vector{a, b}));
    EXPECT_EQ(registry.active(), a);
    registry.load({a, b, laterA}, "B@X.org");
    EXPECT_EQ(registry.active(), b);
    // A stored address that is no longer in the list falls back to the first account.
    registry.load({a, b}, "nobody@x.org");
    EXPECT_EQ(registry.active(), a);
    // With no accounts there is nothing to fall back to, so the active account from the previous
    // load is gone as well.
    registry.load({}, "a@x.org");
    EXPECT_EQ(registry.active(), std::nullopt);
}

TEST(AccountsRegistry, CardStateAndPolicies) {
    EXPECT_EQ(EmailCleanerCardState::from(a, {a, b}), EmailCleanerCardState::connected(a, {a, b}));
    // Both parts are needed for a connected card: accounts without an active one, or an active one
    // without accounts, give notConnected.
    EXPECT_EQ(EmailCleanerCardState::from(std::nullopt, {a}).kind(), EmailCleanerCardState::Case::notConnected);
    EXPECT_EQ(EmailCleanerCardState::from(a, {}), EmailCleanerCardState::notConnected());

    EXPECT_TRUE(OnboardingPolicy::shouldShow(false, ConnectEntry::featureOpen));
    EXPECT_FALSE(OnboardingPolicy::shouldShow(false, ConnectEntry::providerListRequest));
    EXPECT_FALSE(OnboardingPolicy::shouldShow(true, ConnectEntry::featureOpen));
    EXPECT_EQ(caseName(ConnectEntry::providerListRequest), "providerListRequest");

    // Ends the tool when the flag is true and both addresses match apart from case. A missing
    // address matches nothing, even with the flag set.
    EXPECT_TRUE(OpenToolEndPolicy::endsOpenTool(true, "Me@X.org", "me@x.ORG"));
    EXPECT_FALSE(OpenToolEndPolicy::endsOpenTool(true, "other@x.org", "me@x.org"));
    EXPECT_FALSE(OpenToolEndPolicy::endsOpenTool(false, "me@x.org", "me@x.org"));
    EXPECT_FALSE(OpenToolEndPolicy::endsOpenTool(true, std::nullopt, "me@x.org"));

    EXPECT_EQ(ConnectOutcome::connected(a), ConnectOutcome::connected(a));
    EXPECT_NE(ConnectOutcome::connected(a), ConnectOutcome::connected(b));
    EXPECT_NE(ConnectOutcome::cancelled(), ConnectOutcome::permissionNeeded());
}

// Six threads share five addresses, so adds, removals and loads collide often. The seeds are fixed
// per thread, but the interleaving still differs between runs.
TEST(AccountsRegistry, ConcurrentUseKeepsItsInvariants) {
    AccountsRegistry registry;
    constexpr int threads = 6;
    std::latch startLine(threads);
    std::vector<std::thread> workers;
    std::atomic<int> violations = 0;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t));
            const auto address = [&] { return "user" + std::to_string(random() % 5) + "@x.org"; };
            // Holds each worker until all six have arrived, so that the work overlaps instead of
            // running one thread after another.
            startLine.arrive_and_wait();
            for (int i = 0; i < 2'000; ++i) {
                switch (random() % 6) {
                case 0:
                    registry.add(EmailAccount(address(), Date(i)));
                    break;
                case 1:
                    registry.setActive(address());
                    break;
                case 2:
                    registry.remove(address());
                    break;
                case 3:
                    // A load replaces the whole list, so it is kept rare. Both addresses are drawn
                    // from the same five and may be equal, which also exercises the handling of
                    // duplicates under load.
                    if (i % 50 == 0) {
                        registry.load({EmailAccount(address(), Date(1)), EmailAccount(address(), Date(2))}, address());
                    }
                    break;
                // Values 4 and 5 both land here, so about a third of the steps read. The active
                // account is read but not compared with the list, since another thread may change
                // the registry between the two calls.
                default: {
                    const auto accounts = registry.connectedAccounts();
                    std::set<std::string> addresses;
                    for (const auto& account : accounts) {
                        if (!addresses.insert(account.email()).second) {
                            ++violations;
                        }
                    }
                    (void)registry.active();
                    break;
                }
                }
            }
        });
    }
    // The workers capture locals by reference and the final checks assume a quiet registry, so the
    // joins must come first.
    for (auto& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(violations, 0);
    const auto accounts = registry.connectedAccounts();
    // No active account is a valid end state, for instance after the last one was removed; if
    // there is one, it must be in the list.
    if (const auto active = registry.active()) {
        EXPECT_NE(std::ranges::find(accounts, *active), accounts.end());
    }
}

} // namespace
} // namespace InboxSweepModuleDomain
