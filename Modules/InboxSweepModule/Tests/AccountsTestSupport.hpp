/*
 * Gives the account tests one set of collaborators and turns what happened to them into plain text
 * lists that are easy to compare. Events sent on the subject pass through eventText() into
 * `events` as they arrive, while droppedSnapshots() picks its list out of the storage fake's calls
 * on demand. The storage queue runs only when a test advances it.
 */
#pragma once

#include <InboxSweepModule/Common/Sources/Preferences/EmailCleanupPreferences.hpp>

#include <InboxSweepModuleDomain/Accounts/AccountsRegistry.hpp>
#include <InboxSweepModuleDomain/Events/EmailCleanupDomainEvent.hpp>
#include <InboxSweepModuleDomain/Testing/FakeMailServices.hpp>

#include <Platform/LogKit/LogCategory.hpp>
#include <Platform/LogKit/Testing/RecordingLogKit.hpp>
#include <Platform/Preferences/InMemoryPreferenceStorage.hpp>
#include <Platform/Publishers/PassthroughSubject.hpp>
#include <Platform/Publishers/TestScheduler.hpp>

#include <memory>
#include <string>
#include <vector>

namespace InboxSweepModule::Testing {

/// An account event as "accountDisconnected b@x.org", for readable comparisons.
[[nodiscard]] inline std::string eventText(const InboxSweepModuleDomain::EmailCleanupDomainEvent& event) {
    using Case = InboxSweepModuleDomain::EmailCleanupDomainEvent::Case;
    // An event without an address shows "-", so it still gives a readable line.
    const std::string email = event.email().value_or("-");
    switch (event.kind()) {
    case Case::accountConnected:
        return "accountConnected " + email;
    case Case::accountDisconnected:
        return "accountDisconnected " + email;
    case Case::activeAccountChanged:
        return "activeAccountChanged " + email;
    // Further event kinds are recorded as "other" and not skipped, so an unexpected event makes a
    // comparison of `events` fail.
    default:
        return "other";
    }
}

/// What both orchestrators stand on: the account fakes, real preferences over memory, the event subject with its
/// sent events, a recording log and a virtual-time storage queue.
struct AccountsFixture {
    using Subject = Platform::Publishers::PassthroughSubject<InboxSweepModuleDomain::EmailCleanupDomainEvent>;

    std::shared_ptr<InboxSweepModuleDomain::AccountsRegistry> registry =
        std::make_shared<InboxSweepModuleDomain::AccountsRegistry>();
    std::shared_ptr<InboxSweepModuleDomain::Testing::FakeMailAccountsProvider> provider =
        std::make_shared<InboxSweepModuleDomain::Testing::FakeMailAccountsProvider>();
    std::shared_ptr<EmailCleanupPreferences> preferences =
        std::make_shared<EmailCleanupPreferences>(std::make_shared<Platform::Preferences::InMemoryPreferenceStorage>());
    std::shared_ptr<InboxSweepModuleDomain::Testing::FakeMailStorage> storage =
        std::make_shared<InboxSweepModuleDomain::Testing::FakeMailStorage>();
    std::shared_ptr<Platform::Publishers::TestScheduler> storageQueue =
        std::make_shared<Platform::Publishers::TestScheduler>();
    std::shared_ptr<Platform::LogKit::Testing::RecordingLogKit> log =
        std::make_shared<Platform::LogKit::Testing::RecordingLogKit>();
    // Takes `log`, so it must stay declared after it.
    Platform::LogKit::LogCategory category{"email.cleanup", log};
    Subject subject;
    std::vector<std::string> events;
    // Declared last, so it is set up once `subject` and `events` exist and destroyed before them.
    // The closure holds `this`, so a fixture must not be copied or moved.
    Platform::Publishers::AnyCancellable eventSubscription = subject.sink(
        [this](const InboxSweepModuleDomain::EmailCleanupDomainEvent& event) { events.push_back(eventText(event)); });

    /// The addresses the storage dropped, in order.
    [[nodiscard]] std::vector<std::string> droppedSnapshots() const {
        std::vector<std::string> emails;
        for (const auto& call : storage->calls()) {
            // Filtering first matters: `account` is dereferenced only for calls of this
            // requirement. An address dropped twice is listed twice.
            if (call.requirement == "dropSnapshot") {
                emails.push_back(call.account->email());
            }
        }
        return emails;
    }
};

} // namespace InboxSweepModule::Testing
