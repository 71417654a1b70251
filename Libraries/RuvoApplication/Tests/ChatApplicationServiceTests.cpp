/*
 * Drives the chat service against a storage whose operations can be made to fail and a factory
 * that keeps the use cases it makes. A call on the service goes to the chat's use case; events
 * coming back are forwarded to the stream from events(), and the messages among them are written
 * to storage. Forwarding may lag behind the calls, so a test subscribes its reader first, causes
 * the events, and waits for a count or a marker event before it asserts. Use cases are addressed
 * by the order in which they were made.
 */
#include "ApplicationTestSupport.hpp"

#include <RuvoApplication/Chat/ChatApplicationService.hpp>
#include <RuvoApplication/Chat/ChatError.hpp>

#include <RuvoDomain/Chat/SystemMessageContent.hpp>

#include <Platform/Core/Testing/FailingAllocations.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace RuvoApplication {
namespace {

using namespace RuvoDomain;
using Testing::FailingStorage;
using Testing::Kind;
using Testing::StreamReader;

// The service's clock answers this one instant, so a test can compare whole events with ==, time
// included.
const Platform::Foundation::Date fixedNow(1000);

class ChatApplicationServiceTest : public Testing::LoggingTest {
protected:
    std::shared_ptr<FailingStorage> storage = std::make_shared<FailingStorage>();
    std::shared_ptr<Testing::ScriptedUsecaseFactory> factory = std::make_shared<Testing::ScriptedUsecaseFactory>();
    // Must stay below storage and factory: members are initialized in the order of declaration,
    // and this one takes both.
    std::shared_ptr<ChatApplicationService> service =
        ChatApplicationService::make(factory, storage, [] { return fixedNow; });

    // The index follows the order of making, not the chat: after two new chats, 0 is the first
    // one's use case and 1 the second's. Restoring a chat adds a further entry.
    std::shared_ptr<ScriptedChatUsecase> usecase(std::size_t index) const { return factory->made().at(index); }

    // Gives an empty string for an event of another kind, so a missing text and an empty one look
    // the same.
    static std::string queuedText(const TurnEvent& event) {
        const auto* queued = std::get_if<Kind::RequestQueued>(&event.kind().value());
        return queued ? queued->text : std::string();
    }
    // Needs a non-empty text: an empty one would match each event that is not a queued request.
    static bool hasQueued(const std::vector<TurnEvent>& events, const std::string& text) {
        return std::ranges::any_of(events, [&](const TurnEvent& event) { return queuedText(event) == text; });
    }
    // Filters by level and by the end of the system name, so error lines logged by others do not
    // upset the exact comparisons. The recorded order is kept, which lets tests check which
    // failure came first.
    std::vector<std::string> errorLines() const {
        std::vector<std::string> lines;
        for (const auto& line : recorder->lines()) {
            if (line.level == RuvoLoggingCore::LogLevel::error && line.system.ends_with(".ChatApplicationService")) {
                lines.push_back(line.message);
            }
        }
        return lines;
    }
};

TEST_F(ChatApplicationServiceTest, OperationsOnAChatWithoutUseCaseFailWithChatNotFound) {
    // A chat stored but neither created nor restored in this run has no use case either.
    const ChatID stored(UUID::random());
    // Goes to the inner storage directly. Creating the chat through the service would give it the
    // use case that this test needs to be absent.
    static_cast<void>(storage->inner.createChat(stored));
    const std::vector<std::pair<std::string, std::function<void()>>> cases{
        {"startChat", [&] { service->startChat(stored); }},
        {"send",
         [&] {
             service->send(UserQuery{"hi", {}, std::nullopt, std::nullopt}, stored);
         }},
        {"cancelTurn", [&] { service->cancelTurn(stored); }},
        {"setActiveChat", [&] { service->setActiveChat(stored); }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        try {
            call();
            // Reached only when the call threw nothing. It records the failure without leaving the
            // loop, so the remaining operations are still tried.
            ADD_FAILURE() << "no error";
        } catch (const ChatError& error) {
            EXPECT_EQ(error, ChatError::chatNotFound(stored));
        }
    }
    // setActiveChat was among the calls, so an empty value here shows that the missing use case
    // was noticed before anything was written.
    EXPECT_EQ(storage->inner.loadActiveChatID(), std::nullopt);
    EXPECT_TRUE(factory->made().empty());
}

TEST_F(ChatApplicationServiceTest, FailedCreationMakesNoUseCase) {
    storage->fail(FailingStorage::Operation::createChat);
    EXPECT_THROW(static_cast<void>(service->createNewChat()), FailingStorage::Error);
    // The chat has to be stored before its use case is made. In the other order the failed
    // creation would leave a use case behind for a chat that storage does not know.
    EXPECT_TRUE(factory->made().empty());
}

TEST_F(ChatApplicationServiceTest, EventsAreForwardedAndMessagesStoredWithTheirChat) {
    StreamReader<TurnEvent> reader(service->events());
    const Chat chat = service->createNewChat();
    EXPECT_EQ(chat, storage->inner.loadAllChats().at(0));
    service->startChat(chat.identifier());
    service->send(UserQuery{"clean up", {}, std::nullopt, ChatRequestSource::typed}, chat.identifier());
    service->setActiveChat(chat.identifier());

    // Two events are expected, a turn's start and then a message. Only the second carries a
    // message, hence the single store awaited below.
    reader.waitForCount(2);
    const auto events = reader.elements();
    EXPECT_TRUE(std::holds_alternative<Kind::TurnStarted>(events[0].kind().value()));
    ASSERT_NE(events[1].kind().message(), nullptr);
    // Seeing the event does not prove that its message is stored yet, so the write is awaited on
    // its own before storage is read.
    storage->waitForStores(1);
    EXPECT_EQ(storage->inner.loadMessages(chat.identifier()), std::vector{*events[1].kind().message()});
    EXPECT_EQ(service->loadHistory(chat.identifier()).size(), 1U);
    EXPECT_EQ(storage->inner.loadActiveChatID(), chat.identifier());
    EXPECT_EQ(usecase(0)->sentQueries().size(), 1U);
}

TEST_F(ChatApplicationServiceTest, AFailedMessageWriteIsLoggedAndForwardingGoesOn) {
    StreamReader<TurnEvent> reader(service->events());
    const ChatID chat = service->createNewChat().identifier();
    // Set after the chat was created, and for store alone, so that only the writing of the message
    // fails.
    storage->fail(FailingStorage::Operation::store);
    service->send(UserQuery{"one", {}, std::nullopt, std::nullopt}, chat);
    usecase(0)->emit(Kind::requestQueued("after"));

    reader.waitFor([](const auto& events) { return hasQueued(events, "after"); });
    // The wait counts the failed write too. It is needed because the marker event may arrive
    // before the error line is looked for.
    storage->waitForStores(1);
    EXPECT_EQ(errorLines(),
              std::vector<std::string>{"Failed to persist message for chat " + describing(chat) + ": disk full"});
}

/// A use case whose events the test hands over moved, so that the service's copy is the first one made.
class HandingUsecase final : public ChatUsecaseType {
public:
    void cancel() override {}
    // Each call makes a new stream and replaces the continuation. It is set under the mutex and
    // announced, because hand() may already be waiting for it on another thread.
    Platform::Concurrency::AsyncStream<TurnEvent> events() override {
        auto [stream, continuation] = Platform::Concurrency::AsyncStream<TurnEvent>::makeStream();
        const std::lock_guard lock(mutex_);
        continuation_ = continuation;
        changed_.notify_all();
        // A structured binding is not moved implicitly by a return statement, so the move is
        // spelled out.
        return std::move(stream);
    }
    void send(const ChatInputQuery&) override {}
    void start() override {}
    [[nodiscard]] std::optional<TelemetrySessionID> telemetrySessionID() const override { return std::nullopt; }

    /// Hands `event` over once the service listens.
    void hand(TurnEvent event) {
        std::unique_lock lock(mutex_);
        // Waiting releases the mutex, so events() can set the continuation meanwhile. If nobody
        // called events(), this would block without end.
        changed_.wait(lock, [&] { return continuation_.has_value(); });
        (void)continuation_->yield(std::move(event));
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Platform::Concurrency::AsyncStream<TurnEvent>::Continuation> continuation_; // guarded by mutex_
};

/// Makes one use case, for every chat.
struct OneUsecase final : ChatUsecaseFactoryType {
    // In the initializer the outer name is the member and the inner one the parameter.
    explicit OneUsecase(std::shared_ptr<ChatUsecaseType> usecase) : usecase(std::move(usecase)) {}
    std::shared_ptr<ChatUsecaseType> makeUsecase(const ChatID&) override { return usecase; }
    const std::shared_ptr<ChatUsecaseType> usecase;
};

TEST_F(ChatApplicationServiceTest, AMessageTheChatCannotTakeIsShownAsItsTurnsFailureAndForwardingGoesOn) {
    using Platform::Core::Testing::FailingAllocations;
    if (!FailingAllocations::available) {
        GTEST_SKIP() << "this build's allocations cannot be made to fail";
    }
    const auto handing = std::make_shared<HandingUsecase>();
    // A second service beside the fixture's, sharing its storage. Its log lines still reach
    // errorLines(), which selects by system name and not by instance.
    const auto handed =
        ChatApplicationService::make(std::make_shared<OneUsecase>(handing), storage, [] { return fixedNow; });
    StreamReader<TurnEvent> reader(handed->events());
    const ChatID chat = handed->createNewChat().identifier();
    const TurnID turn(UUID::random());
    // Made whole before large blocks fail: the copies the service makes of it cannot be had.
    TurnEvent reply(turn, chat,
                    Kind::message(AnyChatMessage(
                        ChatMessage<AssistantReply>(Phantom<AnyChatMessage, UUID>(UUID::random()), chat, turn,
                                                    AssistantReply{std::string(2 * 1024 * 1024, 'x'), {}}))),
                    fixedNow);
    {
        // The reply's text takes 2 MiB, 2097152 bytes, and the limit is 1048576, so a copy of the
        // text cannot be allocated. Smaller blocks still can, which the replacement failure
        // message and the log lines need. The guard ends with this scope, before the test copies
        // events itself.
        const FailingAllocations noLargeBlocks(1024 * 1024);
        handing->hand(std::move(reply));
        handing->hand(TurnEvent(turn, chat, Kind::turnCompleted(), fixedNow));
        // The completion is passed on after the reply's storing was tried.
        reader.waitForCount(2);
    }
    const auto events = reader.elements();
    ASSERT_EQ(events.size(), 2U);
    // message() is null for an event without a message, so it is checked before use. Either that
    // or a message of another sort ends as null here, and the assertion below catches both.
    const auto* failure = events[0].kind().message() ? events[0].kind().message()->systemMessage() : nullptr;
    ASSERT_NE(failure, nullptr);
    // The failure carries the reply's own turn, so it shows up where the lost message would have
    // been.
    EXPECT_EQ(events[0].identifier(), turn);
    EXPECT_TRUE(std::holds_alternative<SystemMessageContent::Kind::TurnFailure>(failure->content().kind().value()));
    EXPECT_TRUE(std::holds_alternative<Kind::TurnCompleted>(events[1].kind().value()));
    // One reply gives two lines: passing it on and storing it are tried separately, in this order,
    // and each fails for itself. The first failure does not skip the second step.
    EXPECT_EQ(errorLines(), (std::vector<std::string>{
                                "Failed to pass on an event of chat " + describing(chat) + ": std::bad_alloc",
                                "Failed to persist message for chat " + describing(chat) + ": std::bad_alloc"}));
}

TEST_F(ChatApplicationServiceTest, TwoChatsEventsMergeInPerChatOrder) {
    StreamReader<TurnEvent> reader(service->events());
    const ChatID first = service->createNewChat().identifier();
    const ChatID second = service->createNewChat().identifier();
    // Both threads emit 200 events at once, so 400 arrive in some interleaving. Only the order
    // within a chat is promised: the text at position i of either chat must be i.
    constexpr int count = 200;
    std::thread a([&] {
        for (int i = 0; i < count; ++i) {
            usecase(0)->emit(Kind::requestQueued(std::to_string(i)));
        }
    });
    std::thread b([&] {
        for (int i = 0; i < count; ++i) {
            usecase(1)->emit(Kind::requestQueued(std::to_string(i)));
        }
    });
    // Both joins come before the first ASSERT, which may return early. Destroying a thread that is
    // still joinable would end the program.
    a.join();
    b.join();

    reader.waitForCount(2 * count);
    for (const auto& chat : {first, second}) {
        std::vector<std::string> texts;
        for (const auto& event : reader.elements()) {
            if (event.chatID() == chat) {
                texts.push_back(queuedText(event));
            }
        }
        // Stops the test on a wrong count, since the loop below indexes up to count.
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(texts[static_cast<std::size_t>(i)], std::to_string(i));
        }
    }
}

TEST_F(ChatApplicationServiceTest, ADeletedChatsEventsQueueAndCardsGoNowhere) {
    StreamReader<TurnEvent> reader(service->events());
    const ChatID deleted = service->createNewChat().identifier();
    const ChatID kept = service->createNewChat().identifier();
    const TurnID turn(UUID::random());
    service->deleteChat(deleted);
    EXPECT_TRUE(storage->inner.loadAllChats().size() == 1);

    usecase(0)->emit(Kind::requestQueued("late"));
    // For a chat without a use case, queue and publish drop what they are given without an error,
    // whereas startChat on the same chat throws.
    service->queue("queued", deleted, turn);
    service->publish(HostCard::confirmation(RuvoDomain::Testing::ChatScript::card(
                         Phantom<ConfirmationCard, UUID>(UUID::random()), ConfirmationCard::State::pending())),
                     deleted, turn);
    EXPECT_THROW(service->startChat(deleted), ChatError);
    // Sent last, through the chat that remains, as a marker: once it has arrived, the reader
    // should hold it and nothing from the deleted chat.
    usecase(1)->emit(Kind::requestQueued("kept"));

    reader.waitFor([](const auto& events) { return hasQueued(events, "kept"); });
    const auto events = reader.elements();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].chatID(), kept);
    EXPECT_TRUE(storage->inner.loadMessages(deleted).empty());
}

TEST_F(ChatApplicationServiceTest, AFailedDeletionKeepsTheUseCaseAndItsEvents) {
    StreamReader<TurnEvent> reader(service->events());
    const ChatID chat = service->createNewChat().identifier();
    storage->fail(FailingStorage::Operation::deleteChat);
    // Storage has to delete first, and only then may the service give up the use case. Otherwise
    // the startChat below would throw, or its event would not reach the reader.
    EXPECT_THROW(service->deleteChat(chat), FailingStorage::Error);
    service->startChat(chat);
    reader.waitForCount(1);
    EXPECT_EQ(reader.elements()[0].chatID(), chat);
}

TEST_F(ChatApplicationServiceTest, DeletingAnUnknownChatDeletesItFromStorage) {
    const ChatID stored(UUID::random());
    static_cast<void>(storage->inner.createChat(stored));
    // Unlike startChat or send, deletion does not need a use case, so a chat known only to storage
    // can be removed too.
    service->deleteChat(stored);
    EXPECT_TRUE(storage->inner.loadAllChats().empty());
}

TEST_F(ChatApplicationServiceTest, RestoreAnswersNothingWithoutAStoredActiveChat) {
    EXPECT_EQ(service->restoreActiveChat(), std::nullopt);
    // The remembered chat is gone from storage.
    storage->inner.setActiveChat(ChatID(UUID::random()));
    EXPECT_EQ(service->restoreActiveChat(), std::nullopt);
    EXPECT_TRUE(factory->made().empty());

    // A failed read must not look like an absent chat: it reaches the caller as an error and not
    // as an empty answer. The chat set up here is stored and active, so nothing but the failure
    // prevents its restoring.
    storage->fail(FailingStorage::Operation::loadAllChats);
    const ChatID stored(UUID::random());
    static_cast<void>(storage->inner.createChat(stored));
    storage->inner.setActiveChat(stored);
    EXPECT_THROW(static_cast<void>(service->restoreActiveChat()), FailingStorage::Error);
    EXPECT_TRUE(factory->made().empty());
}

TEST_F(ChatApplicationServiceTest, AChatBegunBeforeTheStoredChatsWereReadGivesWayToTheStoredActiveChat) {
    const ChatID stored(UUID::random());
    static_cast<void>(storage->inner.createChat(stored));
    const ChatID begun = service->createNewChat().identifier();
    // The cases share one service and run in order, so use case 0 stays the begun chat's in both,
    // even after the first case has added one for the stored chat.
    struct Case {
        const char* name;
        std::optional<ChatID> active; // once the stored chats are read
        std::optional<ChatID> restored;
    };
    const Case cases[] = {{"the stored chat active", stored, stored}, {"the chat begun active", begun, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A promise takes a single value, so each case has its own; a second call of the callback
        // would throw.
        std::promise<Chat> given;
        std::atomic<bool> called = false;
        service->restoreActiveChatOnceRead(begun, [&](Chat chat) {
            called = true;
            given.set_value(chat);
        });
        // Set after the callback was registered and before the history is read, so the restore has
        // to look up the active chat when the reading is done, not at registration.
        storage->inner.setActiveChat(c.active);
        // Both counts are taken before readHistory() sets off the restore. Taken later they might
        // already include its work, and the waits for one more would not end.
        const std::size_t made = factory->made().size();
        const std::size_t looked = storage->calls(FailingStorage::Operation::loadActiveChatID);
        storage->readHistory();
        if (c.restored) {
            // The restore, in a task of its own, has made the active chat's use case.
            factory->waitForMade(made + 1);
            // get() blocks until the callback has run, so no separate wait for it is needed.
            EXPECT_EQ(given.get_future().get(), Chat(*c.restored));
            EXPECT_NO_THROW(service->startChat(*c.restored));
        } else {
            // The chat begun goes on with the use case it has, whose turn may be under way: none is made for it.
            storage->waitForCalls(FailingStorage::Operation::loadActiveChatID, looked + 1);
            // The counter is read afresh because only the difference matters: one start more on
            // use case 0 shows that the begun chat still has its first use case.
            const std::size_t starts = usecase(0)->startCount();
            service->startChat(begun);
            EXPECT_EQ(usecase(0)->startCount(), starts + 1);
            EXPECT_EQ(factory->made().size(), made);
            EXPECT_FALSE(called);
        }
    }
}

TEST_F(ChatApplicationServiceTest, RestoreRegistersABareChatAndReplacesAnEarlierUseCase) {
    StreamReader<TurnEvent> reader(service->events());
    const ChatID chat = service->createNewChat().identifier();
    service->setActiveChat(chat);

    EXPECT_EQ(service->restoreActiveChat(), Chat(chat));
    // One use case comes from the creation and one from the restore, although both are for the
    // same chat.
    ASSERT_EQ(factory->made().size(), 2U);
    // The first use case's forwarding is cancelled; the second one's forwards.
    usecase(0)->emit(Kind::requestQueued("old"));
    service->startChat(chat);
    EXPECT_EQ(usecase(1)->startCount(), 1U);
    usecase(1)->emit(Kind::requestQueued("new"));
    reader.waitFor([](const auto& events) { return hasQueued(events, "new"); });
    // "old" was emitted before "new", so its absence once "new" has arrived shows that the
    // replaced use case is no longer heard.
    EXPECT_FALSE(hasQueued(reader.elements(), "old"));
}

TEST_F(ChatApplicationServiceTest, PublishSendsTheCardAsAMessageAndStoresIt) {
    StreamReader<TurnEvent> reader(service->events());
    const ChatID chat = service->createNewChat().identifier();
    const TurnID turn(UUID::random());
    const HostCard card = HostCard::confirmation(RuvoDomain::Testing::ChatScript::card(
        Phantom<ConfirmationCard, UUID>(UUID::random()), ConfirmationCard::State::pending()));
    service->publish(card, chat, turn);
    // The same card is published once with working storage and once without. Both events reach the
    // reader, while storage keeps one message and the log gets one line.
    storage->fail(FailingStorage::Operation::store);
    service->publish(card, chat, turn);

    reader.waitForCount(2);
    // The message takes its identifier from the card instead of drawing a new one, so publishing a
    // card twice gives equal events.
    const AnyChatMessage expected(
        ChatMessage<SystemMessageContent>(card.messageID(), chat, turn, card.messageContent()));
    for (const auto& event : reader.elements()) {
        EXPECT_EQ(event, TurnEvent(turn, chat, Kind::message(expected), fixedNow));
    }
    EXPECT_EQ(storage->inner.loadMessages(chat), std::vector{expected});
    EXPECT_EQ(errorLines(),
              std::vector<std::string>{"Failed to persist host card for chat " + describing(chat) + ": disk full"});
}

TEST_F(ChatApplicationServiceTest, QueueSendsOneEventAndStoresNothing) {
    const ChatID chat = service->createNewChat().identifier();
    const TurnID turn(UUID::random());
    service->queue("early", chat, turn);
    // A subscriber gets only what is sent after it subscribed.
    StreamReader<TurnEvent> reader(service->events());
    service->queue("then this", chat, turn);
    reader.waitForCount(1);
    EXPECT_EQ(reader.elements(), std::vector{TurnEvent(turn, chat, Kind::requestQueued("then this"), fixedNow)});
    EXPECT_TRUE(storage->inner.loadMessages(chat).empty());
    // The queued text is only announced to subscribers; it is not handed to the use case as a
    // query.
    EXPECT_TRUE(usecase(0)->sentQueries().empty());
}

TEST_F(ChatApplicationServiceTest, TelemetrySessionIsTheUseCasesOwn) {
    const ChatID unknown(UUID::random());
    // An unknown chat gives an empty answer here, not the chatNotFound error that startChat
    // throws.
    EXPECT_EQ(service->telemetrySessionID(unknown), std::nullopt);
    const ChatID without = service->createNewChat().identifier();
    EXPECT_EQ(service->telemetrySessionID(without), std::nullopt);
    // Set between the two creations: the first chat was checked while the factory had no session,
    // and the second one's use case is made with it.
    factory->telemetrySessionID = TelemetrySessionID(UUID::random());
    const ChatID with = service->createNewChat().identifier();
    EXPECT_EQ(service->telemetrySessionID(with), factory->telemetrySessionID);
}

} // namespace
} // namespace RuvoApplication
