/*
 * Runs a PlatformController against a scripted FakePlatform and a manual clock, and checks the
 * states it reaches and the order in which it announces them. The fixture's `events` list is the
 * shared record: the host callback and the observation of `access` both append to it, so one
 * comparison covers both and their order. Controller calls run in a task through `drive`, while
 * the test thread serves the main loop that those calls need. A test builds the controller with
 * `make`, scripts the answers, drives a call and then compares `events`.
 */
#include <RuvoApplication/Agreements/PlatformController.hpp>

#include <DravixPlatformService/DravixPlatformError.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <future>
#include <mutex>

namespace RuvoApplication {
namespace {

using DravixPlatformService::Agreement;
using DravixPlatformService::AgreementAcceptance;
using DravixPlatformService::AgreementsState;
using DravixPlatformService::CredentialChanges;
using DravixPlatformService::DravixPlatformError;
using Platform::Concurrency::Duration;
using Platform::Concurrency::MainActor;
using Platform::Concurrency::MainRunLoop;
using Platform::Concurrency::ManualClock;
using Platform::Concurrency::Task;
using Platform::HTTP::URLError;
using Case = PlatformAccess::Case;

const Agreement terms{"t1", Agreement::Kind::termsOfUse, "Terms", "T", {}};
const Agreement privacy{"p1", Agreement::Kind::privacyPolicy, "Privacy", "P", {}};
const Agreement revised{"t2", Agreement::Kind::termsOfUse, "Terms 2", "T2", {}};

/// A platform answering from scripts; calls may come from any thread.
class FakePlatform final : public DravixPlatformService::DravixPlatformServiceType {
public:
    using StateAnswer = std::function<AgreementsState()>;
    using AcceptAnswer = std::function<AgreementAcceptance()>;

    // Replaces the whole script, including answers not yet used. Calls consume it from the front,
    // but the last answer stays for good: a script of A and B answers three calls with A, B, B.
    void answerStates(std::vector<StateAnswer> answers) {
        std::lock_guard lock(mutex_);
        states_.assign(answers.begin(), answers.end());
    }
    void answerAcceptances(std::vector<AcceptAnswer> answers) {
        std::lock_guard lock(mutex_);
        acceptances_.assign(answers.begin(), answers.end());
    }
    int stateCalls() const {
        std::lock_guard lock(mutex_);
        return stateCalls_;
    }
    std::vector<std::vector<std::string>> acceptCalls() const {
        std::lock_guard lock(mutex_);
        return acceptCalls_;
    }
    /// Tells the latest sequence handed out.
    void changeCredential() const {
        // Only the newest stream receives the change, so a controller made earlier on the same
        // platform is not told. A controller must have asked for its stream before this is called,
        // because `back()` needs an element.
        std::lock_guard lock(mutex_);
        changes_.back().yield(std::monostate{});
    }

    AgreementsState agreementsState() override {
        // The answer is copied out under the lock and run after it is released. An answer may
        // block, as the gated one in the last test does; holding the mutex meanwhile would also
        // block `stateCalls` and `changeCredential` on the main thread, which is the thread that
        // opens the gate.
        StateAnswer answer;
        {
            std::lock_guard lock(mutex_);
            // Counted before the answer runs, so a test can wait for a call that is still in
            // flight.
            ++stateCalls_;
            // Needs a script: `answerStates` must have supplied at least one answer before the
            // first call.
            answer = states_.front();
            if (states_.size() > 1) {
                states_.pop_front();
            }
        }
        return answer();
    }
    AgreementAcceptance acceptAgreements(const std::vector<std::string>& ids) override {
        AcceptAnswer answer;
        {
            std::lock_guard lock(mutex_);
            // The ids are recorded even when the scripted answer then throws, so failed
            // acceptances count as calls too.
            acceptCalls_.push_back(ids);
            answer = acceptances_.front();
            if (acceptances_.size() > 1) {
                acceptances_.pop_front();
            }
        }
        return answer();
    }
    CredentialChanges credentialChanges() override {
        // The stream goes to the caller while its continuation stays here, which is what lets
        // `changeCredential` send into it later.
        auto parts = CredentialChanges::makeStream();
        std::lock_guard lock(mutex_);
        changes_.push_back(parts.continuation);
        return std::move(parts.stream);
    }

    // This call and those below have no script. They throw instead of returning an invented value
    // that a test could mistake for a real answer.
    DravixPlatformService::PlatformAccessToken accessToken() override { throw std::logic_error("unused"); }
    DravixPlatformService::PlatformAccessToken
    renewAccessToken(const DravixPlatformService::PlatformAccessToken&) override {
        throw std::logic_error("unused");
    }
    DravixPlatformService::CreditBalances creditBalances() override { throw std::logic_error("unused"); }
    DravixPlatformService::WinterCampaignRegistration registerForWinterCampaign() override {
        throw std::logic_error("unused");
    }
    Platform::Foundation::URL autologinLink(DravixPlatformService::AutologinPage) override {
        throw std::logic_error("unused");
    }

private:
    mutable std::mutex mutex_;
    std::deque<StateAnswer> states_;                       // guarded by mutex_
    std::deque<AcceptAnswer> acceptances_;                 // guarded by mutex_
    int stateCalls_ = 0;                                   // guarded by mutex_
    std::vector<std::vector<std::string>> acceptCalls_;    // guarded by mutex_
    std::vector<CredentialChanges::Continuation> changes_; // guarded by mutex_
};

FakePlatform::StateAnswer pendingWith(std::vector<Agreement> agreements) {
    return [agreements] { return AgreementsState::pending(agreements); };
}
FakePlatform::StateAnswer acceptedState() {
    return [] { return AgreementsState::accepted(); };
}
// `T` appears only in the return type, so callers must name it. The lambda spells out `-> T`
// because a body that only throws would otherwise be deduced as returning void and would not fit
// the answer types.
template <typename T> std::function<T()> failing(DravixPlatformError error) {
    return [error]() -> T { throw error; };
}
const auto network = DravixPlatformError::network(URLError(URLError::Code::notConnectedToInternet));

/// A manual clock that records the span of every sleep.
class PauseRecordingClock final : public Platform::Concurrency::Clock {
public:
    ManualClock manual;
    [[nodiscard]] Instant now() const override { return manual.now(); }
    [[nodiscard]] std::vector<Duration> pauses() const {
        std::lock_guard lock(mutex_);
        return pauses_;
    }

private:
    // Records the span before sleeping, since the manual time has moved on by the time the sleep
    // ends. With now at 0 and a deadline at 500 ms it stores 500 ms. The lock is dropped before
    // the sleep, so `pauses` can be read while a sleeper waits.
    void waitUntil(Instant deadline, std::optional<Duration> tolerance) const override {
        {
            std::lock_guard lock(mutex_);
            pauses_.push_back(deadline - manual.now());
        }
        manual.sleepUntil(deadline, tolerance);
    }
    mutable std::mutex mutex_;
    mutable std::vector<Duration> pauses_; // guarded by mutex_
};

// Renders a state as the text used in `events`: the kind, the failure in brackets if there is one,
// then the agreement ids. A failed acceptance of `terms` and `privacy` without a connection gives
// "acceptFailed(noConnection) t1 p1".
std::string name(const PlatformAccess& access) {
    // Indexed by the enumerator's value, so the names must stay in the order of the access kinds;
    // the failure names below depend on their enumeration in the same way.
    const char* names[] = {"pending", "accepting", "acceptFailed", "failed", "loading", "accepted"};
    std::string text = names[static_cast<int>(access.kind())];
    if (access.failure()) {
        const char* failures[] = {"noConnection", "emailInUse", "unexpected"};
        text += std::string("(") + failures[static_cast<int>(*access.failure())] + ")";
    }
    for (const auto& agreement : access.agreements()) {
        text += " " + agreement.id;
    }
    return text;
}

class PlatformControllerTest : public ::testing::Test {
protected:
    // Replaces the controller with one built on the current `platform` and `clock`, so a test that
    // wants fresh ones must assign them first. It leaves `events` alone; tests that build several
    // controllers clear it themselves.
    void make(bool hostAccepted) {
        controller = PlatformController::make(
            platform, [hostAccepted] { return hostAccepted; },
            [this](bool accepted) {
                // The host may only be told on the main actor, and this checks it for every
                // notification in every test.
                EXPECT_TRUE(MainActor::isCurrent());
                events.push_back(accepted ? "host:true" : "host:false");
            },
            clock);
        // Tracking starts after construction, so the initial state is not an event.
        track();
    }
    /// Records every change of `access`, after the host calls it follows.
    void track() {
        // Reading `access` in the first function is what registers the interest. The second one
        // records the new state and calls `track` again to register for the next change; without
        // that call later changes would go unrecorded.
        Platform::Concurrency::withObservationTracking([this] { (void)controller->access(); },
                                                       [this] {
                                                           events.push_back("access:" + name(controller->access()));
                                                           track();
                                                       });
    }
    /// Runs `operation` in a task while the main loop serves it.
    template <typename Operation> auto drive(Operation operation) {
        // The flag is shared with the task, so it stays valid whichever side finishes last.
        auto finished = std::make_shared<std::atomic<bool>>(false);
        Task task([operation, finished] {
            struct Wake {
                std::shared_ptr<std::atomic<bool>> finished;
                // Runs after the operation has ended, whether it returned or threw. The flag is
                // set before the empty job is enqueued, so when that job wakes the loop the
                // condition already holds; in the reverse order the loop could check too early and
                // go back to waiting.
                ~Wake() {
                    *finished = true;
                    MainActor::enqueue([] {});
                }
            } wake{finished};
            return operation();
        });
        // The main loop has to run here, because the operation needs main-actor work such as the
        // host callback. Blocking on the task's value straight away would leave that work
        // unserved.
        MainRunLoop::main().runUntil([&] { return finished->load(); });
        return task.value();
    }
    void loadInto(std::vector<FakePlatform::StateAnswer> answers) {
        // The script is in place before the refresh, and `drive` returns only once the refresh has
        // ended, so callers can compare `events` immediately.
        platform->answerStates(std::move(answers));
        drive([c = controller] { c->refresh(); });
    }

    std::shared_ptr<FakePlatform> platform = std::make_shared<FakePlatform>();
    std::shared_ptr<PauseRecordingClock> clock = std::make_shared<PauseRecordingClock>();
    std::shared_ptr<PlatformController> controller;
    std::vector<std::string> events;
};

TEST_F(PlatformControllerTest, StartsFromTheHostsAnswerAndReadsNothingUntilAsked) {
    make(false);
    EXPECT_EQ(controller->access(), PlatformAccess::loading());
    // While the first load has not been asked for, retrying, rechecking and accepting all leave
    // the platform alone; `refresh` is what starts a load.
    drive([c = controller] {
        c->retry();
        c->recheck();
        return c->accept();
    });
    EXPECT_EQ(platform->stateCalls(), 0);
    EXPECT_TRUE(platform->acceptCalls().empty());

    controller.reset();
    make(true);
    EXPECT_EQ(controller->access(), PlatformAccess::accepted());
    // Neither start tells the host anything, since the state only repeats the answer the host
    // itself gave.
    EXPECT_TRUE(events.empty());
}

// The host hears of a result before `access` changes. Pending agreements and credential failures
// tell it false, and acceptance tells it true, while a lost connection, a bad response or a
// foreign exception leaves its answer as it was.
TEST_F(PlatformControllerTest, ALoadEndsAsThePlatformAnswers) {
    struct Case {
        FakePlatform::StateAnswer answer;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {pendingWith({terms, privacy}), {"host:false", "access:pending t1 p1"}},
        {acceptedState(), {"host:true", "access:accepted"}},
        {failing<AgreementsState>(network), {"access:failed(noConnection)"}},
        {failing<AgreementsState>(DravixPlatformError::unexpectedResponse(500)), {"access:failed(unexpected)"}},
        {failing<AgreementsState>(DravixPlatformError::credentialMissing()),
         {"host:false", "access:failed(unexpected)"}},
        {failing<AgreementsState>(DravixPlatformError::credentialUnknown()),
         {"host:false", "access:failed(unexpected)"}},
        {[]() -> AgreementsState { throw std::runtime_error("other"); }, {"access:failed(unexpected)"}},
    };
    for (const auto& c : cases) {
        events.clear();
        make(false);
        loadInto({c.answer});
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(PlatformControllerTest, FailedLoadsAreRetriedThroughLoading) {
    make(false);
    // The first load takes the network failure and the retry takes the second answer. Only the
    // retry shows "access:loading", because the controller is already loading when the first load
    // begins.
    loadInto({failing<AgreementsState>(network), pendingWith({terms})});
    drive([c = controller] { c->retry(); });
    EXPECT_EQ(events, (std::vector<std::string>{"access:failed(noConnection)", "access:loading", "host:false",
                                                "access:pending t1"}));
}

// An acceptance shows the agreements as accepting, then ends in accepted or acceptFailed. The
// failed state keeps the agreements, which is what allows another attempt without a new load.
TEST_F(PlatformControllerTest, AcceptanceOutcomesBecomeStates) {
    struct Case {
        FakePlatform::AcceptAnswer answer;
        AcceptanceOutcome outcome;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {[] { return AgreementAcceptance::accepted; },
         {AcceptanceOutcome::Case::accepted, std::nullopt},
         {"access:accepting t1 p1", "host:true", "access:accepted"}},
        {[] { return AgreementAcceptance::emailInUse; },
         AcceptanceOutcome::failedWith(AgreementsFailure::emailInUse),
         {"access:accepting t1 p1", "access:acceptFailed(emailInUse) t1 p1"}},
        {failing<AgreementAcceptance>(network),
         AcceptanceOutcome::failedWith(AgreementsFailure::noConnection),
         {"access:accepting t1 p1", "access:acceptFailed(noConnection) t1 p1"}},
        {failing<AgreementAcceptance>(DravixPlatformError::credentialUnknown()),
         AcceptanceOutcome::failedWith(AgreementsFailure::unexpected),
         {"access:accepting t1 p1", "host:false", "access:acceptFailed(unexpected) t1 p1"}},
    };
    for (const auto& c : cases) {
        make(false);
        loadInto({pendingWith({terms, privacy})});
        // Drops the events of the load, so each case lists only what the acceptance caused.
        events.clear();
        platform->answerAcceptances({c.answer});
        EXPECT_EQ(drive([ctl = controller] { return ctl->accept(); }), c.outcome);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(platform->acceptCalls().back(), (std::vector<std::string>{"t1", "p1"}));
    }
    // From acceptFailed an acceptance may start again.
    platform->answerAcceptances({[] { return AgreementAcceptance::accepted; }});
    // Continues from the last case of the table, which ends in acceptFailed; a case added after it
    // must end there too.
    EXPECT_EQ(drive([c = controller] { return c->accept(); })->kind, AcceptanceOutcome::Case::accepted);
    // From accepted, loading and failed it answers absent and asks nothing.
    const auto calls = platform->acceptCalls().size();
    // `accept` answers nullopt here because the acceptance above succeeded. The lines below repeat
    // the check from loading and from failed, and the unchanged call count shows that none of the
    // three reached the platform.
    EXPECT_EQ(drive([c = controller] { return c->accept(); }), std::nullopt);
    make(false);
    EXPECT_EQ(drive([c = controller] { return c->accept(); }), std::nullopt);
    loadInto({failing<AgreementsState>(network)});
    EXPECT_EQ(drive([c = controller] { return c->accept(); }), std::nullopt);
    EXPECT_EQ(platform->acceptCalls().size(), calls);
}

// Pauses lie between attempts and none follows the last, so six calls make five pauses. The first
// case needs just one scripted answer, since the last answer repeats.
TEST_F(PlatformControllerTest, AnAcceptanceInProgressIsAskedSixTimesWithFivePauses) {
    struct Case {
        std::vector<FakePlatform::AcceptAnswer> answers;
        std::size_t calls;
        std::size_t pauses;
        AcceptanceOutcome outcome;
    };
    const auto inProgress = [] { return AgreementAcceptance::inProgress; };
    const Case cases[] = {
        {{inProgress}, 6, 5, AcceptanceOutcome::failedWith(AgreementsFailure::unexpected)},
        {{inProgress, inProgress, [] { return AgreementAcceptance::accepted; }},
         3,
         2,
         {AcceptanceOutcome::Case::accepted, std::nullopt}},
    };
    for (const auto& c : cases) {
        // Calls and pauses are counted from zero in each case, so each gets its own clock and
        // platform, assigned before `make` hands them to the controller.
        clock = std::make_shared<PauseRecordingClock>();
        platform = std::make_shared<FakePlatform>();
        make(false);
        loadInto({pendingWith({terms})});
        platform->answerAcceptances(c.answers);
        // Plays the passing of time: it waits until the controller sleeps on the manual clock,
        // then moves the clock by 500 ms. The loop has no end of its own and runs until it is
        // cancelled below. It holds its own copy of the clock pointer, because the fixture's is
        // replaced in the next case.
        Task<void> pacer([clock = clock] {
            for (;;) {
                clock->manual.waitForSleepers(1);
                clock->manual.advance(Duration::milliseconds(500));
            }
        });
        EXPECT_EQ(drive([ctl = controller] { return ctl->accept(); }), c.outcome);
        // Waiting for the result after the cancellation makes sure the pacer has ended before the
        // next case begins.
        pacer.cancel();
        (void)pacer.result();
        EXPECT_EQ(platform->acceptCalls().size(), c.calls);
        // Compares the spans as well as their number: the first case expects five entries of 500
        // ms, 2.5 s of manual time.
        EXPECT_EQ(clock->pauses(), std::vector<Duration>(c.pauses, Duration::milliseconds(500)));
    }
    EXPECT_EQ(controller->access(), PlatformAccess::accepted());
}

TEST_F(PlatformControllerTest, ChangedAgreementsAreReadAgain) {
    make(false);
    // The load takes `terms`; `revised` is left for the reload that the changed agreements cause.
    loadInto({pendingWith({terms}), pendingWith({revised})});
    events.clear();
    platform->answerAcceptances({[] { return AgreementAcceptance::agreementsChanged; }});
    // The reload belongs to the acceptance: when `accept` returns, the new agreements are already
    // pending, so `events` can be compared at once.
    EXPECT_EQ(drive([c = controller] { return c->accept(); })->kind, AcceptanceOutcome::Case::agreementsChanged);
    EXPECT_EQ(events,
              (std::vector<std::string>{"access:accepting t1", "access:loading", "host:false", "access:pending t2"}));
}

// From accepted, a recheck that fails for lack of connection or with a bad response changes
// nothing, so a passing outage does not take access away. Pending agreements or a credential
// failure do end it, without passing through loading, and a confirmed acceptance is repeated to
// the host without a change of state.
TEST_F(PlatformControllerTest, TheAcceptedCheckHeedsOnlyCredentialFailures) {
    struct Case {
        FakePlatform::StateAnswer answer;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {failing<AgreementsState>(network), {}},
        {failing<AgreementsState>(DravixPlatformError::unexpectedResponse(500)), {}},
        {acceptedState(), {"host:true"}},
        {pendingWith({revised}), {"host:false", "access:pending t2"}},
        {failing<AgreementsState>(DravixPlatformError::credentialMissing()),
         {"host:false", "access:failed(unexpected)"}},
    };
    for (const auto& c : cases) {
        make(true);
        events.clear();
        platform->answerStates({c.answer});
        drive([ctl = controller] { ctl->recheck(); });
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(PlatformControllerTest, ACredentialChangeReloadsThroughLoading) {
    make(true);
    platform->answerStates({pendingWith({terms})});
    platform->changeCredential();
    // No call of the test waits for this reload, as the controller starts it from the stream, so
    // the main loop runs until the expected state appears.
    MainRunLoop::main().runUntil([&] { return controller->access().kind() == Case::pending; });
    EXPECT_EQ(events, (std::vector<std::string>{"access:loading", "host:false", "access:pending t1"}));

    // While already loading, setting loading again notifies nobody.
    make(false);
    events.clear();
    platform->answerStates({acceptedState()});
    platform->changeCredential();
    MainRunLoop::main().runUntil([&] { return controller->access().kind() == Case::accepted; });
    EXPECT_EQ(events, (std::vector<std::string>{"host:true", "access:accepted"}));
}

// Two loads overlap. The first is held at a gate while a credential change starts the second,
// which ends in accepted; the pending answer released afterwards must change neither the state nor
// the host's answer.
TEST_F(PlatformControllerTest, ALoadAnsweredAfterTheStateMovedOnIsDropped) {
    make(false);
    std::promise<void> gate;
    // Shared because the scripted answer is kept in a std::function, which needs a copyable
    // callable, and a plain future cannot be copied.
    const auto opened = gate.get_future().share();
    platform->answerStates({[opened] {
                                MainActor::enqueue([] {}); // wakes the loop below
                                opened.wait();
                                return AgreementsState::pending({terms});
                            },
                            acceptedState()});
    auto finished = std::make_shared<std::atomic<bool>>(false);
    Task<void> slow([c = controller, finished] {
        c->refresh();
        *finished = true;
        MainActor::enqueue([] {});
    });
    // The slow load must have taken the first answer before the credential changes; otherwise the
    // reload could take the gated one and the two roles would swap.
    MainRunLoop::main().runUntil([&] { return platform->stateCalls() >= 1; });
    platform->changeCredential();
    MainRunLoop::main().runUntil([&] { return controller->access().kind() == Case::accepted; });
    // Opened only once the second load has settled, which makes the first answer a late one.
    gate.set_value();
    // The late answer has to be fully handled before the checks, or they could pass merely because
    // it had not arrived yet.
    MainRunLoop::main().runUntil([&] { return finished->load(); });
    EXPECT_EQ(controller->access(), PlatformAccess::accepted());
    EXPECT_EQ(events, (std::vector<std::string>{"host:true", "access:accepted"}));
}

} // namespace
} // namespace RuvoApplication
