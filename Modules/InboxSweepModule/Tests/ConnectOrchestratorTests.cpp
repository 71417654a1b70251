/*
 * Drives the account connect flow from a scripted sign-in answer to its outcome and side effects.
 * A test prepares the registry and queues an answer, calls connect(), and subscribes to the
 * publisher it returns. It then checks the account list, the preferences, announced events,
 * telemetry and analytics. Dropping cached mail runs on a separate storage queue, so tests advance
 * that queue by hand before they judge whether a drop took place.
 */
#include "AccountsTestSupport.hpp"
#include "StringsTestSupport.hpp"

#include <InboxSweepModule/Common/Sources/Accounts/ConnectOrchestrator.hpp>
#include <InboxSweepModule/Common/Sources/Analytics/EmailCleanupAnalyticsTracker.hpp>

#include <Platform/Analytics/Testing/StubAnalyticsProvider.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace InboxSweepModule;
using namespace InboxSweepModuleDomain;
using Platform::Foundation::Date;
using Platform::LogKit::LogLevel;
using SignInAnswer = InboxSweepModuleDomain::Testing::ScriptedAnswer<EmailAccount, MailAuthError>;
using InboxSweepModule::Testing::Texts;

const EmailAccount accountA("a@x.org", Date(1));
const EmailAccount accountB("b@x.org", Date(2));

// Writes each tracker call as a line of text in order of arrival. Comparing the whole list also
// shows that no other call was made, such as an authorization failure reported on top of a failed
// sign-in.
class RecordingNFR final : public MailAuthorizationNFRTrackerType {
public:
    void trackSignInStarted() override { calls.emplace_back("started"); }
    void trackSignInFinished(const std::optional<MailAuthError>& error) override {
        calls.push_back("finished " + (error ? error->description() : std::string("without error")));
    }
    void trackAuthorizationFailed(Platform::ModuleKit::ModuleFlowContext, const MailAuthError& error) override {
        calls.push_back("authorization failed " + error.description());
    }
    Texts calls;
};

// Extends the account fixture with analytics, telemetry and the orchestrator. The initialisers use
// one another, so the order of declaration matters: the host comes before analytics, and the
// orchestrator is last because it takes analytics and the tracker.
struct Connect : InboxSweepModule::Testing::AccountsFixture {
    std::shared_ptr<Platform::Analytics::Testing::StubAnalyticsProvider> host =
        std::make_shared<Platform::Analytics::Testing::StubAnalyticsProvider>();
    std::shared_ptr<EmailCleanupAnalyticsTracker> analytics = std::make_shared<EmailCleanupAnalyticsTracker>(
        host, [this] { return static_cast<std::int64_t>(registry->connectedAccounts().size()); },
        [] { return Platform::Analytics::GmailCleaningEntryPoint::driveTidyTile; },
        [] { return Platform::Analytics::MailConnectEntryPoint::announcement; });
    std::shared_ptr<RecordingNFR> nfr = std::make_shared<RecordingNFR>();
    std::shared_ptr<ConnectOrchestrator> orchestrator = [this] {
        auto made = std::make_shared<ConnectOrchestrator>(registry, provider, preferences, analytics, subject, storage,
                                                          storageQueue, category);
        made->setNFR(nfr);
        return made;
    }();

    /// The provider's label and result of each connect-completion event.
    [[nodiscard]] Texts completions() const {
        Texts sent;
        for (const auto& event : host->recorder->events()) {
            if (event.action == "Complete Connect") {
                sent.push_back(event.label.value_or("-") + " " + event.label2.value_or("-"));
            }
        }
        return sent;
    }

    // Subscribes and looks at the result straight away, so the outcome has to arrive during
    // sink(). The count check also catches a publisher that sends nothing or more than one value.
    // It does not stop the test, and with no value the caller gets nullopt.
    static std::optional<ConnectOutcome>
    outcomeOf(const Platform::Publishers::AnyPublisher<ConnectOutcome, Platform::Publishers::Never>& publisher) {
        std::optional<ConnectOutcome> outcome;
        int values = 0;
        auto subscription = publisher.sink([&](const ConnectOutcome& value) {
            outcome = value;
            ++values;
        });
        EXPECT_EQ(values, 1);
        return outcome;
    }
};

TEST(ConnectOrchestrator, FailedSignInBecomesAnOutcomeAndIsReportedWithoutBookkeeping) {
    struct Case {
        MailAuthError error;
        ConnectOutcome outcome;
    };
    // Only a missing scope asks the user for permission. An invalid session and a network failure
    // end in the same outcome as a cancelled sign-in, so the actual reason is found only in the
    // telemetry line checked below.
    const Case cases[] = {
        {MailAuthError::cancelled(), ConnectOutcome::cancelled()},
        {MailAuthError::insufficientScope(), ConnectOutcome::permissionNeeded()},
        {MailAuthError::sessionInvalid(), ConnectOutcome::cancelled()},
        {MailAuthError::failed("network"), ConnectOutcome::cancelled()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.error.description());
        Connect f;
        // Loading marks the account active in the registry but leaves the stored preference unset.
        // The nullopt expected for the preference below therefore shows that a failed sign-in
        // wrote nothing there.
        f.registry->load({accountA}, "a@x.org");
        f.provider->signInAnswers.enqueue(SignInAnswer::failure(test.error));

        EXPECT_EQ(Connect::outcomeOf(f.orchestrator->connect(std::nullopt)), test.outcome);
        // Runs any queued storage work first. Without this step the check for dropped snapshots
        // would pass even if a drop had been scheduled.
        f.storageQueue->advance();

        EXPECT_EQ(f.nfr->calls, (Texts{"started", "finished " + test.error.description()}));
        EXPECT_EQ(f.completions(), Texts{"Gmail Failed"});
        EXPECT_TRUE(f.events.empty());
        EXPECT_EQ(f.registry->connectedAccounts(), std::vector{accountA});
        EXPECT_EQ(f.preferences->activeAccountEmail(), std::nullopt);
        EXPECT_TRUE(f.droppedSnapshots().empty());
    }
}

TEST(ConnectOrchestrator, NewAccountBecomesActiveAndItsStaleCacheIsDroppedOnTheStorageQueue) {
    Connect f;
    f.registry->load({accountA}, "a@x.org");
    f.preferences->setActiveAccountEmail("a@x.org");
    f.provider->signInAnswers.enqueue(SignInAnswer::value(accountB));

    EXPECT_EQ(Connect::outcomeOf(f.orchestrator->connect("B@X.org")), ConnectOutcome::connected(accountB));

    ASSERT_EQ(f.provider->calls().size(), 1U);
    EXPECT_EQ(f.provider->calls()[0].loginHint, "B@X.org") << "the hint goes to the sign-in as given";
    EXPECT_EQ(f.registry->connectedAccounts(), (std::vector{accountA, accountB}));
    EXPECT_EQ(f.registry->active(), accountB);
    EXPECT_EQ(f.preferences->activeAccountEmail(), "b@x.org");
    EXPECT_EQ(f.nfr->calls, (Texts{"started", "finished without error"}));
    EXPECT_EQ(f.completions(), Texts{"Gmail Completed"});
    EXPECT_EQ(f.events, Texts{"accountConnected b@x.org"});
    EXPECT_TRUE(f.droppedSnapshots().empty()) << "the drop waits for the storage queue";
    // The outcome, the registry and the event were already complete before this point, so the
    // connect does not wait for the cache to be cleared.
    f.storageQueue->advance();
    EXPECT_EQ(f.droppedSnapshots(), Texts{"b@x.org"});
    EXPECT_TRUE(f.log->lines().empty());
}

TEST(ConnectOrchestrator, ReconnectKeepsTheCacheAndAnnouncesTheConnectionAgain) {
    Connect f;
    f.registry->load({accountA, accountB}, "a@x.org");
    f.provider->signInAnswers.enqueue(SignInAnswer::value(EmailAccount("b@x.org", Date(50))));

    const auto outcome = Connect::outcomeOf(f.orchestrator->connect(std::nullopt));
    // Advanced so that the empty list of dropped snapshots at the end means that no drop was
    // queued, and not that one is still waiting.
    f.storageQueue->advance();

    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->account(), EmailAccount("b@x.org", Date(50)));
    EXPECT_EQ(f.provider->calls()[0].loginHint, std::nullopt);
    EXPECT_EQ(f.registry->connectedAccounts(), (std::vector{accountA, accountB})) << "the listed entry stays";
    EXPECT_EQ(f.registry->active(), accountB);
    EXPECT_EQ(f.preferences->activeAccountEmail(), "b@x.org");
    EXPECT_EQ(f.events, Texts{"accountConnected b@x.org"});
    EXPECT_TRUE(f.droppedSnapshots().empty());
}

TEST(ConnectOrchestrator, FailedCacheDropIsLoggedAndTheConnectStands) {
    Connect f;
    // The account signing in is not in the registry, which is what causes a drop to be queued. The
    // storage is set to throw on exactly that operation.
    f.storage->setThrowing(InboxSweepModuleDomain::Testing::FakeMailStorage::Requirement::dropSnapshot,
                           std::make_exception_ptr(MailProviderError::failed("locked")));
    f.provider->signInAnswers.enqueue(SignInAnswer::value(accountA));

    EXPECT_EQ(Connect::outcomeOf(f.orchestrator->connect(std::nullopt)), ConnectOutcome::connected(accountA));
    f.storageQueue->advance();

    EXPECT_EQ(f.registry->active(), accountA);
    EXPECT_EQ(f.events, Texts{"accountConnected a@x.org"});
    // Stops the test unless there is exactly one line, since the next statement reads the first
    // element. The failure is recorded as an error in the log and does not change the outcome or
    // the active account.
    ASSERT_EQ(f.log->lines().size(), 1U);
    const auto line = f.log->lines()[0];
    EXPECT_EQ(line.level, LogLevel::error);
    EXPECT_EQ(line.category, "email.cleanup");
    EXPECT_EQ(line.message, "Failed to drop the cache of a reconnecting account: failed(locked)");
    EXPECT_EQ(line.file, "InboxSweepModule/ConnectOrchestrator");
}

TEST(ConnectOrchestrator, WithoutTelemetryTheConnectStillWorks) {
    Connect f;
    // Clears the tracker set by the fixture. The fixture still holds the recorder, so its empty
    // call list proves that the orchestrator let go of it. Both a success and a failure are tried,
    // because each reports its finish.
    f.orchestrator->setNFR(nullptr);
    f.provider->signInAnswers.enqueue(SignInAnswer::value(accountA));
    f.provider->signInAnswers.enqueue(SignInAnswer::failure(MailAuthError::insufficientScope()));
    EXPECT_EQ(Connect::outcomeOf(f.orchestrator->connect(std::nullopt)), ConnectOutcome::connected(accountA));
    EXPECT_EQ(Connect::outcomeOf(f.orchestrator->connect(std::nullopt)), ConnectOutcome::permissionNeeded());
    EXPECT_TRUE(f.nfr->calls.empty());
}

TEST(ConnectOrchestrator, ReleasedDuringTheSignInItStillAnswersButKeepsNoBooks) {
    struct Case {
        const char* name;
        SignInAnswer answer;
        ConnectOutcome outcome;
    };
    // A successful sign-in still yields the connected account. The refused scope becomes cancelled
    // here, although the same error gives permissionNeeded while the orchestrator is alive.
    const Case cases[] = {
        {"success", SignInAnswer::value(accountA), ConnectOutcome::connected(accountA)},
        {"refused scope", SignInAnswer::failure(MailAuthError::insufficientScope()), ConnectOutcome::cancelled()},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Connect f;
        f.provider->signInAnswers.enqueue(test.answer);
        // The sign-in's answer comes once subscribed; the orchestrator is gone by then.
        const auto publisher = f.orchestrator->connect(std::nullopt);
        // The fixture holds the owning reference, so this ends the orchestrator while the
        // publisher is still waiting for a subscriber. The publisher must not keep it alive, or
        // the finish would be tracked and the account registered after all.
        f.orchestrator.reset();

        EXPECT_EQ(Connect::outcomeOf(publisher), test.outcome);
        f.storageQueue->advance();

        // The start was recorded inside connect(), before the release. The finish, the analytics
        // event, the registration, the preference and the cache drop all belong to the answer,
        // which found no orchestrator to carry them out.
        EXPECT_EQ(f.nfr->calls, Texts{"started"});
        EXPECT_TRUE(f.completions().empty());
        EXPECT_TRUE(f.events.empty());
        EXPECT_TRUE(f.registry->connectedAccounts().empty());
        EXPECT_EQ(f.preferences->activeAccountEmail(), std::nullopt);
        EXPECT_TRUE(f.droppedSnapshots().empty());
    }
}

} // namespace
