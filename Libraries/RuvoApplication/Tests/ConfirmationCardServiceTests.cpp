/*
 * Tests ConfirmationCardService directly: which turn a card is shown in, how its asker gets
 * exactly one answer, and what is published and recorded on the way. A card is asked for in a
 * separate task, because ask blocks until an answer, a cancel, a replacement or the end of the
 * turn resolves it. The tests feed turn events through track and read the outcome from a recording
 * chat service, a recording reporter and the log. The cleaning tests go on from a confirmed card
 * to progress, stopping and the final outcome. A settable clock makes recorded times and durations
 * exact.
 */
#include "ApplicationTestSupport.hpp"

#include <RuvoApplication/Cards/ConfirmationCardService.hpp>
#include <RuvoApplication/Testing/RecordingChatApplicationService.hpp>

#include <RuvoDomain/Cards/HostCard.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace RuvoApplication {
namespace {

using namespace RuvoDomain;
using RuvoDomain::Testing::ChatScript;
using Testing::Operation;
using Answer = ConfirmationCardService::Answer;
using Outcome = ConfirmationCardService::Outcome;
using Testing::Kind;
using Testing::RecordingReporter;

// Holds one card service with its recorders, plus a default chat and turn. Nothing runs at first:
// a test has to call running before a card can be shown.
class ConfirmationCardServiceTest : public Testing::LoggingTest {
protected:
    /// Makes `chat` run a turn, as the subscription would.
    void running(const ChatScript& chat, const TurnID& turn) { cards->track(chat.user(turn, "clean up")); }

    /// The cards published so far, waiting for `count` of them.
    std::vector<ConfirmationCard> published(std::size_t count) const {
        // Waits for the count but returns everything recorded, so a test that checks the size also
        // notices extra publishes. A card of another type would make std::get throw.
        service->waitForCalls(Operation::publish, count);
        std::vector<ConfirmationCard> result;
        for (const auto& call : service->calls(Operation::publish)) {
            result.push_back(std::get<ConfirmationCard>(call.card->value()));
        }
        return result;
    }

    /// Asks in a task of its own; the card is published (and so waiting) when this returns.
    Platform::Concurrency::Task<Answer> asking(const ConfirmationCard& card,
                                               ConfirmationCardService::ToggleHandler onToggle = nullptr) {
        // The lambda holds copies of the service pointer, card and handler, as the task goes on
        // after this function has returned.
        Platform::Concurrency::Task<Answer> task(
            [cards = cards, card, onToggle] { return cards->ask(card, onToggle); });
        const auto pending = card.with(ConfirmationCard::State::pending());
        // Looks for this very card rather than a number of calls, so it also works when several
        // cards are asked for in one test.
        service->waitUntil([&](const auto& calls) {
            return std::ranges::any_of(calls, [&](const auto& call) {
                return call.card && std::get_if<ConfirmationCard>(&call.card->value()) &&
                       std::get<ConfirmationCard>(call.card->value()) == pending;
            });
        });
        return task;
    }

    // Each card gets a new random ID, so cards in one test never count as the same card.
    static ConfirmationCard card(ConfirmationCard::Kind kind = ConfirmationCard::Kind::cleanup) {
        return ChatScript::card(CardID(UUID::random()), ConfirmationCard::State::pending(), kind);
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> lines;
        for (const auto& line : recorder->lines()) {
            // Filtering by level and by the end of the system name keeps log lines from other
            // parts out of the comparison.
            if (line.level == RuvoLoggingCore::LogLevel::warning && line.system.ends_with(".ConfirmationCardService")) {
                lines.push_back(line.message);
            }
        }
        return lines;
    }

    std::shared_ptr<Testing::RecordingChatApplicationService> service =
        std::make_shared<Testing::RecordingChatApplicationService>();
    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    // Starts at 100 and is atomic, because the service may read the time on a task's thread while
    // a test sets it.
    std::shared_ptr<std::atomic<double>> clock = std::make_shared<std::atomic<double>>(100);
    // Has to come after the service, reporter and clock, which are already used in its
    // initializer.
    std::shared_ptr<ConfirmationCardService> cards = ConfirmationCardService::make(
        service, reporter, [clock = clock] { return Platform::Foundation::Date(*clock); });
    ChatScript chat;
    TurnID turn{UUID::random()};
};

TEST_F(ConfirmationCardServiceTest, CardsNeedExactlyOneRunningTurn) {
    // No turn has been tracked yet, so ask returns at once instead of blocking, and no task is
    // needed.
    EXPECT_EQ(cards->ask(card(), nullptr), Answer::notShown);
    // A completed turn does not run.
    cards->track(chat.user(turn, "hi"));
    cards->track(chat.event(turn, Kind::turnCompleted()));
    EXPECT_EQ(cards->ask(card(), nullptr), Answer::notShown);
    running(chat, TurnID(UUID::random()));
    // A second chat with its own running turn makes the target ambiguous, which is refused just
    // like having none.
    running(ChatScript(), TurnID(UUID::random()));
    EXPECT_EQ(cards->ask(card(), nullptr), Answer::notShown);
    const FolderCard folder(Phantom<FolderCard, UUID>(UUID::random()), FolderCard::Kind::folder, "Downloads", "", {},
                            std::nullopt, std::nullopt);
    EXPECT_FALSE(cards->show(folder));
    EXPECT_EQ(cards->queuedRequest(), std::nullopt);
    // The number in brackets is how many turns were running: 0 at first, 0 again after the
    // completed turn, then 2. A folder card has no asker, so its message speaks of no answer.
    EXPECT_EQ(warnings(), (std::vector<std::string>{
                              "No single running turn to show the confirmation card in (0); answering cancel",
                              "No single running turn to show the confirmation card in (0); answering cancel",
                              "No single running turn to show the confirmation card in (2); answering cancel",
                              "No single running turn to show the folder card in (2)",
                          }));
    // A refused card is never published, not even in a disabled form.
    EXPECT_TRUE(service->calls(Operation::publish).empty());
}

TEST_F(ConfirmationCardServiceTest, AnAnsweredCardResolvesItsAskerOnceAndIsRecorded) {
    running(chat, turn);
    const auto asked = card();
    auto task = asking(asked);
    EXPECT_EQ(service->calls(Operation::publish).at(0).chat, chat.chat());
    EXPECT_EQ(service->calls(Operation::publish).at(0).turn, turn);
    // A second ask of the same card is declined at once; the first keeps waiting.
    EXPECT_EQ(cards->ask(asked, nullptr), Answer::declined);
    *clock = 103.5;
    // The clock moved from 100 to 103.5 while the card waited, which gives the 3.5 seconds in the
    // record below.
    cards->answer(asked.identifier(), true);
    EXPECT_EQ(task.value(), Answer::confirmed);
    // A late answer, here the opposite one, must change nothing: no third publish and no second
    // record.
    cards->answer(asked.identifier(), false);

    EXPECT_EQ(published(2), (std::vector{asked.with(ConfirmationCard::State::pending()),
                                         asked.with(ConfirmationCard::State::confirmed())}));
    const AgentTelemetryRecord expected = AgentTelemetryRecord::CardAnswered{
        turn, Platform::Foundation::Date(103.5), ConfirmationCard::Kind::cleanup, CardAnswer::confirmed, 3.5};
    EXPECT_EQ(reporter->records(), std::vector{expected});
}

// Each case ends the wait without an answer from the user. The card must be published as disabled,
// while the answer to the asker and the recorded answer may differ.
TEST_F(ConfirmationCardServiceTest, SetAsideAndReplacedCardsAreDisabled) {
    // answer is what ask returns; recorded is what telemetry gets. They differ for a stopped turn:
    // declined to the asker, but stopped in the record.
    struct Case {
        std::string name;
        std::function<void(ConfirmationCardService&, const ChatScript&, const TurnID&)> act;
        Answer answer;
        CardAnswer recorded;
    };
    const std::vector<Case> cases{
        {"turn completed",
         [](auto& service, const auto& chat, const auto& turn) {
             service.track(chat.event(turn, Kind::turnCompleted()));
         },
         Answer::declined, CardAnswer::declined},
        {"stopped turn completed",
         [](auto& service, const auto& chat, const auto& turn) {
             // The mark alone does not release the asker. It has to be set before the turn
             // completes, as the completion reads it to choose the recorded answer.
             service.markStopped(chat.chat(), turn);
             service.track(chat.event(turn, Kind::turnCompleted()));
         },
         Answer::declined, CardAnswer::stopped},
        {"replaced",
         [](auto& service, const auto& chat, const auto&) { EXPECT_TRUE(service.replaceWaiting(chat.chat())); },
         Answer::replaced, CardAnswer::replaced},
        {"chat closed", [](auto& service, const auto& chat, const auto&) { service.chatClosed(chat.chat()); },
         Answer::declined, CardAnswer::declined},
    };
    for (const auto& [name, act, answer, recorded] : cases) {
        SCOPED_TRACE(name);
        const ChatScript chatOf;
        const TurnID turnOf(UUID::random());
        running(chatOf, turnOf);
        const auto asked = card();
        // The service is shared by all cases, so publishes are counted from here: one for the
        // pending card and one for the disabled card, hence before + 2.
        const auto before = service->calls(Operation::publish).size();
        auto task = asking(asked);
        act(*cards, chatOf, turnOf);
        EXPECT_EQ(task.value(), answer);
        EXPECT_EQ(published(before + 2).back(), asked.with(ConfirmationCard::State::disabled()));
        const auto records = reporter->records();
        const auto& record = std::get<AgentTelemetryRecord::CardAnswered>(records.back().value());
        EXPECT_EQ(record.answer, recorded);
        // Nothing waits in the chat any more, so there is nothing left to replace.
        EXPECT_FALSE(cards->replaceWaiting(chatOf.chat()));
        // Ends this case's turn where it still runs, as after "replaced". Otherwise the next case
        // would have two running turns and its card would not be shown. In the last case the chat
        // is closed twice, which must do no harm.
        cards->chatClosed(chatOf.chat());
    }
}

TEST_F(ConfirmationCardServiceTest, ACancelledAskerIsDeclined) {
    running(chat, turn);
    EXPECT_EQ(Platform::Concurrency::Task<Answer>([&] {
                  // The task is already cancelled when ask begins, so it must return declined
                  // rather than wait for an answer.
                  Platform::Concurrency::TaskContext::current().cancel();
                  return cards->ask(card(), nullptr);
              }).value(),
              Answer::declined);
    const auto asked = card();
    auto task = asking(asked);
    // asking returned only after the card was published, so this cancel meets an asker that is
    // really waiting.
    task.cancel();
    EXPECT_EQ(task.result().value(), Answer::declined);
    EXPECT_EQ(published(2).back(), asked.with(ConfirmationCard::State::disabled()));
}

// A tick calls the asker's handler, which may return a newly evaluated card or nothing. Either way
// the card is published again, so what is shown matches the asker's view of the ticks.
TEST_F(ConfirmationCardServiceTest, TicksRepublishTheCard) {
    running(chat, turn);
    const auto asked = card();
    // Same ID but deliberately in the confirmed state: the service must set it back to pending,
    // because a tick does not answer the card.
    const auto evaluated = ChatScript::card(asked.identifier(), ConfirmationCard::State::confirmed());
    auto task = asking(asked, [&](const std::string& node, bool isOn) -> std::optional<ConfirmationCard> {
        // No new card from the handler means the tick changed nothing, so the latest card is
        // published once more as redrawn.
        if (node == "keep") {
            return std::nullopt;
        }
        EXPECT_TRUE(isOn);
        return evaluated;
    });
    cards->toggle(asked.identifier(), "row", true);
    cards->toggle(asked.identifier(), "keep", false);
    // Three publishes: the first showing, the "row" tick and the "keep" tick.
    auto cardsShown = published(3);
    EXPECT_EQ(cardsShown[1], evaluated.with(ConfirmationCard::State::pending()));
    // Built on the evaluated card and not on the one first asked, so the service has to remember
    // the last card it published.
    EXPECT_EQ(cardsShown[2], evaluated.with(ConfirmationCard::State::pending()).redrawn());
    cards->answer(asked.identifier(), false);
    EXPECT_EQ(task.value(), Answer::declined);
    // Ticks after the answer are ignored.
    cards->toggle(asked.identifier(), "row", true);
    // The fourth publish comes from the answer; a fifth would mean the late tick had got through.
    EXPECT_EQ(published(4).size(), 4U);
}

// The service keeps the first text as its queued request, yet passes both on to the chat service,
// which is why two queue calls are recorded.
TEST_F(ConfirmationCardServiceTest, TheFirstQueuedRequestStays) {
    running(chat, turn);
    cards->queue("first", chat.chat(), turn);
    cards->queue("second", chat.chat(), turn);
    EXPECT_EQ(cards->queuedRequest(), "first");
    EXPECT_EQ(service->calls(Operation::queue).size(), 2U);
}

class CleaningTest : public ConfirmationCardServiceTest {
protected:
    /// A confirmed cleanup card, now cleaning.
    ConfirmationCard confirmedCard() {
        // Uses the fixture's chat and turn. A test calling this again must first close the old
        // chat, or two turns would run and the card would not be shown.
        running(chat, turn);
        const auto asked = card();
        auto task = asking(asked);
        cards->answer(asked.identifier(), true);
        EXPECT_EQ(task.value(), Answer::confirmed);
        const auto confirmed = asked.with(ConfirmationCard::State::confirmed());
        // The asker may be released before the confirmed card is published. Waiting for it here
        // lets callers rely on exactly two publishes, pending and confirmed, before their own.
        service->waitUntil([&](const auto& calls) {
            return std::ranges::any_of(calls, [&](const auto& call) {
                return call.card && std::get_if<ConfirmationCard>(&call.card->value()) &&
                       std::get<ConfirmationCard>(call.card->value()) == confirmed;
            });
        });
        return confirmed;
    }
};

// Progress is published when it is at least 0.05 past the last published value. From 0, 0.01 is
// too little and 0.05 is shown; 0.07 is only 0.02 further, 0.11 is 0.06 further and shown, 0.13 is
// not. 0.97 is shown and 0.99 is not, but 1.0 is shown although it is just 0.03 further, so the
// end is never missed.
TEST_F(CleaningTest, ProgressPublishesInSteps) {
    const auto cleaning = confirmedCard();
    for (const double fraction : {0.01, 0.05, 0.07, 0.11, 0.13, 0.97, 0.99, 1.0}) {
        cards->progress(cleaning.identifier(), fraction);
    }
    // Two publishes from confirming plus four progress steps.
    const auto shown = published(6);
    std::vector<std::optional<double>> fractions;
    // Skips the pending and confirmed cards, which come before the progress.
    for (std::size_t i = 2; i < shown.size(); ++i) {
        fractions.push_back(shown[i].progress());
    }
    EXPECT_EQ(fractions, (std::vector<std::optional<double>>{0.05, 0.11, 0.97, 1.0}));

    // 0.15 - 0.10 is below 0.05 in binary, and still a step.
    const auto other = [&] {
        // A fresh chat and card start again with no progress; closing the old chat first keeps one
        // turn running.
        cards->chatClosed(chat.chat());
        chat = ChatScript();
        return confirmedCard();
    }();
    const auto before = service->calls(Operation::publish).size();
    cards->progress(other.identifier(), 0.10);
    cards->progress(other.identifier(), 0.15);
    // Going back from 0.15 to 0.12 is no step forward and is not published.
    cards->progress(other.identifier(), 0.12);
    EXPECT_EQ(published(before + 2).back(), other.withProgress(0.10).withProgress(0.15));
    cards->stoppable(other.identifier(), [] {});
    EXPECT_TRUE(cards->stopCleaning(chat.chat()));
    // Stopping calls the registered handler but publishes nothing by itself.
    EXPECT_EQ(service->calls(Operation::publish).size(), before + 2);
}

// The first outcome settles the cleaning: it sets the card's final state, its texts and one
// CleanFinished record.
TEST_F(CleaningTest, FinishRecordsAndShowsTheOutcomeOnce) {
    const auto cleaning = confirmedCard();
    *clock = 160;
    cards->finish(cleaning.identifier(),
                  Outcome::PartlyCleaned{"1 GB", 1'000'000'000, {"a", "b", "c"}, "locked", "Partly done"}, {});
    // A second outcome for the same card is ignored, so the card stays partly cleaned and no third
    // record appears.
    cards->finish(cleaning.identifier(), Outcome::Failed{}, {});
    const auto shown = published(3);
    EXPECT_EQ(shown.back(), cleaning.with(ConfirmationCard::State::partlyCleaned("1 GB", {"a", "b", "c"}), "locked",
                                          std::nullopt, "Partly done"));
    const auto records = reporter->records();
    ASSERT_EQ(records.size(), 2U);
    // The card was confirmed at 100 and finished at 160, giving 60 seconds; the three names in the
    // outcome become a count of 3. The other record is the one for the answer.
    EXPECT_EQ(records.back(), AgentTelemetryRecord(AgentTelemetryRecord::CleanFinished{
                                  turn, Platform::Foundation::Date(160), CleanResult::partlyCleaned, CleanModule::other,
                                  60, 1'000'000'000, 3, false}));

    struct Case {
        std::string name;
        Outcome outcome;
        std::int64_t freedBytes;
        std::int64_t failedRows;
    };
    // The one row of NotCleaned counts as failed. Stopped with -5 bytes is recorded as 0, and its
    // row "y" is not counted as a failed one.
    for (const auto& [name, outcome, freedBytes, failedRows] : std::vector<Case>{
             {"not cleaned", Outcome::NotCleaned{{"x"}, std::nullopt}, 0, 1},
             {"negative freed bytes", Outcome::Stopped{"0 B", -5, std::nullopt, {"y"}}, 0, 0},
         }) {
        SCOPED_TRACE(name);
        // Each case cleans in a new chat, as the turn in the old one was never completed and still
        // runs.
        cards->chatClosed(chat.chat());
        chat = ChatScript();
        const auto next = confirmedCard();
        cards->finish(next.identifier(), outcome, {});
        const auto recorded = reporter->records();
        const auto& record = std::get<AgentTelemetryRecord::CleanFinished>(recorded.back().value());
        EXPECT_EQ(record.freedBytes, freedBytes);
        EXPECT_EQ(record.failedRows, failedRows);
    }
}

// When the turn ends before the cleaning reports back, the card becomes unreported and an outcome
// arriving later is dropped.
TEST_F(CleaningTest, AnEndedTurnLeavesItsCleaningUnreported) {
    const auto cleaning = confirmedCard();
    // A cleaning can be stopped only after it has registered a stop handler.
    EXPECT_FALSE(cards->stopCleaning(chat.chat()));
    std::atomic<int> stops = 0;
    cards->stoppable(cleaning.identifier(), [&] { ++stops; });
    EXPECT_TRUE(cards->stopCleaning(chat.chat()));
    // Stopping does not end the cleaning or use up the handler, so a second request succeeds and
    // calls it again.
    EXPECT_TRUE(cards->stopCleaning(chat.chat()));
    EXPECT_EQ(stops, 2);

    cards->track(chat.event(turn, Kind::turnCompleted()));
    cards->finish(cleaning.identifier(), Outcome::Cleaned{"1 GB", 1}, {});
    // Pending, confirmed and unreported. The late Cleaned outcome must not replace the last one.
    const auto shown = published(3);
    EXPECT_EQ(shown.back(), cleaning.with(ConfirmationCard::State::unreported()));
    // Only the answer was recorded; the late outcome adds no CleanFinished record.
    EXPECT_EQ(reporter->records().size(), 1U);
}

// Eight cards wait in one turn while four threads tick, mark and answer all of them at once.
// Whichever answer comes first wins, and the others must neither resume the asker again nor add a
// record.
TEST_F(ConfirmationCardServiceTest, EveryAskerIsResumedExactlyOnce) {
    running(chat, turn);
    constexpr int count = 8;
    std::vector<ConfirmationCard> asked;
    std::vector<Platform::Concurrency::Task<Answer>> tasks;
    for (int i = 0; i < count; ++i) {
        asked.push_back(card(ConfirmationCard::Kind::options));
        // The handler returns nothing, so ticks only redraw cards while they race with the
        // answers.
        tasks.push_back(asking(asked.back(), [](const std::string&, bool) { return std::nullopt; }));
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop changes it while threads run. Even threads confirm and odd
        // ones decline, so each card gets conflicting answers.
        threads.emplace_back([&, t] {
            for (const auto& each : asked) {
                cards->toggle(each.identifier(), "row", true);
                cards->markStopped(chat.chat(), turn);
                cards->answer(each.identifier(), t % 2 == 0);
            }
        });
    }
    // All threads have to finish before the results are read, since they use asked and the service
    // by reference.
    for (auto& thread : threads) {
        thread.join();
    }
    for (auto& task : tasks) {
        const Answer answer = task.value();
        // Either answer is right, as it depends on which thread came first; notShown or replaced
        // would be wrong.
        EXPECT_TRUE(answer == Answer::confirmed || answer == Answer::declined);
    }
    // One record per card: a card resolved twice would push the count above eight.
    EXPECT_EQ(reporter->records().size(), static_cast<std::size_t>(count));
}

} // namespace
} // namespace RuvoApplication
