#include <RuvoDomain/Contracts/ChatUsecaseError.hpp>
#include <RuvoDomain/Contracts/ChatUsecaseFactoryType.hpp>
#include <RuvoDomain/Testing/InMemoryAppStorage.hpp>
#include <RuvoDomain/Testing/ScriptedChatUsecase.hpp>

#include "ChatTestSupport.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace RuvoDomain;
using namespace RuvoDomain::Testing;
using Platform::Foundation::Date;

namespace {

using ChatID = Phantom<Chat, UUID>;
using TurnID = Phantom<TurnEvent, UUID>;

/// A clock for stamps that moves one second per reading.
struct SteppingDates {
    // Shared, so the returned function keeps the count alive after this object is gone, and copies
    // of the function advance the same count. The first reading is `Date(1)`.
    std::shared_ptr<double> seconds = std::make_shared<double>(0);
    std::function<Date()> source() const {
        return [seconds = seconds] { return Date(*seconds += 1); };
    }
};

// Role and content are fixed; the tests vary the chat, the creation time and the identity.
SessionMessage sessionMessage(const ChatID& chat, double createdAt, UUID id = UUID::random()) {
    return SessionMessage{Phantom<AnyChatMessage, UUID>(id), chat, Date(createdAt), SessionMessageRole::user, "[]"};
}

class InMemoryStorage : public ::testing::Test {
protected:
    InMemoryAppStorage storage{SteppingDates().source()};
    const ChatID a{UUID::random()};
    const ChatID b{UUID::random()};
};

TEST_F(InMemoryStorage, ChatsNewestFirstInTheirInitialState) {
    EXPECT_EQ(storage.createChat(a), Chat(a));
    EXPECT_EQ(storage.createChat(b), Chat(b));
    // `b` was created last, so it comes first.
    EXPECT_EQ(storage.loadAllChats(), (std::vector<Chat>{Chat(b), Chat(a)}));
    EXPECT_THROW((void)storage.createChat(a), InMemoryAppStorage::Error);

    // Deleting an unknown chat does nothing, whereas creating a known one throws.
    EXPECT_NO_THROW(storage.deleteChat(ChatID(UUID::random())));
    storage.deleteChat(b);
    EXPECT_EQ(storage.loadAllChats(), (std::vector<Chat>{Chat(a)}));
    // Deletion frees the ID, so the same chat can be created again.
    EXPECT_EQ(storage.createChat(b), Chat(b));
}

TEST_F(InMemoryStorage, ActiveChat) {
    EXPECT_FALSE(storage.loadActiveChatID());
    // Neither chat has been created, and the storage accepts them all the same. The second call
    // replaces the first, and `std::nullopt` clears the choice.
    storage.setActiveChat(a);
    storage.setActiveChat(b);
    EXPECT_EQ(storage.loadActiveChatID(), b);
    storage.setActiveChat(std::nullopt);
    EXPECT_FALSE(storage.loadActiveChatID());
}

TEST_F(InMemoryStorage, MessagesOldestFirstAndVotesPerTurn) {
    const ChatScript script(a);
    const TurnID turn(UUID::random());
    const TurnID otherTurn(UUID::random());
    EXPECT_TRUE(storage.loadMessages(a).empty());
    const auto first = *script.user(turn, "one").kind().message();
    const auto second = *script.assistant(turn, "two").kind().message();
    storage.store(first, a);
    storage.store(second, a);
    EXPECT_EQ(storage.loadMessages(a), (std::vector<AnyChatMessage>{first, second}));
    EXPECT_TRUE(storage.loadMessages(b).empty());

    // A later vote on the same turn replaces the earlier one, so `turn` ends with down while
    // `otherTurn` keeps its own.
    storage.storeVote(ReplyVote::up, turn, a);
    storage.storeVote(ReplyVote::down, turn, a);
    storage.storeVote(ReplyVote::up, otherTurn, a);
    EXPECT_EQ(storage.loadVotes(a),
              (ReplyFeedbackStorageType::Votes{{turn, ReplyVote::down}, {otherTurn, ReplyVote::up}}));
    // No vote removes the entry instead of storing an empty one.
    storage.storeVote(std::nullopt, turn, a);
    EXPECT_EQ(storage.loadVotes(a), (ReplyFeedbackStorageType::Votes{{otherTurn, ReplyVote::up}}));
    EXPECT_TRUE(storage.loadVotes(b).empty());

    (void)storage.createChat(a);
    // Deleting the chat takes its messages and votes along.
    storage.deleteChat(a);
    EXPECT_TRUE(storage.loadMessages(a).empty());
    EXPECT_TRUE(storage.loadVotes(a).empty());
}

TEST_F(InMemoryStorage, SessionsAppendSkipStoredMessagesAndListNewestUpdateFirst) {
    EXPECT_FALSE(storage.loadSession(a));
    // `m1` is created at 10 and `m2` at 5, so the stored order must come from the creation times
    // and not from the order of appending.
    const auto m1 = sessionMessage(a, 10);
    const auto m2 = sessionMessage(a, 5);
    storage.appendSessionMessages({m1}, a, Date(100));
    // `m1` is already stored and gets skipped, so two messages remain, but the update time still
    // moves to 200.
    storage.appendSessionMessages({m1, m2}, a, Date(200));
    const auto session = storage.loadSession(a);
    ASSERT_TRUE(session);
    // The first append created the session by itself, with empty metadata apart from the update
    // time.
    EXPECT_EQ(session->metadata, (SessionMetadata{std::nullopt, "", "", std::nullopt, Date(200)}));
    EXPECT_EQ(session->messages, (std::vector<SessionMessage>{m2, m1}));

    storage.appendSessionMessages({sessionMessage(b, 1)}, b, Date(150));
    EXPECT_EQ(storage.allChats(), (std::vector<SessionListing>{{a, Date(200), 2}, {b, Date(150), 1}}));

    const SessionMetadata saved{"prompt", "usage", "model", "/tmp", Date(300)};
    const auto kept = sessionMessage(b, 2);
    storage.saveSession(HarnessSession{b, saved, {kept}});
    EXPECT_EQ(storage.loadSession(b)->metadata, saved);
    // Saving stores the session whole: its messages replace the stored ones.
    EXPECT_EQ(storage.loadSession(b)->messages, (std::vector<SessionMessage>{kept}));
    // An append without messages leaves the saved model in place.
    storage.appendSessionMessages({}, b, Date(400));
    EXPECT_EQ(storage.loadSession(b)->metadata.model, "model");
    EXPECT_EQ(storage.allChats().front().chatID, b);

    storage.deleteChat(a);
    EXPECT_FALSE(storage.loadSession(a));
    // `m1` was stored before the deletion. It is accepted again, so the check for stored messages
    // forgets a deleted session.
    storage.appendSessionMessages({m1}, a, Date(500));
    EXPECT_EQ(storage.loadSession(a)->messages.size(), 1u);
}

// Has no lock, so reports must arrive on the thread that reads `events`.
class RecordingReporter : public ChatContentReporting {
public:
    void report(const ChatContentEvent& event) override { events.push_back(event); }
    std::vector<ChatContentEvent> events;
};

/// The events of `stream` until it ends; the stream must end (a later `events()` call ends it).
std::vector<TurnEvent> drained(const Platform::Concurrency::AsyncStream<TurnEvent>& stream) {
    std::vector<TurnEvent> events;
    for (auto& event : stream) {
        events.push_back(event);
    }
    return events;
}

// Reduces events to the position of their case in the variant, which lets a test compare a whole
// sequence without the payloads.
std::vector<std::size_t> kindIndices(const std::vector<TurnEvent>& events) {
    std::vector<std::size_t> indices;
    for (const auto& event : events) {
        indices.push_back(event.kind().value().index());
    }
    return indices;
}

// Positions of the cases in the variant behind `TurnEvent::Kind`. Adding or moving a case there
// shifts them, and these numbers must follow.
constexpr std::size_t turnStarted = 0, message = 1, streamed = 4, completed = 7, failed = 8;

ChatInputQuery userQuery(std::string text) {
    // The report test reads "junk" back as the workflow and `tip` as the source.
    return UserQuery{std::move(text), {}, "junk", ChatRequestSource::tip};
}

class ScriptedUsecase : public ::testing::Test {
protected:
    const ChatID chat{UUID::random()};
    const ChatScript script{chat};
    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    // Declared last because its initializer reads `chat` and `reporter`, and members are built in
    // order of declaration.
    ScriptedChatUsecase usecase{chat, {.reporter = reporter, .model = "m1", .now = SteppingDates().source()}};
};

TEST_F(ScriptedUsecase, SendEmitsTheUserMessageBeforeItReturns) {
    const auto stream = usecase.events();
    auto iterator = stream.makeIterator();
    usecase.send(userQuery("Clean up"));
    // Nothing else feeds this stream, so the event must already be there when `send` returns;
    // otherwise this call would wait.
    const auto first = iterator.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->identifier(), usecase.currentTurnID());
    EXPECT_EQ(first->chatID(), chat);
    const auto* user = std::get_if<ChatMessage<UserQuery>>(&first->kind().message()->value());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->content().text, "Clean up");
    EXPECT_EQ(user->turnID(), usecase.currentTurnID());
}

TEST_F(ScriptedUsecase, OneTurnAtATime) {
    usecase.send(userQuery("first"));
    // Caught by hand instead of with `EXPECT_THROW`, so that the error's kind can be checked too.
    try {
        usecase.send(userQuery("second"));
        ADD_FAILURE() << "a second input was accepted";
    } catch (const ChatUsecaseError& error) {
        EXPECT_EQ(error.kind(), ChatUsecaseError::Case::turnAlreadyInProgress);
    }
    // The refused input leaves no trace among the sent queries.
    EXPECT_EQ(usecase.sentQueries().size(), 1u);
    // Completing the turn makes room for the next input, and so does `cancel` below.
    usecase.emit(TurnEvent::Kind::turnCompleted());
    EXPECT_NO_THROW(usecase.send(userQuery("second")));
    usecase.cancel();
    EXPECT_FALSE(usecase.isTurnRunning());
    EXPECT_EQ(usecase.cancelCount(), 1u);
    EXPECT_NO_THROW(usecase.send(userQuery("third")));
}

TEST_F(ScriptedUsecase, HeldEventsReachTheFirstStreamButStreamedText) {
    // No stream is open yet, so this event is held and later comes first.
    usecase.start();
    usecase.scriptNextTurn(
        {TurnEvent::Kind::assistantTextStreamed("Hel"),
         TurnEvent::Kind::message(AnyChatMessage(script.envelope(TurnID(UUID::random()), AssistantReply{"Hello", {}}))),
         TurnEvent::Kind::turnCompleted()});
    // The whole scripted turn runs inside this call. "Hel" is streamed text with no stream to take
    // it and is dropped; the user message, the reply and the completion are held.
    usecase.send(userQuery("hi"));
    const auto first = usecase.events();
    // Delivered because a stream is open now, although the turn has already ended.
    usecase.emit(TurnEvent::Kind::assistantTextStreamed("live"));
    // Finishes `first`, so draining it ends after the four held events and "live".
    const auto second = usecase.events();
    EXPECT_EQ(kindIndices(drained(first)),
              (std::vector<std::size_t>{turnStarted, message, message, completed, streamed}));

    usecase.send(userQuery("again"));
    // Adds a system message and `turnCompleted` after the user message, which makes the 1, 1, 7
    // read from `second`.
    usecase.cancel();
    const auto third = usecase.events();
    EXPECT_EQ(kindIndices(drained(second)), (std::vector<std::size_t>{message, message, completed}));
    // No turn is running after the cancel, yet the event is delivered. `third` holds nothing else,
    // because the cancelled turn went to `second`.
    usecase.emit(TurnEvent::Kind::turnFailed(TurnFailureReason::generic("x")));
    (void)usecase.events();
    EXPECT_EQ(kindIndices(drained(third)), (std::vector<std::size_t>{failed}));
}

TEST_F(ScriptedUsecase, ReportsStartedTurnsAndAnswersWithText) {
    // This ID goes into the scripted envelopes, but the report is expected to carry the use case's
    // own turn ID.
    const TurnID any(UUID::random());
    // Three replies make one answer: the empty one adds nothing, and the other two are joined by a
    // blank line.
    usecase.scriptNextTurn({TurnEvent::Kind::message(AnyChatMessage(script.envelope(any, AssistantReply{"One", {}}))),
                            TurnEvent::Kind::message(AnyChatMessage(script.envelope(any, AssistantReply{"", {}}))),
                            TurnEvent::Kind::message(AnyChatMessage(script.envelope(any, AssistantReply{"Two", {}}))),
                            TurnEvent::Kind::turnCompleted()});
    usecase.send(userQuery("Clean up"));
    // The script has already completed the turn, and its ID stays readable until the next `send`,
    // so it must be taken here.
    const auto firstTurn = usecase.currentTurnID();
    usecase.send(userQuery("Nothing to say"));
    const auto secondTurn = usecase.currentTurnID();
    // This turn fails without any reply text, so no answer is reported: two starts and one answer
    // make three events.
    usecase.emit(TurnEvent::Kind::turnFailed(TurnFailureReason::generic("x")));

    ASSERT_EQ(reporter->events.size(), 3u);
    const auto& started = std::get<ChatContentEvent::TurnStarted>(reporter->events[0].value());
    EXPECT_EQ(started.chat, chat);
    EXPECT_EQ(started.turn, firstTurn);
    EXPECT_EQ(started.request, "Clean up");
    EXPECT_EQ(started.workflow, "junk");
    EXPECT_EQ(started.source, ChatRequestSource::tip);
    EXPECT_EQ(started.model, "m1");
    EXPECT_FALSE(started.hasEarlierMessages);
    const auto& answer = std::get<ChatContentEvent::AnswerSent>(reporter->events[1].value());
    EXPECT_EQ(answer.turn, firstTurn);
    EXPECT_EQ(answer.reply, "One\n\nTwo");
    EXPECT_EQ(answer.model, "m1");
    const auto& next = std::get<ChatContentEvent::TurnStarted>(reporter->events[2].value());
    EXPECT_EQ(next.turn, secondTurn);
    EXPECT_TRUE(next.hasEarlierMessages);
}

TEST(ChatUsecaseType, TelemetrySessionDefaultsToAbsent) {
    // Does not override `telemetrySessionID()`, so the call reaches the answer of the base type.
    struct Minimal : ChatUsecaseType {
        void cancel() override {}
        Platform::Concurrency::AsyncStream<TurnEvent> events() override {
            return std::move(Platform::Concurrency::AsyncStream<TurnEvent>::makeStream().stream);
        }
        void send(const ChatInputQuery&) override {}
        void start() override {}
    };
    EXPECT_FALSE(Minimal().telemetrySessionID());
    const ChatID chat(UUID::random());
    EXPECT_FALSE(ScriptedChatUsecase(chat).telemetrySessionID());
    const TelemetrySessionID session(UUID::random());
    EXPECT_EQ(ScriptedChatUsecase(chat, {.telemetrySessionID = session}).telemetrySessionID(), session);
}

TEST(ChatUsecaseFactoryType, MakesOneUsecasePerChat) {
    struct Factory : ChatUsecaseFactoryType {
        std::shared_ptr<ChatUsecaseType> makeUsecase(const ChatID& chat) override {
            return std::make_shared<ScriptedChatUsecase>(chat);
        }
    };
    Factory factory;
    const std::shared_ptr<ChatUsecaseFactoryType> typed = std::make_shared<Factory>();
    // Both use cases live until the comparison is done, so different pointers do mean two objects.
    EXPECT_NE(typed->makeUsecase(ChatID(UUID::random())), factory.makeUsecase(ChatID(UUID::random())));
}

} // namespace
