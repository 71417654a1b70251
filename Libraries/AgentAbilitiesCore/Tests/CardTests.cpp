/*
 * Checks the card records, the default operations of the presenting interface, and the relay that
 * forwards calls to the presenter attached to it. One test presenter implements just the required
 * operations, which shows where the defaults lead; the other records its calls and can hold
 * confirm on latches or run a callback inside it. The relay tests call from the main thread, from
 * another thread and from within a presenter. Together they require that a waiting confirm blocks
 * neither attach nor other calls, that presenters run off the caller's thread, and that the main
 * loop keeps running meanwhile.
 */
#include <AgentAbilitiesCore/Outputs/HostCardRelay.hpp>

#include <Platform/Concurrency/MainRunLoop.hpp>
#include <Platform/Foundation/Coding.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace AgentAbilitiesCore;
namespace Foundation = Platform::Foundation;

namespace {

using CleanupCard = CleanupConfirmationCard;
using Answer = CleanupConfirmationCardAnswer;
using Outcome = CleanupConfirmationCardOutcome;
using Foundation::UUID;

// Every call draws a new random id, so two cards made here do not share one even when their sizes
// match. Tests that need equal cards copy a single one.
CleanupCard card(std::string totalSize = "1 GB") {
    return CleanupCard{UUID::random(), std::move(totalSize),       "caches", {}, {}, true,
                       std::nullopt,   CleanupCard::Kind::cleanup, false,    {}};
}

TEST(CardRecordTests, RawValues) {
    EXPECT_EQ(Foundation::fromRawValue<CleanupCard::Kind>("fullDiskAccess"), CleanupCard::Kind::fullDiskAccess);
    EXPECT_EQ(Foundation::fromRawValue<CleanupCard::Kind>("cleanup"), CleanupCard::Kind::cleanup);
    // Raw values are case-sensitive, and an unknown one gives no value instead of a default.
    EXPECT_EQ(Foundation::fromRawValue<CleanupCard::Kind>("FullDiskAccess"), std::nullopt);
    // One index walks both lists, so these names must stand in the order of allModules.
    const char* modules[] = {"junkCleanup", "applications", "heapView", "performance", "spanView"};
    for (std::size_t i = 0; i < std::size(modules); ++i) {
        EXPECT_EQ(Foundation::fromRawValue<CleanupCard::Presentation::Module>(modules[i]),
                  CleanupCard::Presentation::allModules[i]);
    }
    EXPECT_EQ(Foundation::fromRawValue<CleanupCard::Presentation::Module>("JunkCleanup"), std::nullopt);

    const CleanupCard::Presentation presentation{
        CleanupCard::Presentation::Module::heapView, "l", "t", "s", "r", "d", "c", std::nullopt, false};
    const auto guided = presentation.asGuidedStep();
    EXPECT_TRUE(guided.isGuidedStep);
    EXPECT_NE(guided, presentation);
    // Applying the conversion to a guided step changes nothing more.
    EXPECT_EQ(guided.asGuidedStep(), guided);
}

TEST(CardRecordTests, Equality) {
    using R = CleanupResultsCard;
    // The id is shared by the values compared below, so that a difference comes from the field
    // under test and not from the id.
    const auto id = UUID::random();
    const R scan{id, R::ScanTitle{10, 5}, {}};
    EXPECT_NE(scan, (R{UUID::random(), R::ScanTitle{10, 5}, {}}));
    // Titles of different alternatives are unequal even when both hold nothing but zeros or empty
    // values.
    EXPECT_NE(R::Title(R::ScanTitle{0, 0}), R::Title(R::LevelTitle{}));
    EXPECT_EQ(R::Title(R::LevelTitle{{"a", "b"}}), R::Title(R::LevelTitle{{"a", "b"}}));
    // The levels of a title form a path, so their order counts.
    EXPECT_NE(R::Title(R::LevelTitle{{"a", "b"}}), R::Title(R::LevelTitle{{"b", "a"}}));
    EXPECT_NE(R::Row(R::More{1, 0, 10}), R::Row(R::Node{1, R::Mark::selected, "", 10, 0, false}));

    // The parameter type turns a More into a Row first, so the hash of the whole row is tested and
    // not that of the alternative.
    const auto rowHash = [](const R::Row& row) { return std::hash<R::Row>{}(row); };
    EXPECT_EQ(rowHash(R::More{1, 0, 10}), rowHash(R::More{1, 0, 10}));
    EXPECT_EQ(std::hash<R>{}(scan), std::hash<R>{}(R{id, R::ScanTitle{10, 5}, {}}));

    const Outcome stopped{Outcome::Stopped{"1 GB", 1000, "t", {"a"}}};
    EXPECT_EQ(std::hash<Outcome>{}(stopped), std::hash<Outcome>{}(Outcome{Outcome::Stopped{"1 GB", 1000, "t", {"a"}}}));
    const auto shown = card();
    // A copy is needed here, because a second call of card() would bring another id.
    EXPECT_EQ(std::hash<CleanupCard>{}(shown), std::hash<CleanupCard>{}(CleanupCard(shown)));
    EXPECT_NE(stopped, (Outcome{Outcome::Stopped{"1 GB", 1000, "t", {"b"}}}));
    // Failed is left out on purpose: each entry must differ from it, including those that carry
    // only default values.
    const Outcome others[] = {{Outcome::Cleaned{}}, {Outcome::PartlyCleaned{}}, {Outcome::NotCleaned{}}, stopped};
    for (const auto& other : others) {
        EXPECT_NE((Outcome{Outcome::Failed{}}), other);
    }
    EXPECT_EQ((Outcome{Outcome::Failed{}}), (Outcome{Outcome::Failed{}}));

    const CleanupConfirmationCardReview framed{id, CleanupConfirmationCardReview::Frame{0, 0, 10, 10}};
    EXPECT_NE(framed, (CleanupConfirmationCardReview{id, std::nullopt}));
    EXPECT_EQ(framed, (CleanupConfirmationCardReview{id, CleanupConfirmationCardReview::Frame{0, 0, 10, 10}}));
}

/// Implements only the three required operations and records what reaches them.
class MinimalPresenter : public CleanupConfirmationCardPresenting {
public:
    using CleanupConfirmationCardPresenting::confirm;
    using CleanupConfirmationCardPresenting::finish;

    // Returned by confirm, so a test can follow both answers through the defaults built on it.
    bool answerWith = true;
    std::vector<std::string> calls;
    // Starts as a card with an id of its own. A later match with the shown card, or an empty
    // value, can then only come from a toggle that confirm has called.
    std::optional<CleanupCard> toggledTo = card();

    bool confirm(const CleanupCard& shown, OnToggle onToggle) override {
        calls.push_back("confirm " + shown.totalSize);
        toggledTo = onToggle("row", true);
        return answerWith;
    }
    void progress(const UUID&, double fraction) override { calls.push_back("progress " + std::to_string(fraction)); }
    void finish(const UUID& id, const Outcome& outcome) override {
        // The suffix appears only if both the id and the outcome arrive unchanged, so one string
        // in the call list covers both arguments.
        calls.push_back(std::string("finish ") + (id == cardID && outcome == Outcome{Outcome::Failed{}} ? "same" : ""));
    }
    UUID cardID = UUID::random();
};

TEST(CardPresentingTests, DefaultsReachTheRequiredOperations) {
    const auto shown = card("2 GB");
    // Hands back the shown card whatever is toggled, which makes it recognisable in toggledTo.
    const auto keep = [&shown](const std::string&, bool) { return std::optional<CleanupCard>(shown); };
    std::atomic<int> callbacks = 0;
    const auto review = [&callbacks](const CleanupConfirmationCardReview&) { ++callbacks; };
    for (const bool confirmed : {true, false}) {
        MinimalPresenter presenter;
        presenter.answerWith = confirmed;
        const auto expected = confirmed ? Answer::confirmed : Answer::declined;
        // The default answer calls confirm and turns its bool into confirmed or declined.
        EXPECT_EQ(presenter.answer(shown, keep, std::nullopt), expected);
        EXPECT_EQ(presenter.toggledTo, shown);
        // With a review callback the defaults still end in the two-argument confirm. The callback
        // is dropped, which the zero count at the end proves.
        EXPECT_EQ(presenter.answer(shown, keep, review), expected);
        EXPECT_EQ(presenter.confirm(shown, keep, review), confirmed);
        EXPECT_EQ(presenter.ask(shown), expected);
        // The calls above left the shown card here, so the empty value shows that ask supplies a
        // toggle of its own.
        EXPECT_EQ(presenter.toggledTo, std::nullopt) << "ask toggles to no card";
        // Redraw, settle and stoppable do nothing by default: they add no entry to the calls and
        // do not run the stop callback.
        presenter.redraw(shown);
        presenter.settle(presenter.cardID, true);
        presenter.stoppable(presenter.cardID, [&callbacks] { ++callbacks; });
        presenter.finish(presenter.cardID, Outcome{Outcome::Failed{}}, {{"row", "1 GB"}});
        // The four confirms come from two answers, one confirm with review and one ask. The finish
        // with row sizes falls back to the plain finish and loses the rows.
        EXPECT_EQ(presenter.calls, (std::vector<std::string>{"confirm 2 GB", "confirm 2 GB", "confirm 2 GB",
                                                             "confirm 2 GB", "finish same"}));
    }
    EXPECT_EQ(callbacks, 0);
}

/// Records every operation with its arguments; `confirm` optionally waits on a latch.
class RecordingPresenter : public HostCardPresenting {
public:
    using CleanupConfirmationCardPresenting::confirm;

    explicit RecordingPresenter(bool answer) : answer_(answer) {}

    std::vector<std::string> calls;
    // Set both latches or neither: confirm checks only this one before it waits on the other.
    std::latch* entered = nullptr;
    std::latch* release = nullptr;
    // Runs inside the two-argument confirm after the call is recorded and with the mutex free, so
    // it may lead to further calls on this same presenter.
    std::function<void()> inside;

    bool confirm(const CleanupCard& c, OnToggle onToggle) override {
        record("confirm " + c.totalSize + toggled(onToggle));
        if (entered != nullptr) {
            entered->count_down();
            release->wait();
        }
        if (inside) {
            inside();
        }
        return answer_;
    }
    bool confirm(const CleanupCard& c, OnToggle onToggle, OnReview onReview) override {
        // The callback runs at once, so a test can count that it passed through the relay.
        onReview(CleanupConfirmationCardReview{c.id, std::nullopt});
        record("confirm+review " + c.totalSize + toggled(onToggle));
        return answer_;
    }
    Answer answer(const CleanupCard& c, OnToggle onToggle, std::optional<OnReview> onReview) override {
        record("answer " + c.totalSize + toggled(onToggle) + (onReview ? " review" : ""));
        // The default answer yields only confirmed or declined, so this value proves that the
        // override itself was reached.
        return Answer::replaced;
    }
    void redraw(const CleanupCard& c) override { record("redraw " + c.totalSize); }
    void progress(const UUID& id, double fraction) override {
        record("progress " + id.uuidString() + " " + std::to_string(fraction));
    }
    void finish(const UUID& id, const Outcome& outcome) override {
        record("finish " + id.uuidString() + " " + std::to_string(outcome.value.index()));
    }
    void finish(const UUID& id, const Outcome& outcome, const std::map<std::string, std::string>& rows) override {
        // Reads the first row without a check, so callers must pass at least one.
        record("finish+rows " + id.uuidString() + " " + std::to_string(outcome.value.index()) + " " +
               rows.begin()->first + "=" + rows.begin()->second);
    }
    void settle(const UUID& id, bool confirmed) override {
        record("settle " + id.uuidString() + (confirmed ? " true" : " false"));
    }
    Answer ask(const CleanupCard& c) override {
        record("ask " + c.totalSize);
        return Answer::confirmed;
    }
    void stoppable(const UUID& id, OnStop onStop) override {
        record("stoppable " + id.uuidString());
        // Stops immediately, which lets the caller see that its own callback arrived.
        onStop();
    }
    bool show(const FolderCard& folderCard) override {
        record(std::string("show ") + (folderCard == FolderCard{} ? "same" : "other"));
        return true;
    }

private:
    // Calls can come from several threads, so the list is changed under the mutex. Tests read it
    // without the lock and must do so only when no call is still running.
    void record(std::string call) {
        const std::scoped_lock guard(mutex_);
        calls.push_back(std::move(call));
    }
    // Toggles a fixed row and describes the reply. It runs while the argument of record is being
    // built, before the mutex is taken, so the callback may itself use the presenter.
    static std::string toggled(const OnToggle& onToggle) {
        const auto next = onToggle("n", true);
        return next ? " -> " + next->totalSize : " -> none";
    }
    bool answer_;
    std::mutex mutex_;
};

TEST(HostCardRelayTests, WithoutAPresenterNothingIsShown) {
    std::atomic<int> callbacks = 0;
    // Both handlers raise the same counter as the callbacks below, so one check covers them all.
    const auto relay =
        std::make_shared<HostCardRelay>([&callbacks] { ++callbacks; }, [&callbacks] { return ++callbacks > 0; });
    const auto toggle = [&callbacks](const std::string&, bool) {
        ++callbacks;
        return std::optional<CleanupCard>{};
    };
    const auto review = [&callbacks](const CleanupConfirmationCardReview&) { ++callbacks; };
    const auto shown = card();
    EXPECT_FALSE(relay->confirm(shown, toggle));
    EXPECT_FALSE(relay->confirm(shown, toggle, review));
    EXPECT_FALSE(relay->confirm(shown));
    // The answer is notShown and not declined, so a caller can tell a missing presenter from a
    // refusal. The bool operations can only say false.
    EXPECT_EQ(relay->answer(shown, toggle, review), Answer::notShown);
    EXPECT_EQ(relay->ask(shown), Answer::notShown);
    EXPECT_FALSE(relay->show(FolderCard{}));
    relay->redraw(shown);
    relay->progress(shown.id, 0.5);
    relay->finish(shown.id, Outcome{Outcome::Failed{}});
    relay->finish(shown.id, Outcome{Outcome::Failed{}}, {{"a", "1 KB"}});
    relay->settle(shown.id, true);
    relay->stoppable(shown.id, [&callbacks] { ++callbacks; });
    // Checked before the two calls that follow, since the relay's own handlers would raise the
    // counter as well.
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(relay->openFullDiskAccessSettings());
    EXPECT_TRUE(relay->getRuvo());
}

TEST(HostCardRelayTests, PassesEveryOperationUnchanged) {
    const auto relay = std::make_shared<HostCardRelay>([] {}, [] { return true; });
    const auto presenter = std::make_shared<RecordingPresenter>(true);
    relay->attach(presenter);
    const auto shown = card("3 GB");
    const auto next = card("4 GB");
    // Replies with the other card only for the row and state that the recording presenter sends.
    // An entry ending in 4 GB therefore proves that both arguments arrived and that the reply came
    // back.
    const auto toggle = [&next](const std::string& id, bool on) {
        return id == "n" && on ? std::optional<CleanupCard>(next) : std::nullopt;
    };
    int reviews = 0;
    int stops = 0;
    const auto id = shown.id.uuidString();
    EXPECT_TRUE(relay->confirm(shown, toggle));
    EXPECT_TRUE(relay->confirm(shown, toggle, [&reviews](const CleanupConfirmationCardReview&) { ++reviews; }));
    EXPECT_EQ(relay->answer(shown, toggle, std::nullopt), Answer::replaced);
    EXPECT_EQ(relay->ask(shown), Answer::confirmed);
    // Without a toggle the call still reaches the two-argument confirm, with a toggle that gives
    // no card.
    EXPECT_TRUE(relay->confirm(shown));
    EXPECT_TRUE(relay->show(FolderCard{}));
    relay->redraw(next);
    relay->progress(shown.id, 0.25);
    relay->finish(shown.id, Outcome{Outcome::Stopped{}});
    relay->finish(shown.id, Outcome{Outcome::Failed{}}, {{"row", "1 KB"}});
    relay->settle(shown.id, false);
    relay->stoppable(shown.id, [&stops] { ++stops; });
    // The order is part of the check. The numbers after finish are positions in the outcome
    // variant, 4 for Stopped and 3 for Failed, so reordering the alternatives changes them.
    // Fractions show six decimals, as std::to_string writes them: 0.25 becomes 0.250000.
    EXPECT_EQ(presenter->calls, (std::vector<std::string>{
                                    "confirm 3 GB -> 4 GB",
                                    "confirm+review 3 GB -> 4 GB",
                                    "answer 3 GB -> 4 GB",
                                    "ask 3 GB",
                                    "confirm 3 GB -> none",
                                    "show same",
                                    "redraw 4 GB",
                                    "progress " + id + " 0.250000",
                                    "finish " + id + " 4",
                                    "finish+rows " + id + " 3 row=1 KB",
                                    "settle " + id + " false",
                                    "stoppable " + id,
                                }));
    // Plain counters are enough only because the relay returns after the presenter has finished
    // with the callbacks.
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(stops, 1);
}

TEST(HostCardRelayTests, AWaitingCallKeepsItsPresenter) {
    const auto relay = std::make_shared<HostCardRelay>([] {}, [] { return true; });
    const auto first = std::make_shared<RecordingPresenter>(true);
    const auto second = std::make_shared<RecordingPresenter>(false);
    std::latch entered(1);
    std::latch release(1);
    first->entered = &entered;
    first->release = &release;
    relay->attach(first);
    std::atomic<bool> answer = false;
    // Needs a thread of its own, because this confirm does not return until the latch is released
    // below.
    std::thread waiting([&] { answer = relay->confirm(card("a")); });
    // Makes sure that the first presenter is already inside confirm; otherwise the swap could come
    // first and the call would go to the second one.
    entered.wait();
    relay->attach(second);
    // Answered by the second presenter while the first still waits. A relay that held a lock or
    // its only worker during confirm would hang here.
    EXPECT_FALSE(relay->confirm(card("b")));
    release.count_down();
    // Joined before the latches and the answer go out of scope, as the thread uses all of them.
    waiting.join();
    // True can only be the first presenter's answer, since the second says false.
    EXPECT_TRUE(answer);
    EXPECT_EQ(first->calls, (std::vector<std::string>{"confirm a -> none"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"confirm b -> none"}));
}

TEST(HostCardRelayTests, APresenterMayCallTheRelayFromInside) {
    const auto relay = std::make_shared<HostCardRelay>([] {}, [] { return true; });
    const auto first = std::make_shared<RecordingPresenter>(true);
    const auto second = std::make_shared<RecordingPresenter>(false);
    // Each nested call goes to the presenter attached at that moment: redraw to the first,
    // progress to the second after the swap. The outer confirm is still running, so a relay that
    // queued these calls behind it would never finish.
    first->inside = [&] {
        relay->redraw(card("again"));
        relay->attach(second);
        relay->progress(UUID{}, 1);
    };
    relay->attach(first);
    // The outer call keeps the first presenter's answer although the second is attached by the
    // time it returns.
    EXPECT_TRUE(relay->confirm(card("x")));
    EXPECT_EQ(first->calls, (std::vector<std::string>{"confirm x -> none", "redraw again"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"progress " + UUID{}.uuidString() + " 1.000000"}));
}

TEST(HostCardRelayTests, OperationsLeaveTheCallersThread) {
    const auto relay = std::make_shared<HostCardRelay>([] {}, [] { return true; });
    const auto presenter = std::make_shared<RecordingPresenter>(true);
    std::mutex mutex;
    std::vector<std::thread::id> presented;
    // Runs on whichever thread the relay presents on, so the list is guarded.
    presenter->inside = [&] {
        const std::scoped_lock guard(mutex);
        presented.push_back(std::this_thread::get_id());
    };
    relay->attach(presenter);
    // The first confirm below is meant to cover a call from the main thread, so the test is
    // pointless on any other.
    ASSERT_TRUE(Platform::Concurrency::MainRunLoop::main().isMainThread());
    EXPECT_TRUE(relay->confirm(card("main")));
    std::thread::id other;
    std::thread caller([&] {
        other = std::this_thread::get_id();
        EXPECT_TRUE(relay->confirm(card("other")));
    });
    caller.join();
    // Must stop the test on failure, because the next lines index both entries.
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_NE(presented[0], std::this_thread::get_id());
    // The id is written by the other thread and read after the join, so it needs no lock.
    EXPECT_NE(presented[1], other);
    EXPECT_EQ(presenter->calls, (std::vector<std::string>{"confirm main -> none", "confirm other -> none"}));
}

TEST(HostCardRelayTests, OnTheMainThreadTheLoopRunsWhileThePresenterWaits) {
    using Platform::Concurrency::MainRunLoop;
    auto& loop = MainRunLoop::main();
    ASSERT_TRUE(loop.isMainThread());
    const auto relay = std::make_shared<HostCardRelay>([] {}, [] { return true; });
    const auto presenter = std::make_shared<RecordingPresenter>(true);
    std::mutex mutex;
    std::condition_variable changed;
    bool decided = false;
    bool otherWorkRan = false;
    // The presenter puts the card on the main thread and waits there for the user's decision. The bound only keeps
    // a relay that blocks the loop from hanging the run.
    presenter->inside = [&] {
        // Stands for unrelated work queued on the main thread, which has to get its turn while the
        // card is open.
        loop.enqueue([&] {
            EXPECT_TRUE(loop.isMainThread());
            const std::scoped_lock guard(mutex);
            otherWorkRan = true;
        });
        loop.enqueue([&] {
            EXPECT_TRUE(loop.isMainThread());
            {
                // The lock ends before the notification, so the woken presenter does not run
                // straight into a held mutex.
                const std::scoped_lock guard(mutex);
                decided = true;
            }
            changed.notify_all();
        });
        std::unique_lock guard(mutex);
        // The wait gives up the mutex, which lets the main thread record the decision. The
        // condition also covers a decision made before the wait began, whose notification would
        // otherwise be missed.
        EXPECT_TRUE(changed.wait_for(guard, std::chrono::minutes(2), [&] { return decided; }));
    };
    relay->attach(presenter);
    // This call occupies the main thread, so the queued blocks can run only if the relay keeps the
    // loop turning while it waits. If it did not, decided would stay false until the time limit
    // and the expectations would fail.
    EXPECT_TRUE(relay->confirm(card("waits")));
    const std::scoped_lock guard(mutex);
    EXPECT_TRUE(decided);
    EXPECT_TRUE(otherWorkRan);
}

} // namespace
