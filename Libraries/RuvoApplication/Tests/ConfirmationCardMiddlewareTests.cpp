/*
 * Runs the assistant store together with a real ConfirmationCardService and a recording chat
 * service, and checks what typed text, cancelling and stopping do while a turn runs, a card waits
 * or a cleaning is under way. Tests dispatch actions to the store, then look at the calls that
 * reached the recording service and at the answer the asking task received. The store and the card
 * service each keep their own picture of the chat, so events normally have to be given to both.
 * Where a test expects no call, it uses barrier() before counting, because waiting for a call only
 * works when one comes.
 */
#include "StoreTestSupport.hpp"

#include <RuvoApplication/Cards/ConfirmationCardAction.hpp>
#include <RuvoApplication/Cards/ConfirmationCardService.hpp>

#include <gtest/gtest.h>

namespace RuvoApplication {
namespace {

using namespace RuvoDomain;
using RuvoDomain::Testing::ChatScript;
using Testing::Kind;
using Testing::Operation;
using ServiceAnswer = ConfirmationCardService::Answer;

// Keeps reported records for later checks. The lock is needed because reports can come from a
// different thread than the one reading them.
class CardRecorder final : public AgentTelemetryReporting {
public:
    void report(AgentTelemetryRecord record) noexcept override {
        const std::lock_guard lock(mutex_);
        records_.push_back(std::move(record));
    }
    [[nodiscard]] std::vector<AgentTelemetryRecord> records() const {
        const std::lock_guard lock(mutex_);
        // The copy is made while the lock is held, so the caller can go through it while further
        // records arrive.
        return records_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<AgentTelemetryRecord> records_; // guarded by mutex_
};

/// The store with the card middleware; the card service follows the chat through `track`, as its subscription
/// would.
class CardMiddlewareTest : public Testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The store is built with this fixture's card service, and the reader is then bound to
        // that store, so the order of these two lines matters.
        store = AssistantStoreFactory::make({service, {}, cards});
        reader.emplace(*store);
        // Tests start only once the initial chat is active and its startChat call is recorded;
        // otherwise their events could race with the start-up.
        reader->waitFor([&](const AssistantState& state) { return state.activeChatID() == initial; });
        service->waitForCalls(Operation::startChat, 1);
    }
    /// Applies the event to the store and to the card service.
    void both(const TurnEvent& event) {
        // The store's chat changes first, then the card service hears of the same event. Giving an
        // event to only one of them would leave the two with different ideas of which turn runs.
        deliver(event);
        cards->track(event);
    }
    void submit(const std::string& text) {
        store->dispatch(UserInputAction::SubmitQuery(initial, {text, {}, std::nullopt, ChatRequestSource::typed}));
    }
    // Texts in the order they were sent. Each recorded send must carry a user query, since the
    // result is dereferenced unchecked.
    std::vector<std::string> sentTexts() const {
        std::vector<std::string> texts;
        for (const auto& call : calls(Operation::send)) {
            texts.push_back(call.query->userQuery()->text);
        }
        return texts;
    }

    // Declared before the card service because members are initialized in order and the service
    // takes the recorder.
    std::shared_ptr<CardRecorder> recorder = std::make_shared<CardRecorder>();
    std::shared_ptr<ConfirmationCardService> cards =
        ConfirmationCardService::make(service, recorder, Platform::Foundation::Date::now);
    ChatScript chat{initial};
};

// Texts typed during a turn are held in order, and each completed turn releases one. "one" goes
// out when the second turn completes and "two" when the third does.
TEST_F(CardMiddlewareTest, TextSentDuringATurnIsSentOnePerCompletedTurn) {
    const TurnID first(UUID::random());
    both(chat.user(first, "clean up"));
    submit("one");
    submit("two");
    barrier();
    // A failed turn releases nothing.
    both(chat.event(first, Kind::turnFailed(TurnFailureReason::known(TurnFailureReason::Kind::network))));
    // Both texts must still be held after the failure, so the count is taken only after the
    // barrier.
    barrier();
    EXPECT_TRUE(calls(Operation::send).empty());

    const TurnID second(UUID::random());
    both(chat.user(second, "again"));
    both(chat.event(second, Kind::turnCompleted()));
    service->waitForCalls(Operation::send, 1);
    // Plays the turn that the sent "one" leads to; its completion is what frees "two".
    const TurnID third(UUID::random());
    both(chat.user(third, "one"));
    both(chat.event(third, Kind::turnCompleted()));
    service->waitForCalls(Operation::send, 2);
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{"one", "two"}));

    // Text to an idle chat is sent at once and not held.
    submit("three");
    service->waitForCalls(Operation::send, 3);
    const TurnID fourth(UUID::random());
    both(chat.user(fourth, "three"));
    both(chat.event(fourth, Kind::turnCompleted()));
    barrier();
    // Still three: completing the fourth turn must not send "three" a second time.
    EXPECT_EQ(calls(Operation::send).size(), 3U);
}

TEST_F(CardMiddlewareTest, TextWhileACardWaitsReplacesItAndCancelsTheTurn) {
    const TurnID turn(UUID::random());
    both(chat.user(turn, "clean up"));
    const auto card = ChatScript::card(CardID(UUID::random()), ConfirmationCard::State::pending());
    // ask blocks until the card is answered, so it runs in a task of its own while the test goes
    // on.
    Platform::Concurrency::Task<ServiceAnswer> asking([&] { return cards->ask(card, nullptr); });
    // Once the card is published it is waiting; submitting earlier could find no card to replace.
    service->waitForCalls(Operation::publish, 1);
    both(chat.cardMessage(turn, card.identifier(), ConfirmationCard::State::pending()));

    // The asker is released with replaced and the turn is cancelled, but the text itself is sent
    // only after that turn completes.
    submit("do something else");
    EXPECT_EQ(asking.value(), ServiceAnswer::replaced);
    service->waitForCalls(Operation::cancelTurn, 1);
    EXPECT_EQ(calls(Operation::cancelTurn).at(0).chat, initial);
    both(chat.event(turn, Kind::turnCompleted()));
    service->waitForCalls(Operation::send, 1);
    EXPECT_EQ(sentTexts(), std::vector<std::string>{"do something else"});
}

TEST_F(CardMiddlewareTest, ACancelledTurnMarksItsWaitingCardStopped) {
    const TurnID turn(UUID::random());
    both(chat.user(turn, "clean up"));
    const auto card = ChatScript::card(CardID(UUID::random()), ConfirmationCard::State::pending());
    Platform::Concurrency::Task<ServiceAnswer> asking([&] { return cards->ask(card, nullptr); });
    service->waitForCalls(Operation::publish, 1);
    store->dispatch(UserInputAction::CancelTurn(initial));
    // The cancel has to be handled before the turn completes below. In the other order the card
    // would be put aside by a plain completion and recorded as declined.
    service->waitForCalls(Operation::cancelTurn, 1);
    barrier();
    cards->track(chat.event(turn, Kind::turnCompleted()));
    // The asker sees the same declined as for a plain no; only the telemetry record tells that the
    // turn was stopped.
    EXPECT_EQ(asking.value(), ServiceAnswer::declined);
    const auto records = recorder->records();
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(std::get<AgentTelemetryRecord::CardAnswered>(records[0].value()).answer, CardAnswer::stopped);
}

TEST_F(CardMiddlewareTest, StopCleaningWithoutAStoppableCleaningCancelsTheTurn) {
    both(chat.user(TurnID(UUID::random()), "clean up"));
    // No card was confirmed in this turn, so there is no cleaning to stop and the action falls
    // back to cancelling the turn.
    store->dispatch(ConfirmationCardAction::StopCleaning(initial));
    service->waitForCalls(Operation::cancelTurn, 1);
    EXPECT_EQ(calls(Operation::cancelTurn).at(0).chat, initial);
}

TEST_F(CardMiddlewareTest, TheFirstTextDuringACleaningIsQueued) {
    const TurnID turn(UUID::random());
    both(chat.user(turn, "clean up"));
    const auto card = ChatScript::card(CardID(UUID::random()), ConfirmationCard::State::pending());
    Platform::Concurrency::Task<ServiceAnswer> asking([&] { return cards->ask(card, nullptr); });
    service->waitForCalls(Operation::publish, 1);
    both(chat.cardMessage(turn, card.identifier(), ConfirmationCard::State::pending()));
    // The answer travels as an action through the store to the card service, which releases the
    // asking task.
    store->dispatch(ConfirmationCardAction::Answer(card.identifier(), true));
    EXPECT_EQ(asking.value(), ServiceAnswer::confirmed);
    // The store needs the confirmed card in its chat too, since only then does the chat accept a
    // queued request.
    both(chat.cardMessage(turn, card.identifier(), ConfirmationCard::State::confirmed()));

    // The first text takes the single queue place; the second finds it taken and is neither queued
    // nor sent while the turn runs.
    submit("then the bin");
    submit("and the cache");
    service->waitForCalls(Operation::queue, 1);
    barrier();
    EXPECT_EQ(calls(Operation::queue).size(), 1U);
    EXPECT_EQ(calls(Operation::queue).at(0).text, "then the bin");
    EXPECT_EQ(calls(Operation::queue).at(0).turn, turn);
    EXPECT_TRUE(calls(Operation::send).empty());
}

} // namespace
} // namespace RuvoApplication
