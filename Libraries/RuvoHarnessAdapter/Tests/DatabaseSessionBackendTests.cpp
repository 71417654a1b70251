/*
 * Runs a session backend against an in-memory storage wrapped so that its calls can be counted and
 * made to fail. Tests append conversation messages under a textual session id, then check both
 * what reached the storage and what loading or listing gives back. The wrapped storage, a clock
 * whose pauses can be inspected, a log recorder and a stepped time source are shared by the
 * backend and the test body, so expected dates and attempt counts follow from the number of
 * appends made. The last test puts a query engine on top and replays a stored, compacted
 * conversation into a second engine.
 */
#include "AdapterTestSupport.hpp"

#include <RuvoHarnessAdapter/Sessions/DatabaseSessionBackend.hpp>
#include <RuvoHarnessAdapter/Sessions/SessionBackendError.hpp>

#include <RuvoDomain/Testing/InMemoryAppStorage.hpp>
#include <RuvoHarness/Engine/Compactor.hpp>
#include <RuvoHarness/Engine/QueryEngine.hpp>
#include <RuvoHarness/Model/ToolUseBlock.hpp>
#include <RuvoHarness/Tests/EngineTestSupport.hpp>
#include <RuvoHarness/Tools/ToolRegistry.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/EncodingError.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace RuvoHarnessAdapterTests;
using Platform::Foundation::Date;
using Platform::Foundation::UUID;
using RuvoDomain::HarnessSession;
using RuvoDomain::InMemoryAppStorage;
using RuvoDomain::SessionMessage;
using RuvoDomain::SessionMessageRole;
using RuvoHarness::ContentBlock;
using RuvoHarness::ConversationMessage;
using RuvoHarness::TextBlock;
using RuvoHarnessAdapter::DatabaseSessionBackend;
using RuvoHarnessAdapter::SessionBackendError;
using ChatID = RuvoDomain::Phantom<RuvoDomain::Chat, UUID>;
using MessageID = RuvoDomain::Phantom<RuvoDomain::AnyChatMessage, UUID>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A type of its own lets a test tell a storage error that passed through the backend from an error
// the backend raised itself. The description text reappears at the end of the log line for a
// failed append.
class StorageFailure final : public Platform::Core::Error {
public:
    [[nodiscard]] std::string description() const override { return "storage offline"; }
};

/// The in-memory storage behind a door that counts the calls and fails when told to.
class ScriptedStorage final : public RuvoDomain::HarnessChatStorageType {
public:
    // The arguments of one append attempt, kept whether or not that attempt succeeded.
    struct Append {
        std::vector<SessionMessage> messages;
        ChatID chat;
        Date updatedAt;
    };

    // Tests seed and inspect this directly when the call must not show up in `appends()` or
    // `reads()`.
    std::shared_ptr<InMemoryAppStorage> inner = std::make_shared<InMemoryAppStorage>();
    /// How many of the next appends throw; with `storesHalfFirst` each stores the first half of its list first.
    int failingAppends = 0;
    bool storesHalfFirst = false;
    bool failsReads = false;

    // Passed straight on: saves are neither counted nor affected by the failure switches.
    void saveSession(const HarnessSession& session) override { inner->saveSession(session); }
    void appendSessionMessages(const std::vector<SessionMessage>& messages, const ChatID& chat,
                               Date updatedAt) override {
        {
            // One lock covers both the record and the countdown, so each attempt is matched with
            // exactly one decision to fail or succeed.
            const std::lock_guard lock(mutex_);
            // Recorded before the outcome is decided, so failed attempts count too: two failures
            // followed by a success leave three entries.
            appends_.push_back({messages, chat, updatedAt});
            if (failingAppends == 0) {
                inner->appendSessionMessages(messages, chat, updatedAt);
                return;
            }
            --failingAppends;
        }
        // The half is rounded down: four messages store two, while a single message stores none
        // and passes an empty list on.
        if (storesHalfFirst) {
            inner->appendSessionMessages({messages.begin(), messages.begin() + messages.size() / 2}, chat, updatedAt);
        }
        // Thrown even after half the list was stored, so the caller sees a failure although part
        // of its data is already there.
        throw StorageFailure();
    }
    std::optional<HarnessSession> loadSession(const ChatID& chat) override {
        // Counted before the failure check, so a read that throws still counts. A test can
        // therefore tell one failed read from several retried ones.
        ++reads_;
        if (failsReads) {
            throw StorageFailure();
        }
        return inner->loadSession(chat);
    }
    std::vector<RuvoDomain::SessionListing> allChats() override {
        ++reads_;
        if (failsReads) {
            throw StorageFailure();
        }
        return inner->allChats();
    }

    [[nodiscard]] std::vector<Append> appends() const {
        // The copy is made under the lock, so the caller may go through it while further appends
        // are recorded.
        const std::lock_guard lock(mutex_);
        return appends_;
    }
    [[nodiscard]] int reads() const { return reads_; }

private:
    mutable std::mutex mutex_;
    std::vector<Append> appends_; // guarded by mutex_
    // Atomic because `reads()` and the read methods use it without taking `mutex_`.
    std::atomic<int> reads_ = 0;
};

// Fixed starting point from which the tests count offsets in seconds, so expected dates can be
// compared exactly.
const Date created = Date::fromTimeIntervalSince1970(1714566600);

// Builds a one-block text message with a fresh random id, dated `offset` seconds after `created`.
// Usage and origin stay unset, so such a message can be compared directly with its loaded form.
ConversationMessage message(ConversationMessage::Role role, std::string text, double offset) {
    return ConversationMessage(UUID::random(), created.addingTimeInterval(offset), role,
                               {ContentBlock(TextBlock{std::move(text)})}, std::nullopt, std::nullopt);
}

std::string lowercase(std::string text) {
    // Taking the character as unsigned matters: `std::tolower` has undefined behaviour for
    // negative values other than EOF.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Members are initialised from top to bottom, and several depend on earlier ones: the backend
// takes `storage` and `clock` and reads `timeReadings`, and `sessionID` is derived from `chat`.
class DatabaseSessionBackendTest : public ::testing::Test {
protected:
    std::shared_ptr<LogRecorder> recorder = LogRecorder::install();
    std::shared_ptr<ScriptedStorage> storage = std::make_shared<ScriptedStorage>();
    std::shared_ptr<InstantClock> clock = std::make_shared<InstantClock>();
    /// Each reading of the time is one second later than the one before.
    int timeReadings = 0;
    // The counter is raised before use, so the first reading is `created` plus 1 second and the
    // second is plus 2. Expected update dates in the tests count the readings this way.
    DatabaseSessionBackend backend{storage, clock, [this] { return created.addingTimeInterval(++timeReadings); }};
    ChatID chat{UUID::random()};
    std::string sessionID = chat.value().uuidString();
};

TEST_F(DatabaseSessionBackendTest, MessagesRoundTripWithoutOriginOrUsage) {
    // Usage and origin are filled in on purpose, so that the comparison at the end shows they are
    // dropped on the way through the storage.
    RuvoHarness::TurnUsage usage;
    usage.inputTokens = 10;
    RuvoHarness::MessageOrigin origin;
    origin.source = RuvoHarness::MessageOrigin::Source::model;
    ConversationMessage assistant(UUID::random(), created.addingTimeInterval(5), ConversationMessage::Role::assistant,
                                  {ContentBlock(TextBlock{"Found 2 GB."}),
                                   ContentBlock(RuvoHarness::ToolUseBlock{"call_1", {}, "mcp_sparrowick_scan"})},
                                  usage, origin);
    ConversationMessage user = message(ConversationMessage::Role::user, "Hello / there", 0);
    user.origin = RuvoHarness::MessageOrigin{};

    backend.appendMessages({user, assistant}, sessionID);

    const auto stored = storage->inner->loadSession(chat);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->messages.size(), 2u);
    // The stored content is compared as exact text, so a change in how blocks are encoded shows up
    // here even if loading could still read it.
    EXPECT_EQ(stored->messages[0].content, golden("OneTextBlockContent.json"));
    EXPECT_EQ(stored->messages[0].role, SessionMessageRole::user);
    EXPECT_EQ(stored->messages[1].role, SessionMessageRole::assistant);
    EXPECT_EQ(stored->messages[1].id, MessageID(assistant.messageID));
    EXPECT_EQ(stored->messages[1].chatID, chat);

    const auto record = backend.load(sessionID);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->version, 1);
    EXPECT_EQ(record->sessionID, sessionID);
    // The saved date comes from the last message, 5 seconds after `created`, and not from the time
    // of the append, which was 1 second after it.
    EXPECT_EQ(record->savedAt, assistant.createdAt);
    // The originals are stripped of what the storage does not keep; everything else must come back
    // equal, ids and dates included.
    assistant.origin.reset();
    assistant.usage.reset();
    user.origin.reset();
    EXPECT_THAT(record->payload.messages, ElementsAre(user, assistant));
}

TEST_F(DatabaseSessionBackendTest, EitherLetterCaseNamesTheSameChat) {
    const auto first = message(ConversationMessage::Role::user, "one", 0);
    const auto second = message(ConversationMessage::Role::assistant, "two", 1);
    backend.appendMessages({first}, lowercase(sessionID));
    backend.appendMessages({second}, sessionID);

    const auto lower = backend.load(lowercase(sessionID));
    ASSERT_TRUE(lower);
    // The record repeats the id as the caller spelled it, while the listing further down gives the
    // upper-case form whichever spelling was used to append.
    EXPECT_EQ(lower->sessionID, lowercase(sessionID));
    EXPECT_THAT(lower->payload.messages, ElementsAre(first, second));
    EXPECT_EQ(backend.load(sessionID)->payload.messages, lower->payload.messages);
    // The date is that of the second append, the second reading of the time, and the count covers
    // the messages from both spellings.
    EXPECT_THAT(backend.list(), ElementsAre(RuvoHarness::SessionListing{sessionID, created.addingTimeInterval(2), 2}));
}

TEST_F(DatabaseSessionBackendTest, AnIdThatIsNoUUIDStoresNothingWithOneWarningAndLoadsNothingSilently) {
    backend.appendMessages({message(ConversationMessage::Role::user, "lost", 0)}, "chat-1");
    EXPECT_THAT(storage->appends(), IsEmpty());
    ASSERT_EQ(recorder->lines().size(), 1u);
    EXPECT_EQ(recorder->lines()[0].level, RuvoLoggingCore::LogLevel::warning);
    EXPECT_EQ(recorder->lines()[0].message, "session append skipped: the session id is not a UUID");
    EXPECT_EQ(recorder->lines()[0].system, RuvoLoggingCore::Logger::root().system() + ".RuvoHarnessAdapter");

    EXPECT_EQ(backend.load("chat-1"), std::nullopt);
    EXPECT_EQ(backend.load(""), std::nullopt);
    // A malformed id is turned away before the storage is asked, which is why the count stays at
    // zero.
    EXPECT_EQ(storage->reads(), 0);
    // Still the one line from the append: the two loads add nothing to the log.
    EXPECT_EQ(recorder->lines().size(), 1u);
}

TEST_F(DatabaseSessionBackendTest, AnEmptyAppendStillReachesTheStorageOnceWithTheCurrentDate) {
    backend.appendMessages({}, sessionID);
    const auto appends = storage->appends();
    ASSERT_EQ(appends.size(), 1u);
    EXPECT_THAT(appends[0].messages, IsEmpty());
    EXPECT_EQ(appends[0].chat, chat);
    // With no messages to take a date from, the update date is the first reading of the time.
    EXPECT_EQ(appends[0].updatedAt, created.addingTimeInterval(1));
}

TEST_F(DatabaseSessionBackendTest, MissingAndEmptySessions) {
    EXPECT_EQ(backend.load(sessionID), std::nullopt);

    // A chat that exists without messages gives a record with an empty list, unlike an unknown
    // chat, which gives no record. Its saved date falls back to the distant past and not to the
    // chat's own date.
    storage->inner->saveSession(HarnessSession{chat, {std::nullopt, "", "", std::nullopt, created}, {}});
    const auto record = backend.load(sessionID);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->version, 1);
    EXPECT_THAT(record->payload.messages, IsEmpty());
    EXPECT_EQ(record->savedAt, Date::distantPast());
}

TEST_F(DatabaseSessionBackendTest, OneUnreadableStoredMessageFailsTheWholeLoad) {
    // Wraps whatever content it is given in an otherwise valid message, so it also serves for the
    // unreadable ones.
    const auto good = [&](std::string content) {
        return SessionMessage{MessageID(UUID::random()), chat, created, SessionMessageRole::user, std::move(content)};
    };
    const auto save = [&](std::string content) {
        // The first message is readable and only the second varies, so a throw shows that the load
        // does not return the readable part alone.
        storage->inner->saveSession(
            HarnessSession{chat,
                           {std::nullopt, "", "", std::nullopt, created},
                           {good(golden("OneTextBlockContent.json")), good(std::move(content))}});
    };
    // A single block where a list of blocks is expected.
    save(R"({"payload":{"text":"x"},"type":"text"})");
    EXPECT_THROW((void)backend.load(sessionID), Platform::Foundation::DecodingError);
    // A list of the right shape whose block lacks its type.
    save(R"([{"payload":{"text":"x"}}])");
    EXPECT_THROW((void)backend.load(sessionID), Platform::Foundation::DecodingError);
    // The byte 0xff never occurs in valid UTF-8. This case is reported with the backend's own
    // error, not as a decoding error. The literal is not a raw one because the escape has to
    // produce the actual byte.
    save("[{\"payload\":{\"text\":\"\xff\"},\"type\":\"text\"}]");
    try {
        (void)backend.load(sessionID);
        FAIL() << "no error";
    } catch (const SessionBackendError& error) {
        EXPECT_EQ(error, SessionBackendError::invalidData());
    }
}

TEST_F(DatabaseSessionBackendTest, ContentThatCannotBeEncodedStoresNothing) {
    // The byte 0xc3 opens a two-byte UTF-8 sequence that is never finished. The sound message
    // before it is not stored either, because the whole list is encoded before the storage is
    // called.
    EXPECT_THROW(backend.appendMessages({message(ConversationMessage::Role::user, "fine", 0),
                                         message(ConversationMessage::Role::user, "bad \xc3", 1)},
                                        sessionID),
                 Platform::Foundation::EncodingError);
    EXPECT_THAT(storage->appends(), IsEmpty());
}

TEST_F(DatabaseSessionBackendTest, ListsInTheStoragesOrderWithUpperCaseIds) {
    // This chat is stored first yet expected last, since the other one is updated 60 seconds
    // later. An empty append is enough to make it appear, with a count of 0.
    const ChatID older(UUID::random());
    storage->inner->appendSessionMessages({}, older, created);
    storage->inner->appendSessionMessages(
        {SessionMessage{MessageID(UUID::random()), chat, created, SessionMessageRole::user, "[]"}}, chat,
        created.addingTimeInterval(60));
    EXPECT_THAT(backend.list(), ElementsAre(RuvoHarness::SessionListing{sessionID, created.addingTimeInterval(60), 1},
                                            RuvoHarness::SessionListing{older.value().uuidString(), created, 0}));
}

TEST_F(DatabaseSessionBackendTest, ReadFailuresPassAtOnceAndDeleteIsNeverSupported) {
    storage->failsReads = true;
    EXPECT_THROW((void)backend.load(sessionID), StorageFailure);
    EXPECT_THROW((void)backend.list(), StorageFailure);
    // One read for the load and one for the list: unlike appends, reads are not retried, so no
    // pause is taken either.
    EXPECT_EQ(storage->reads(), 2);
    EXPECT_THAT(clock->pauses(), IsEmpty());

    // Deleting gives the same error for a valid id and a malformed one, and reaches the storage
    // for neither.
    for (const std::string& id : {sessionID, std::string("not-a-uuid")}) {
        try {
            backend.deleteSession(id);
            FAIL() << "no error";
        } catch (const SessionBackendError& error) {
            EXPECT_EQ(error, SessionBackendError::deleteNotSupported());
        }
    }
    EXPECT_EQ(storage->reads(), 2);
    EXPECT_THAT(storage->appends(), IsEmpty());
}

TEST_F(DatabaseSessionBackendTest, AppendRetriesTheWholeListWithAFreshDateEachAttempt) {
    // Two failures are within the limit of three attempts. The attempts are dated 1, 2 and 3
    // seconds after `created`, with one pause between each pair, so two pauses.
    storage->failingAppends = 2;
    const auto sent = message(ConversationMessage::Role::user, "kept", 0);
    backend.appendMessages({sent}, sessionID);
    const auto appends = storage->appends();
    ASSERT_EQ(appends.size(), 3u);
    for (std::size_t attempt = 0; attempt < appends.size(); ++attempt) {
        EXPECT_EQ(appends[attempt].messages, appends[0].messages);
        EXPECT_EQ(appends[attempt].updatedAt, created.addingTimeInterval(static_cast<double>(attempt + 1)));
    }
    EXPECT_EQ(clock->pauses().size(), 2u);
    EXPECT_THAT(backend.load(sessionID)->payload.messages, ElementsAre(sent));

    // More failures than there are attempts: the backend gives up after three, which brings the
    // recorded total from 3 to 6, and the storage's error reaches the caller.
    storage->failingAppends = 5;
    EXPECT_THROW(backend.appendMessages({message(ConversationMessage::Role::user, "lost", 1)}, sessionID),
                 StorageFailure);
    EXPECT_EQ(storage->appends().size(), 6u);
    EXPECT_THAT(backend.load(sessionID)->payload.messages, ElementsAre(sent));
    EXPECT_EQ(recorder->lines().back().message, "session append failed after 3 attempts: storage offline");
}

TEST_F(DatabaseSessionBackendTest, ARetryAfterAPartlyStoredAttemptStoresEachMessageOnce) {
    // The first attempt stores messages 0 and 1 and then throws; the second sends all four again.
    // Ending with four and not six relies on the retry keeping the same message ids.
    storage->failingAppends = 1;
    storage->storesHalfFirst = true;
    std::vector<ConversationMessage> sent;
    for (int index = 0; index < 4; ++index) {
        sent.push_back(message(index % 2 ? ConversationMessage::Role::assistant : ConversationMessage::Role::user,
                               "message " + std::to_string(index), index));
    }
    backend.appendMessages(sent, sessionID);
    EXPECT_EQ(storage->appends().size(), 2u);
    EXPECT_EQ(backend.load(sessionID)->payload.messages, sent);
    EXPECT_EQ(backend.list().at(0).messageCount, 4);
}

/// Answers as `inner` does, each answer coming back once the clock has moved on from when it was asked, as a model's
/// answer does.
class LateAnswers final : public RuvoHarness::APIClient {
public:
    explicit LateAnswers(std::shared_ptr<RuvoHarness::Testing::ScriptedProvider> inner) : inner_(std::move(inner)) {}

    Platform::Concurrency::AsyncThrowingStream<RuvoHarness::APIStreamEvent>
    streamMessage(RuvoHarness::APIMessageRequest request) override {
        const Date asked = Date::now();
        // Waits until the clock reads more than 2 milliseconds past the time of asking, so dates
        // taken before the request and after it differ even where the clock ticks coarsely.
        while (Date::now() <= asked.addingTimeInterval(0.002)) {
            std::this_thread::yield();
        }
        return inner_->streamMessage(std::move(request));
    }

private:
    std::shared_ptr<RuvoHarness::Testing::ScriptedProvider> inner_;
};

// Reduces messages to their text, since the ids and dates made inside the engine cannot be known
// in advance.
std::vector<std::string> texts(const std::vector<ConversationMessage>& messages) {
    std::vector<std::string> result;
    for (const auto& message : messages) {
        result.push_back(message.text());
    }
    return result;
}

TEST_F(DatabaseSessionBackendTest, ASessionCompactedOnAUserMessageSendsItAfterTheCheckpointAfterARestart) {
    using RuvoHarness::APIStreamEvent;
    // Shared by both engines, so its list of requests runs on across the restart: the first engine
    // makes requests 0 to 2 and the second makes request 3.
    const auto provider = std::make_shared<RuvoHarness::Testing::ScriptedProvider>();
    const auto reply = [](std::string text) {
        return APIStreamEvent::messageComplete(
            ConversationMessage(ConversationMessage::Role::assistant, {ContentBlock(TextBlock{std::move(text)})}), {},
            "end_turn");
    };
    // Uses the real time instead of the fixture's stepped one, because the engine runs on real
    // dates here.
    const auto sessions = std::make_shared<DatabaseSessionBackend>(storage, clock, Date::now);
    // A long first reply makes the next user message call for a summary; what follows it stays short.
    const auto engine = [&] {
        return std::make_shared<RuvoHarness::QueryEngine>(
            std::make_shared<LateAnswers>(provider), std::make_shared<RuvoHarness::ToolRegistry>(),
            std::make_shared<RuvoHarness::Testing::ListGate>(), Platform::Foundation::URL::fileURL("/tmp", true),
            RuvoHarness::Model(RuvoHarness::ModelVendor::anthropic, RuvoHarness::WireModelID("wire-model"), 200000),
            "Be brief.", 10, 1000,
            std::make_shared<RuvoHarness::Compactor>(
                RuvoHarness::CompactorConfig{{true, RuvoHarness::TokenBudget::tokens(1000)},
                                             RuvoHarness::TokenBudget::tokens(10'000'000),
                                             RuvoHarness::TokenBudget::tokens(10'000'000),
                                             0.4,
                                             400,
                                             0,
                                             2}),
            nullptr, false, std::nullopt, RuvoHarness::ToolConcurrencyConfig::defaultConfig(), std::nullopt, sessions,
            sessionID);
    };
    // Replies are used up in this order: the long answer to the first prompt, the summary asked
    // for by the compaction, then the answer to the second prompt. Two prompts therefore make
    // three requests.
    provider->add({reply(std::string(8000, 'x'))});
    provider->add({reply("the summary")});
    provider->add({reply("two")});
    const auto before = engine();
    for (const char* prompt : {"first", "second"}) {
        EXPECT_FALSE(RuvoHarness::Testing::collect(before->submitMessage(prompt, std::nullopt)).error) << prompt;
    }
    ASSERT_EQ(provider->requests().size(), 3u);
    // The first prompt and its long answer are gone, replaced by the summary, and the user message
    // that set off the compaction comes after it.
    EXPECT_EQ(texts(provider->requests()[2].messages), (std::vector<std::string>{"the summary", "second"}));

    // The program starts again on what was stored.
    const auto after = engine();
    // Loading has to give the compacted conversation back in order: a stored message placed before
    // the summary would change the next request.
    after->replaceMessages(sessions->load(sessionID)->payload.messages);
    provider->add({reply("three")});
    EXPECT_FALSE(RuvoHarness::Testing::collect(after->submitMessage("third", std::nullopt)).error);
    // One more request and not two: the restored conversation is short enough that the third
    // prompt asks for no new summary.
    ASSERT_EQ(provider->requests().size(), 4u);
    EXPECT_EQ(texts(provider->requests()[3].messages),
              (std::vector<std::string>{"the summary", "second", "two", "third"}));
}

} // namespace
