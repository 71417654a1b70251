#include "FaultyFileSystem.hpp"
#include "StorageTestSupport.hpp"

#include <RuvoPersistence/DataFolderLock.hpp>
#include <RuvoPersistence/Store/RecordCopy.hpp>
#include <condition_variable>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Foundation/SHA256.hpp>
#include <Platform/Foundation/Testing/ScopedEnvironmentVariable.hpp>
#include <Platform/SQLite/DatabaseError.hpp>

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RuvoPersistence {
namespace {

using namespace RuvoDomain;
using namespace Testing;
using Platform::Foundation::Date;
using Platform::Foundation::URL;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseError;
using ::testing::AllOf;
using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

using SystemMessageKind = SystemMessageContent::Kind;

/// The texts of the questions stored in the file at `path`, in their order.
std::vector<std::string> storedQuestions(const std::filesystem::path& path) {
    std::vector<std::string> texts;
    const auto db = Database::open(path);
    if (!db->tableExists("userMessage")) {
        return texts;
    }
    for (const auto& row : db->fetchAll(
             R"(SELECT "text" FROM "userMessage" JOIN "message" ON "message"."id" = "userMessage"."messageID"
                ORDER BY "message".rowid)")) {
        texts.push_back(row.decode<std::string>("text"));
    }
    return texts;
}

/// `commitFailsAfterWriting`: a COMMIT that writes the transaction to the file and then reports an I/O error.
enum class Fault { none, busy, full, readOnly, commitFailsAfterWriting };

/// A storage on a file whose faults come on demand: busy is SQLite's own, another connection holding the file past
/// the storage's busy wait (made nil here); a full disk and a read-only file fail the storage's writes as the
/// SQLite layer reports them. Something can also be done to the file just before the storage's next write
/// statement, inside its transaction.
class FaultyStorage {
public:
    FaultyStorage(const std::filesystem::path& file, FixedClock& clock) : file_(file) {
        storage = std::make_unique<SettledStorage>(std::make_unique<DatabaseAppStorage>(
            URL::fileURL(file), [&clock] { return clock.now(); },
            [fault = fault_, next = beforeNextWrite_](Database& db) {
                db.execute("PRAGMA busy_timeout = 0");
                db.setStatementObserver(observer(db, fault, next));
            }));
    }

    void set(Fault fault) {
        if (fault == Fault::busy && !holder_) {
            holder_ = Database::open(file_);
            holder_->execute("BEGIN EXCLUSIVE TRANSACTION");
        } else if (fault != Fault::busy && holder_) {
            holder_->execute("COMMIT TRANSACTION");
            holder_.reset();
        }
        *fault_ = fault;
    }

    void beforeNextWrite(std::function<void()> action) {
        std::lock_guard guard(beforeNextWrite_->lock);
        beforeNextWrite_->action = std::move(action);
    }

    std::unique_ptr<SettledStorage> storage;

private:
    struct Action {
        std::mutex lock;
        std::function<void()> action; // guarded by lock
    };

    static std::shared_ptr<const Database::StatementObserver>
    observer(Database& db, std::shared_ptr<std::atomic<Fault>> fault, std::shared_ptr<Action> next) {
        return std::make_shared<const Database::StatementObserver>(
            [&db, fault, next, committing = std::make_shared<bool>(false)](
                std::string_view sql, const Platform::SQLite::StatementArguments&) {
                const bool writes = sql.starts_with("INSERT") || sql.starts_with("UPDATE") || sql.starts_with("DELETE");
                if (writes) {
                    std::function<void()> action;
                    {
                        std::lock_guard guard(next->lock);
                        action = std::exchange(next->action, nullptr);
                    }
                    if (action) {
                        action();
                    }
                }
                if (writes && *fault == Fault::full) {
                    throw DatabaseError(SQLITE_FULL, "database or disk is full", std::string(sql));
                }
                if (writes && *fault == Fault::readOnly) {
                    throw DatabaseError(SQLITE_READONLY, "attempt to write a readonly database", std::string(sql));
                }
                if (sql.starts_with("COMMIT") && *fault == Fault::commitFailsAfterWriting && !*committing) {
                    *committing = true;
                    db.execute("COMMIT TRANSACTION");
                    *committing = false;
                    throw DatabaseError(SQLITE_IOERR, "disk I/O error", std::string(sql));
                }
            });
    }

    std::filesystem::path file_;
    std::shared_ptr<std::atomic<Fault>> fault_ = std::make_shared<std::atomic<Fault>>(Fault::none);
    std::shared_ptr<Action> beforeNextWrite_ = std::make_shared<Action>();
    std::unique_ptr<Database> holder_;
};

class StorageFaultTests : public LoggingTest {
protected:
    [[nodiscard]] std::filesystem::path file(const char* name = "ruvo-db.sqlite") const { return folder.path() / name; }

    static UUID id(int n) { return *UUID::parse(fmt::format("00000000-0000-4000-8000-{:012}", n)); }

    template <typename Content> AnyChatMessage message(Content content, int n, const ChatID& owner) const {
        return AnyChatMessage(ChatMessage<Content>(MessageID(id(n)), owner, turn, std::move(content)));
    }
    AnyChatMessage user(const char* text, int n) const {
        return message(UserQuery{text, {}, std::nullopt, std::nullopt}, n, chat);
    }
    AnyChatMessage reply(const char* text, int n) const { return message(AssistantReply{text, {}}, n, chat); }
    AnyChatMessage card(ConfirmationCard::State state) const {
        static const auto shown = Platform::Foundation::JSONDecoder().decode<ConfirmationCard>(
            readFile(fixture("Fixtures/ConfirmationCard.json")));
        return message(SystemMessageContent(SystemMessageKind::confirmationCard(shown.with(state))), 90, chat);
    }
    /// A tool call and its result, as messages `n` and the one after.
    AnyChatMessage toolCallMessage(int n) const {
        return message(ToolCallReply{"", RuvoDomain::ToolCall(call, RuvoToolID("m", "c"), {})}, n, chat);
    }
    AnyChatMessage toolResultMessage(int n) const {
        return message(
            ToolCallResultReply{RuvoDomain::ToolCallResult{call,
                                                           RuvoDomain::ToolCallResult::ExecutionStatus::success,
                                                           "12 files",
                                                           {},
                                                           std::nullopt,
                                                           {},
                                                           std::nullopt}},
            n, chat);
    }
    RuvoDomain::SessionMessage sessionMessage(int n) const {
        return {MessageID(id(100 + n)), chat, Date::fromTimeIntervalSince1970(1000 + n), SessionMessageRole::user,
                "[]"};
    }

    /// The mode of what stands at `path`, or 01000 when nothing does.
    static unsigned modeOf(const std::filesystem::path& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 01000;
    }

    std::int64_t countRows(const std::filesystem::path& path, const std::string& table) {
        return Database::open(path)->fetchOne("SELECT COUNT(*) AS n FROM \"" + table + "\"")->decode<std::int64_t>("n");
    }

    TemporaryFolder folder;
    FixedClock clock;
    const ChatID chat{id(1)};
    const TurnID turn{id(2)};
    const Phantom<RuvoDomain::ToolCall, std::string> call{"call-1"};
};

TEST_F(StorageFaultTests, RecordsMetByABusyFullOrReadOnlyFileAreStoredInTheirOrderOnceItIsFree) {
    using State = ConfirmationCard::State;
    struct Step {
        const char* name;
        Fault fault;
        std::function<void(RuvoDomain::AppStorageType&)> write;
    };
    const std::vector<Step> steps = {
        {"question", Fault::none, [&](auto& s) { s.store(user("What takes space?", 10), chat); }},
        {"session of the question", Fault::none,
         [&](auto& s) { s.appendSessionMessages({sessionMessage(1)}, chat, clock.now()); }},
        {"answer", Fault::busy, [&](auto& s) { s.store(reply("Your caches.", 11), chat); }},
        // The harness sends the same append again after a failure.
        {"session of the answer", Fault::busy,
         [&](auto& s) { s.appendSessionMessages({sessionMessage(2)}, chat, clock.now()); }},
        {"session of the answer again", Fault::busy,
         [&](auto& s) { s.appendSessionMessages({sessionMessage(2)}, chat, clock.now()); }},
        {"card shown", Fault::full, [&](auto& s) { s.store(card(State::pending()), chat); }},
        {"next question", Fault::full, [&](auto& s) { s.store(user("Clean them.", 12), chat); }},
        {"card confirmed", Fault::full, [&](auto& s) { s.store(card(State::confirmed()), chat); }},
        {"card cleaned", Fault::readOnly, [&](auto& s) { s.store(card(State::cleaned("586.0 MB")), chat); }},
        {"vote", Fault::readOnly, [&](auto& s) { s.storeVote(RuvoDomain::ReplyVote::up, turn, chat); }},
        {"vote changed", Fault::full, [&](auto& s) { s.storeVote(RuvoDomain::ReplyVote::down, turn, chat); }},
        {"last answer, the file free again", Fault::none, [&](auto& s) { s.store(reply("Done.", 13), chat); }},
    };
    const auto run = [&](const std::filesystem::path& path, bool faulty) {
        FaultyStorage faulted(path, clock);
        (void)faulted.storage->createChat(chat);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            faulted.set(faulty ? step.fault : Fault::none);
            // A fault of the storage never reaches the caller: the write waits for the file.
            EXPECT_NO_THROW(step.write(*faulted.storage));
        }
        faulted.set(Fault::none);
        return std::make_tuple(faulted.storage->loadMessages(chat), faulted.storage->loadVotes(chat),
                               faulted.storage->loadSession(chat));
    };
    const auto [expectedMessages, expectedVotes, expectedSession] = run(file("clean.sqlite"), false);
    const auto [messages, votes, session] = run(file("faulty.sqlite"), true);

    EXPECT_EQ(messages, expectedMessages);
    EXPECT_THAT(messages, ElementsAre(user("What takes space?", 10), reply("Your caches.", 11),
                                      card(State::cleaned("586.0 MB")), user("Clean them.", 12), reply("Done.", 13)));
    EXPECT_EQ(votes, expectedVotes);
    EXPECT_EQ(votes, (ReplyFeedbackStorageType::Votes{{turn, RuvoDomain::ReplyVote::down}}));
    // Every write from the first fault on, each once and in its order; the card's later states kept its place.
    EXPECT_THAT(recorder->messages(), Contains(StartsWith("Wrote 10 kept writes to the database file ")));
    ASSERT_TRUE(session);
    EXPECT_EQ(session->messages, expectedSession->messages);
    EXPECT_EQ(session->messages, (std::vector<RuvoDomain::SessionMessage>{sessionMessage(1), sessionMessage(2)}));
}

TEST_F(StorageFaultTests, ACardAnsweredWhileTheDiskIsFullIsStoredInItsFinalStateByTheNextStore) {
    using State = ConfirmationCard::State;
    FaultyStorage faulted(file(), clock);
    auto& storage = *faulted.storage;
    (void)storage.createChat(chat);
    storage.store(user("What takes space?", 10), chat);
    storage.store(card(State::pending()), chat);

    faulted.set(Fault::full);
    EXPECT_NO_THROW(storage.store(card(State::confirmed()), chat));
    EXPECT_NO_THROW(storage.store(card(State::cleaned("586.0 MB")), chat));
    EXPECT_NO_THROW(storage.storeVote(RuvoDomain::ReplyVote::up, turn, chat));
    // The card shows its state from the session's store.
    EXPECT_THAT(storage.loadMessages(chat),
                ElementsAre(user("What takes space?", 10), card(State::cleaned("586.0 MB"))));
    faulted.set(Fault::none);
    storage.store(user("And now?", 11), chat);

    // Read as the next start would.
    faulted.storage.reset();
    DatabaseAppStorage restarted(URL::fileURL(file()));
    EXPECT_THAT(restarted.loadMessages(chat),
                ElementsAre(user("What takes space?", 10), card(State::cleaned("586.0 MB")), user("And now?", 11)));
    EXPECT_EQ(restarted.loadVotes(chat), (ReplyFeedbackStorageType::Votes{{turn, RuvoDomain::ReplyVote::up}}));
    EXPECT_THAT(recorder->messages(),
                Contains(StartsWith("Wrote 4 kept writes to the database file " + file().string())));
}

TEST_F(StorageFaultTests, OnlyFaultsOfTheStorageWaitAndAWaitingWriteThatFailsOfItselfIsDropped) {
    FaultyStorage faulted(file(), clock);
    auto& storage = *faulted.storage;
    (void)storage.createChat(chat);

    // A chat that does not exist fails for good: the caller learns it, nothing waits, and the file stays in use.
    EXPECT_THROW(storage.store(message(AssistantReply{"lost", {}}, 20, ChatID(id(99))), chat), DatabaseError);
    storage.store(user("first", 21), chat);
    EXPECT_THAT(recorder->messages(), Not(Contains(HasSubstr("wait"))));

    faulted.set(Fault::busy);
    EXPECT_NO_THROW(storage.store(user("taken meanwhile", 22), chat));
    EXPECT_NO_THROW(storage.store(user("second", 23), chat));
    // Its own failure still reaches the caller while writes wait, and takes no place among them.
    EXPECT_THROW(storage.store(message(AssistantReply{"lost", {}}, 25, ChatID(id(99))), chat), DatabaseError);
    faulted.set(Fault::none);
    // Another writer stored a message of the same identifier meanwhile, so the kept one can never be written.
    {
        FaultyStorage other(file(), clock);
        other.storage->store(user("the other's", 22), chat);
    }
    storage.store(user("third", 24), chat);

    EXPECT_THAT(storage.loadMessages(chat),
                ElementsAre(user("first", 21), user("the other's", 22), user("second", 23), user("third", 24)));
    EXPECT_THAT(recorder->messages(),
                Contains(StartsWith("Dropped a kept write that failed again in the database file " + file().string())));
}

TEST_F(StorageFaultTests, WritesThatWaitAreNeverDroppedAndTheStoragesEndWritesThem) {
    constexpr int count = 600;
    {
        FaultyStorage faulted(file(), clock);
        (void)faulted.storage->createChat(chat);
        faulted.set(Fault::busy);
        for (int n = 0; n < count; ++n) {
            EXPECT_NO_THROW(faulted.storage->store(user("waiting", 1000 + n), chat));
        }
        faulted.set(Fault::none);
    }
    // No write came after the file was free: the storage's end wrote them, in their order.
    EXPECT_THAT(recorder->messages(), Not(Contains(AnyOf(HasSubstr("Dropped"), HasSubstr("Lost")))));
    EXPECT_EQ(countRows(file(), "message"), count);
    EXPECT_EQ(storedQuestions(file()), std::vector<std::string>(count, "waiting"));
}

/// Overwrites the first page of `table` with bytes no page has.
void damageTable(const std::filesystem::path& path, const std::string& table) {
    std::int64_t page = 0;
    std::int64_t pageSize = 0;
    {
        auto db = Database::open(path);
        page = db->fetchOne("SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'")
                   ->decode<std::int64_t>("rootpage");
        pageSize = db->fetchOne("PRAGMA page_size")->decode<std::int64_t>("page_size");
    }
    std::fstream stream(path, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp((page - 1) * pageSize);
    const std::string garbage(static_cast<std::size_t>(pageSize), '\xff');
    stream.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

TEST_F(StorageFaultTests, ADamagedFileIsSetAsideAtItsFirstFailureAndAFreshOneKeepsWhatFollows) {
    struct Case {
        const char* name;
        std::function<void(DatabaseAppStorage&, const AnyChatMessage&)> firstAccess;
    };
    const AnyChatMessage newTurn = user("After the damage", 50);
    const Case cases[] = {
        // The read goes on in the fresh file, whose history starts there.
        {"read", [&](DatabaseAppStorage& s, const AnyChatMessage&) { EXPECT_THAT(s.loadMessages(chat), IsEmpty()); }},
        // The write that found the damage is stored in the fresh file.
        {"write", [&](DatabaseAppStorage& s, const AnyChatMessage& m) { s.store(m, chat); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder data;
        const auto path = data.path() / "ruvo-db.sqlite";
        {
            DatabaseAppStorage storage(URL::fileURL(path));
            (void)storage.createChat(chat);
            storage.setActiveChat(chat);
            for (int n = 0; n < 3; ++n) {
                storage.store(user("question", 10 + 2 * n), chat);
                storage.store(reply("answer", 11 + 2 * n), chat);
            }
        }
        damageTable(path, "message");
        const auto earlier = data.path() / "ruvo-db.damaged-1.sqlite";
        std::ofstream(earlier) << "an earlier damaged copy";
        const std::string damaged = readFile(path);
        {
            // Its first reading, which sets the damaged file aside, is waited for however long it takes.
            DatabaseAppStorage storage(URL::fileURL(path), Date::now, {},
                                       std::make_shared<Platform::Concurrency::ManualClock>());
            ASSERT_EQ(storage.loadActiveChatID(), chat);
            c.firstAccess(storage, newTurn);

            const auto aside = data.path() / "ruvo-db.damaged-2.sqlite";
            EXPECT_EQ(readFile(aside), damaged);
            EXPECT_EQ(readFile(earlier), "an earlier damaged copy");
            EXPECT_THAT(recorder->messages(), Contains(HasSubstr("The database file " + path.string() +
                                                                 " is damaged; it is kept as " + aside.string())));
            if (std::string_view(c.name) == "read") {
                storage.store(newTurn, chat);
            }
        }
        DatabaseAppStorage restarted(URL::fileURL(path));
        EXPECT_EQ(restarted.loadActiveChatID(), chat);
        EXPECT_THAT(restarted.loadMessages(chat), ElementsAre(newTurn));
        EXPECT_EQ(readFile(data.path() / "ruvo-db.damaged-2.sqlite"), damaged);
    }
}

TEST_F(StorageFaultTests, AWriteAfterTheFileWasMovedIsStoredInTheFileAtItsPath) {
    const char* const movedAway = " was missing; the whole of this session's database was written to it";
    const char* const replaced = " is another database than the one opened; going on with the one now in its place";
    struct Case {
        const char* name;
        // Moves the storage's file from `path` away, one way or another.
        std::function<void(FaultyStorage&, const std::filesystem::path& path)> move;
        std::vector<std::string> expected;
        const char* line;
    };
    // Where the cases move the file, or its folder.
    const auto elsewhere = [](const std::filesystem::path& path) { return path.parent_path() / "elsewhere.sqlite"; };
    const auto folderElsewhere = [](const std::filesystem::path& path) {
        return path.parent_path().parent_path() / "elsewhere";
    };
    const Case cases[] = {
        // The history the storage had open is not lost with the file.
        {"renamed away",
         [&](FaultyStorage&, const auto& path) { std::filesystem::rename(path, elsewhere(path)); },
         {"before the move", "after the move"},
         movedAway},
        {"removed",
         [](FaultyStorage&, const auto& path) { std::filesystem::remove(path); },
         {"before the move", "after the move"},
         movedAway},
        {"its folder moved away",
         [&](FaultyStorage&, const auto& path) { std::filesystem::rename(path.parent_path(), folderElsewhere(path)); },
         {"before the move", "after the move"},
         movedAway},
        {"replaced by another copy",
         [&](FaultyStorage&, const auto& path) {
             std::filesystem::rename(path, elsewhere(path));
             const auto copy = path.parent_path() / "copy.sqlite";
             {
                 DatabaseAppStorage other(URL::fileURL(copy));
                 (void)other.createChat(chat);
                 other.store(user("the copy's", 20), chat);
             }
             std::filesystem::rename(copy, path);
         },
         // The session's history goes on in the file put in the place of its own.
         {"the copy's", "before the move", "after the move"},
         replaced},
        {"renamed away after a write was kept",
         [&](FaultyStorage& faulted, const auto& path) {
             faulted.set(Fault::full);
             EXPECT_NO_THROW(faulted.storage->store(user("kept", 11), chat));
             faulted.set(Fault::none);
             std::filesystem::rename(path, elsewhere(path));
         },
         {"before the move", "kept", "after the move"},
         movedAway},
        // Found by SQLite as the write changes the file, not before.
        {"renamed away while the write is under way",
         [&](FaultyStorage& faulted, const auto& path) {
             faulted.beforeNextWrite([=] { std::filesystem::rename(path, elsewhere(path)); });
         },
         {"before the move", "after the move"},
         movedAway},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordAfresh();
        TemporaryFolder data;
        const auto path = data.path() / "RuvoChat" / "ruvo-db.sqlite";
        {
            FaultyStorage faulted(path, clock);
            (void)faulted.storage->createChat(chat);
            faulted.storage->setActiveChat(chat);
            faulted.storage->store(user("before the move", 10), chat);
            c.move(faulted, path);

            EXPECT_NO_THROW(faulted.storage->store(user("after the move", 12), chat));
            EXPECT_EQ(storedQuestions(path), c.expected);
            if (std::filesystem::exists(elsewhere(path))) {
                EXPECT_EQ(storedQuestions(elsewhere(path)), std::vector<std::string>{"before the move"});
            }
            EXPECT_NO_THROW(EXPECT_EQ(countRows(path, "applied_migrations"), 6));
            EXPECT_EQ(std::ranges::count_if(recorder->messages(),
                                            [&](const std::string& line) {
                                                return line.starts_with("The database file " + path.string() + c.line);
                                            }),
                      1);
        }
        EXPECT_THAT(recorder->messages(), Not(Contains(HasSubstr("Lost"))));
        // The chat goes on at the path after a restart.
        DatabaseAppStorage restarted(URL::fileURL(path));
        EXPECT_EQ(restarted.loadAllChats(), std::vector<RuvoDomain::Chat>{RuvoDomain::Chat(chat)});
        EXPECT_EQ(restarted.loadActiveChatID(), chat);
    }
}

TEST_F(StorageFaultTests, AReadAfterTheFileWasMovedReadsTheFileAtItsPath) {
    const auto path = file();
    SettledStorage storage(std::make_unique<DatabaseAppStorage>(URL::fileURL(path)));
    (void)storage.createChat(chat);
    storage.setActiveChat(chat);
    storage.store(user("before the move", 10), chat);
    std::filesystem::rename(path, file("elsewhere.sqlite"));
    // A copy of what the storage had open took the file's place.
    EXPECT_THAT(storage.loadMessages(chat), ElementsAre(user("before the move", 10)));
    EXPECT_EQ(storage.loadActiveChatID(), chat);
    EXPECT_EQ(storedQuestions(path), std::vector<std::string>{"before the move"});

    {
        DatabaseAppStorage other(URL::fileURL(file("copy.sqlite")));
        (void)other.createChat(chat);
        other.store(user("the copy's", 20), chat);
    }
    std::filesystem::rename(file("copy.sqlite"), path);
    // The copy put there goes on with what the session showed, written into it after what it held.
    EXPECT_THAT(storage.loadMessages(chat), ElementsAre(user("the copy's", 20), user("before the move", 10)));
}

TEST_F(StorageFaultTests, TheDatabaseFolderIsTheUsersAloneAfterEveryOpen) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> before;
    };
    const Case cases[] = {
        {"made by the open", [](const std::filesystem::path&) {}},
        {"there before, open to all, with a file open to all",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directories(folder);
             ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
             std::ofstream(folder / "ruvo-db.sqlite").flush();
             ASSERT_EQ(::chmod((folder / "ruvo-db.sqlite").c_str(), 0644), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder data;
        const auto chatFolder = data.path() / ".local" / "share" / "RuvoChat";
        c.before(chatFolder);
        // A group the user shares with others, whose umask would make what is missing 0775 and the file 0664.
        const mode_t mask = ::umask(002);
        {
            DatabaseAppStorage storage(URL::fileURL(chatFolder / "ruvo-db.sqlite"));
            (void)storage.loadAllChats();
        }
        ::umask(mask);
        EXPECT_EQ(modeOf(chatFolder), 0700u);
        EXPECT_EQ(modeOf(chatFolder / "ruvo-db.sqlite"), 0600u);
        if (std::string_view(c.name) == "made by the open") {
            EXPECT_EQ(modeOf(data.path() / ".local"), 0700u);
            EXPECT_EQ(modeOf(data.path() / ".local" / "share"), 0700u);
        }
    }
    EXPECT_THAT(recorder->messages(), IsEmpty());
}

using FileFault = FaultyFileSystem::Fault;

/// The time of the tests of a file system: it moves when told to, as a manual clock does, and while an access of the
/// file hangs, by `answerWait` each time it is read, as time passes for whoever waits on a file that does not answer.
class LinkClock final : public Platform::Concurrency::Clock {
public:
    [[nodiscard]] Instant now() const override {
        if (hanging_) {
            manual_.advance(DatabaseManager::answerWait);
        }
        return manual_.now();
    }
    void advance(Platform::Concurrency::Duration span) { manual_.advance(span); }
    void waitForSleepers(std::size_t count) const { manual_.waitForSleepers(count); }
    /// The time, looked at without moving it.
    [[nodiscard]] Instant shown() const { return manual_.now(); }
    void setHanging(bool hanging) { hanging_ = hanging; }

private:
    void waitUntil(Instant deadline, std::optional<Platform::Concurrency::Duration> tolerance) const override {
        manual_.sleepUntil(deadline, tolerance);
    }

    mutable Platform::Concurrency::ManualClock manual_;
    std::atomic<bool> hanging_{false};
};

class FileSystemFaultTests : public StorageFaultTests {
protected:
    // The faulty file system serves every connection from the first: one opened before it would never see a fault.
    FileSystemFaultTests() { (void)FaultyFileSystem::shared(); }

    [[nodiscard]] std::unique_ptr<SettledStorage> openStorage(const std::filesystem::path& path) {
        return std::make_unique<SettledStorage>(openUnsettled(path));
    }
    /// The storage itself, whose writes are done once they are in its log.
    [[nodiscard]] std::unique_ptr<DatabaseAppStorage> openUnsettled(const std::filesystem::path& path,
                                                                    DatabaseManager::Preparation prepare = {}) {
        // Another program's lock is not waited for: the test's busy file fails at once.
        return std::make_unique<DatabaseAppStorage>(
            URL::fileURL(path), [this] { return clock.now(); },
            [prepare = std::move(prepare)](Database& db) {
                db.execute("PRAGMA busy_timeout = 0");
                if (prepare) {
                    prepare(db);
                }
            },
            steady);
    }

    /// A chat with one exchange, stored and closed.
    void storeHistory(const std::filesystem::path& path) {
        const auto storage = openStorage(path);
        (void)storage->createChat(chat);
        storage->setActiveChat(chat);
        storage->store(user("What takes space?", 10), chat);
        storage->store(reply("Your caches.", 11), chat);
    }

    /// The active chat with `exchanges` questions and their answers, the first stamped `first`, stored and closed;
    /// answers what was stored.
    std::vector<AnyChatMessage> storeExchanges(const std::filesystem::path& path, int exchanges = 3, int first = 10) {
        std::vector<AnyChatMessage> history;
        const auto storage = openStorage(path);
        (void)storage->createChat(chat);
        storage->setActiveChat(chat);
        for (int n = 0; n < 2 * exchanges; ++n) {
            history.push_back(n % 2 == 0 ? user("question", first + n) : reply("answer", first + n));
            storage->store(history.back(), chat);
        }
        return history;
    }

    /// A new case of a table: the log recorded afresh, and the history stored in a file of `data`; answers its path.
    std::filesystem::path caseWithHistory(const TemporaryFolder& data) {
        recordAfresh();
        auto path = data.path() / "ruvo-db.sqlite";
        storeHistory(path);
        return path;
    }

    /// A turn as the chat stores it: the question, the harness's messages, the reply and a vote.
    void storeTurn(RuvoDomain::AppStorageType& storage, int n) {
        storage.store(user("question", n), chat);
        storage.appendSessionMessages({sessionMessage(n)}, chat, clock.now());
        storage.store(reply("answer", n + 1), chat);
        storage.storeVote(RuvoDomain::ReplyVote::up, turn, chat);
    }

    /// In a forked case run as root: becomes uid 65534, owning `path` and the folder above `chatFolder`, while
    /// `chatFolder` stays root's at 0755. Ends the process with status 2 when it cannot.
    void becomeUserOfAFolderTheyMayNotWrite(const std::filesystem::path& chatFolder,
                                            const std::filesystem::path& path) {
        if (::geteuid() != 0) {
            return;
        }
        constexpr uid_t nobody = 65534;
        if (::chown(folder.path().c_str(), nobody, nobody) != 0 || ::chmod(chatFolder.c_str(), 0755) != 0 ||
            ::chown(path.c_str(), nobody, nobody) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0) {
            std::fputs("cannot become uid 65534\n", stderr);
            std::_Exit(2);
        }
    }

    /// A network home whose link is cut: while a fault is set, every access of the file waits until `comeBack`.
    struct Link {
        std::mutex lock;
        std::condition_variable changed;
        bool back = false;
        void comeBack() {
            {
                const std::lock_guard guard(lock);
                back = true;
            }
            changed.notify_all();
        }
    };
    [[nodiscard]] std::shared_ptr<Link> stallAccesses() const {
        const auto link = std::make_shared<Link>();
        FaultyFileSystem::shared().setOnAccess([link, clock = steady] {
            clock->setHanging(true);
            std::unique_lock lock(link->lock);
            link->changed.wait(lock, [&] { return link->back; });
            clock->setHanging(false);
        });
        return link;
    }

    /// Moves the storage's tries of the file on, and waits for the try it starts.
    void letTheTimerTry() {
        steady->waitForSleepers(1);
        steady->advance(DatabaseManager::retryInterval);
        steady->waitForSleepers(1);
    }

    std::shared_ptr<LinkClock> steady = std::make_shared<LinkClock>();
};

TEST_F(FileSystemFaultTests, AFileThatCannotBeWrittenShowsItsHistoryAndTheSessionGoesOnInMemory) {
    struct Case {
        const char* name;
        bool readOnlyMode;
    };
    // Root writes a file at mode 0444 all the same: there the file system opens it as it would for another user.
    const Case cases[] = {{"on a read-only file system", false}, {"at mode 0444", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder data;
        const auto path = caseWithHistory(data);
        const std::string before = readFile(path);
        std::optional<FileSystemFault> fault;
        if (c.readOnlyMode) {
            ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        }
        if (!c.readOnlyMode || ::geteuid() == 0) {
            fault.emplace(data.path(), FileFault::readOnly);
        }
        {
            const auto storage = openStorage(path);
            EXPECT_EQ(storage->loadActiveChatID(), chat);
            EXPECT_NO_THROW(storeTurn(*storage, 20));
            EXPECT_THAT(storage->loadMessages(chat),
                        ElementsAre(user("What takes space?", 10), reply("Your caches.", 11), user("question", 20),
                                    reply("answer", 21)));
            EXPECT_EQ(storage->loadVotes(chat), (ReplyFeedbackStorageType::Votes{{turn, RuvoDomain::ReplyVote::up}}));
            EXPECT_NO_THROW(storage->setActiveChat(std::nullopt));
        }
        EXPECT_EQ(readFile(path), before);
        EXPECT_FALSE(std::filesystem::exists(path.string() + "-journal"));
        const auto messages = recorder->messages();
        EXPECT_EQ(std::ranges::count_if(messages,
                                        [&](const std::string& line) {
                                            return line.starts_with("The database file " + path.string() +
                                                                    " cannot be written (");
                                        }),
                  1);
        // Tried to the end, it never took them: the close says so.
        EXPECT_THAT(messages, Contains(StartsWith("Kept the 5 writes that waited for the database file " +
                                                  path.string() + " in ")));
        EXPECT_THAT(messages, Not(Contains(HasSubstr("failed"))));
    }
}

TEST_F(FileSystemFaultTests, ASessionThatCouldNotOpenItsFileIsStoredInItOnceItOpens) {
    struct Case {
        const char* name;
        FileFault fault;
        const char* error;
    };
    const Case cases[] = {
        {"disk full", FileFault::full, "SQLite error 13: database or disk is full"},
        {"unreachable", FileFault::unreachable, "SQLite error 14: unable to open database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordAfresh();
        TemporaryFolder data;
        const auto path = data.path() / "RuvoChat" / "ruvo-db.sqlite";
        {
            FileSystemFault fault(data.path(), c.fault);
            const auto storage = openStorage(path);
            (void)storage->createChat(chat);
            storage->setActiveChat(chat);
            EXPECT_NO_THROW(storeTurn(*storage, 10));
            EXPECT_THAT(
                recorder->messages(),
                Contains(StartsWith("Failed to open the database file " + path.string() +
                                    "; continuing in memory and trying it again before later writes: " + c.error)));

            // Room again: the file is tried every so often, and takes the session's records without a write.
            fault.set(FileFault::none);
            letTheTimerTry();
            EXPECT_EQ(storedQuestions(path), std::vector<std::string>{"question"});
            // And before each write.
            fault.set(c.fault);
            storage->store(user("right after", 30), chat);
            fault.set(FileFault::none);
            storage->store(user("later", 31), chat);
            EXPECT_EQ(storedQuestions(path), (std::vector<std::string>{"question", "right after", "later"}));
        }
        EXPECT_THAT(recorder->messages(), Not(Contains(HasSubstr("Lost"))));
        const auto restarted = openStorage(path);
        EXPECT_EQ(restarted->loadActiveChatID(), chat);
        EXPECT_THAT(restarted->loadMessages(chat),
                    ElementsAre(user("question", 10), reply("answer", 11), user("right after", 30), user("later", 31)));
        EXPECT_EQ(restarted->loadVotes(chat), (ReplyFeedbackStorageType::Votes{{turn, RuvoDomain::ReplyVote::up}}));
        const auto session = restarted->loadSession(chat);
        ASSERT_TRUE(session);
        EXPECT_EQ(session->messages, std::vector<RuvoDomain::SessionMessage>{sessionMessage(10)});
    }
}

TEST_F(FileSystemFaultTests, ALongSessionOnAFullDiskReachesTheFileWholeAndNoTurnFails) {
    struct Case {
        const char* name;
        bool fullAtStart;
    };
    const Case cases[] = {{"full at the start", true}, {"filled under the open chat", false}};
    constexpr int count = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordAfresh();
        TemporaryFolder data;
        const auto path = data.path() / "ruvo-db.sqlite";
        {
            std::optional<FileSystemFault> fault;
            if (c.fullAtStart) {
                fault.emplace(data.path(), FileFault::full);
            }
            const auto storage = openStorage(path);
            (void)storage->createChat(chat);
            storage->store(user("before", 999), chat);
            if (!fault) {
                fault.emplace(data.path(), FileFault::full);
            }
            for (int n = 0; n < count; ++n) {
                EXPECT_NO_THROW(storeTurn(*storage, 1000 + 2 * n));
            }
            fault->set(FileFault::none);
            storage->store(user("room again", 5000), chat);
        }
        EXPECT_THAT(recorder->messages(), Not(Contains(AnyOf(HasSubstr("Dropped"), HasSubstr("Lost")))));
        EXPECT_EQ(countRows(path, "userMessage"), count + 2);
        EXPECT_EQ(countRows(path, "assistantMessage"), count);
        EXPECT_EQ(countRows(path, "sessionMessage"), count);
    }
}

TEST_F(FileSystemFaultTests, WritesWhileTheFileIsUnreachableReachItOnceItIsBack) {
    const auto path = file();
    {
        const auto storage = openStorage(path);
        (void)storage->createChat(chat);
        storage->setActiveChat(chat);
        storage->store(user("before", 10), chat);

        FileSystemFault fault(folder.path(), FileFault::unreachable);
        // The chat goes on, in memory, with its row from what the storage last knew of the file.
        EXPECT_NO_THROW(storage->store(reply("while away", 11), chat));
        EXPECT_NO_THROW(storage->store(user("still away", 12), chat));
        EXPECT_EQ(storage->loadActiveChatID(), chat);

        fault.set(FileFault::none);
        storage->store(reply("back", 13), chat);
        EXPECT_EQ(storedQuestions(path), (std::vector<std::string>{"before", "still away"}));
    }
    EXPECT_THAT(recorder->messages(),
                Contains(StartsWith("The database file " + path.string() + " cannot take the 1 writes that wait")));
    EXPECT_THAT(recorder->messages(), Not(Contains(HasSubstr("Lost"))));
    const auto restarted = openStorage(path);
    EXPECT_EQ(restarted->loadAllChats(), std::vector<RuvoDomain::Chat>{RuvoDomain::Chat(chat)});
    EXPECT_THAT(restarted->loadMessages(chat),
                ElementsAre(user("before", 10), reply("while away", 11), user("still away", 12), reply("back", 13)));
}

TEST_F(FileSystemFaultTests, WhatTheFileMeetsBetweenTurnsLosesNoneOfTheChat) {
    struct Case {
        const char* name;
        /// Done to the chat after its three exchanges; the fault of the file system is on meanwhile.
        std::function<void(const std::filesystem::path& path)> meanwhile;
        FileFault fault;
    };
    const Case cases[] = {
        // The copy of the file must not be lost with the file when the new one cannot be made at once.
        {"removed on a full disk", [](const auto& path) { std::filesystem::remove(path); }, FileFault::full},
        {"its folder renamed away on a full disk",
         [](const auto& path) { std::filesystem::rename(path.parent_path(), path.parent_path().string() + ".old"); },
         FileFault::full},
        // A folder that takes no journal: at mode 500, or a read-only mount put over it.
        {"its folder closed to new files", [](const auto&) {}, FileFault::cannotOpen},
        // A network home dropping mid-session reads back zeros: that is no damage of the file.
        {"its network home dropped", [](const auto&) {}, FileFault::dropped},
        {"its network home unreachable", [](const auto&) {}, FileFault::unreachable},
        {"read-only", [](const auto&) {}, FileFault::readOnly},
        {"failing its syncs", [](const auto&) {}, FileFault::syncError},
        {"busy", [](const auto&) {}, FileFault::busy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordAfresh();
        TemporaryFolder data;
        const auto path = data.path() / "RuvoChat" / "ruvo-db.sqlite";
        std::vector<std::string> asked;
        {
            const auto storage = openStorage(path);
            (void)storage->createChat(chat);
            storage->setActiveChat(chat);
            for (int n = 0; n < 3; ++n) {
                asked.push_back("before " + std::to_string(n));
                storage->store(user(asked.back().c_str(), 10 + 2 * n), chat);
                storage->store(reply("answer", 11 + 2 * n), chat);
            }
            {
                FileSystemFault fault(data.path(), c.fault);
                c.meanwhile(path);
                for (int n = 0; n < 2; ++n) {
                    asked.push_back("meanwhile " + std::to_string(n));
                    EXPECT_NO_THROW(storage->store(user(asked.back().c_str(), 20 + 2 * n), chat));
                    EXPECT_NO_THROW(storage->store(reply("answer", 21 + 2 * n), chat));
                }
                EXPECT_EQ(storage->loadActiveChatID(), chat);
            }
            asked.push_back("after");
            storage->store(user("after", 30), chat);
            EXPECT_EQ(storedQuestions(path), asked);
        }
        EXPECT_THAT(recorder->messages(), Not(Contains(AnyOf(HasSubstr("Lost"), HasSubstr("Dropped"),
                                                             HasSubstr("damaged"), HasSubstr("Failed to set")))));
        const auto restarted = openStorage(path);
        EXPECT_EQ(restarted->loadActiveChatID(), chat);
        EXPECT_EQ(restarted->loadMessages(chat).size(), 2 * asked.size() - 1);
    }
}

TEST_F(FileSystemFaultTests, AChatFolderRenamedAndMadeAnewIsWrittenInOnlyOnceThisCopyHoldsIt) {
    const auto chatFolder = folder.path() / "RuvoChat";
    const auto path = chatFolder / "ruvo-db.sqlite";
    const auto held = DataFolderLock::take(chatFolder);
    ASSERT_TRUE(held);
    const auto storage = openStorage(path);
    (void)storage->createChat(chat);
    storage->store(user("before", 10), chat);

    std::filesystem::rename(chatFolder, folder.path() / "RuvoChat.old");
    std::filesystem::create_directory(chatFolder);
    // Another copy started on the new folder and holds it: the kernel's lock on its lock file, which names a pid
    // that is no process's once the copy has ended.
    const int other = ::open((chatFolder / DataFolderLock::fileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    ASSERT_EQ(::write(other, "2147483647\n", 11), 11);
    EXPECT_NO_THROW(storage->store(user("while the other copy holds it", 11), chat));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_THAT(recorder->messages(),
                Contains(HasSubstr("the chat folder is not this copy's to write in: another copy of the program")));
    ::close(other);

    storage->store(user("once it has ended", 12), chat);
    EXPECT_EQ(storedQuestions(path),
              (std::vector<std::string>{"before", "while the other copy holds it", "once it has ended"}));
    // This copy holds the folder it writes in: a start now finds it in use.
    const auto second = DataFolderLock::take(chatFolder);
    ASSERT_FALSE(second);
    EXPECT_TRUE(std::holds_alternative<DataFolderLock::InUse>(second.error()));
}

TEST_F(FileSystemFaultTests, AChatFolderOnAPathLongerThanSQLiteTakesKeepsItsChats) {
    auto data = folder.path();
    while (data.native().size() < 490) {
        data /= std::string(60, 'd');
    }
    const auto path = data / "RuvoChat" / "ruvo-db.sqlite";
    ASSERT_GT(path.native().size(), 512u);
    {
        const auto storage = openStorage(path);
        (void)storage->createChat(chat);
        storeTurn(*storage, 10);
    }
    EXPECT_THAT(recorder->messages(), Not(Contains(AnyOf(HasSubstr("memory"), HasSubstr("Failed")))));
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    const auto restarted = openStorage(path);
    EXPECT_THAT(restarted->loadMessages(chat), ElementsAre(user("question", 10), reply("answer", 11)));
}

TEST_F(FileSystemFaultTests, AFileThatDoesNotAnswerHoldsUpNoTurnAndTheCloseEndsWithTheLogsCount) {
    const auto path = file();
    auto storage = openStorage(path);
    (void)storage->createChat(chat);
    storage->store(user("before", 10), chat);

    // A network home that stalls: an access of the file waits until the link is back.
    FileSystemFault fault(folder.path(), FileFault::unreachable);
    const auto link = stallAccesses();
    const std::vector<AnyChatMessage> expected = {user("before", 10), reply("held", 11), user("question", 20),
                                                  reply("answer", 21)};
    // The turn, its Stop and the next turn go on; the history reads whole.
    storage->store(reply("held", 11), chat);
    storeTurn(*storage, 20);
    EXPECT_EQ(storage->loadMessages(chat), expected);

    // The close gives up on the file within its bound and names what it could not take.
    storage.reset();
    EXPECT_THAT(recorder->messages(),
                Contains(StartsWith("Kept the 5 writes that waited for the database file " + path.string())));
    // The writer left in the mount meets the file out of reach when the link is back, and ends.
    link->comeBack();
}

TEST_F(StorageFaultTests, AWriteWhoseCommitFailedAfterWritingIsInTheFileOnce) {
    {
        FaultyStorage faulted(file(), clock);
        auto& storage = *faulted.storage;
        (void)storage.createChat(chat);
        storage.store(user("before", 10), chat);
        // The turn is in the file, the COMMIT said it was not; its writes run again and are taken as written.
        faulted.set(Fault::commitFailsAfterWriting);
        EXPECT_NO_THROW(storage.store(user("at the failed commit", 11), chat));
        EXPECT_NO_THROW(storage.appendSessionMessages({sessionMessage(11)}, chat, clock.now()));
        EXPECT_NO_THROW(storage.store(reply("answered", 12), chat));
        EXPECT_NO_THROW(storage.storeVote(RuvoDomain::ReplyVote::up, turn, chat));
        faulted.set(Fault::none);
        storage.store(user("after", 13), chat);
    }
    EXPECT_THAT(recorder->messages(), Not(Contains(AnyOf(HasSubstr("Dropped"), HasSubstr("Lost"),
                                                         HasSubstr("Database write operation failed")))));
    EXPECT_THAT(recorder->messages(), Contains(StartsWith("Wrote 5 kept writes to the database file")));
    EXPECT_EQ(countRows(file(), "message"), 4);
    DatabaseAppStorage restarted(URL::fileURL(file()));
    EXPECT_THAT(restarted.loadMessages(chat), ElementsAre(user("before", 10), user("at the failed commit", 11),
                                                          reply("answered", 12), user("after", 13)));
    EXPECT_EQ(restarted.loadVotes(chat), (ReplyFeedbackStorageType::Votes{{turn, RuvoDomain::ReplyVote::up}}));
    const auto session = restarted.loadSession(chat);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->messages, std::vector<RuvoDomain::SessionMessage>{sessionMessage(11)});
}

TEST_F(FileSystemFaultTests, AFaultAfterTheStartLeavesTheHistoryWholeAndRecordsReferringToItWritable) {
    const AnyChatMessage toolCall = toolCallMessage(11);
    const AnyChatMessage result = toolResultMessage(12);
    struct Case {
        const char* name;
        // Starts the fault on the file; it lasts as long as what it answers.
        std::function<std::shared_ptr<void>(const std::filesystem::path& path)> fault;
    };
    const Case cases[] = {
        {"the file out of reach",
         [](const std::filesystem::path& path) {
             return std::make_shared<FileSystemFault>(path.parent_path(), FileFault::unreachable);
         }},
        {"another program holding the file's lock",
         [](const std::filesystem::path& path) {
             std::shared_ptr<Database> holder = Database::open(path);
             holder->execute("BEGIN EXCLUSIVE TRANSACTION");
             holder->execute(R"(DELETE FROM "chat" WHERE "id" = 'none')");
             return std::shared_ptr<void>(holder);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordAfresh();
        TemporaryFolder data;
        const auto path = data.path() / "ruvo-db.sqlite";
        {
            const auto storage = openStorage(path);
            (void)storage->createChat(chat);
            storage->store(user("question", 10), chat);
            storage->store(toolCall, chat);
        }
        {
            const auto storage = openStorage(path);
            EXPECT_EQ(storage->loadMessages(chat).size(), 2u);
            auto fault = c.fault(path);
            // The chat opened meanwhile shows its history, and the tool call's result is written after it.
            EXPECT_THAT(storage->loadMessages(chat), ElementsAre(user("question", 10), toolCall));
            EXPECT_NO_THROW(storage->store(result, chat));
            EXPECT_THAT(storage->loadMessages(chat), ElementsAre(user("question", 10), toolCall, result));
            fault.reset();
            storage->store(user("after", 13), chat);
        }
        EXPECT_THAT(openStorage(path)->loadMessages(chat),
                    ElementsAre(user("question", 10), toolCall, result, user("after", 13)));
        EXPECT_THAT(recorder->messages(), Not(Contains(AnyOf(HasSubstr("Dropped"), HasSubstr("operation failed")))));
    }
}

TEST_F(FileSystemFaultTests, AJournalLeftByALostCommitIsNotRolledBackIntoAnotherDatabasePutInTheFilesPlace) {
    TemporaryFolder data;
    const auto path = data.path() / "RuvoChat" / "ruvo-db.sqlite";
    const ChatID othersChat(id(3));
    {
        const auto storage = openStorage(path);
        (void)storage->createChat(chat);
        storage->store(user("before", 10), chat);
        storage->store(toolCallMessage(11), chat);
        {
            // Each COMMIT writes its pages and leaves its journal: the file is rolled back at each next opening.
            FileSystemFault fault(data.path(), FileFault::commitLost);
            EXPECT_NO_THROW(storage->store(user("at the lost commit", 12), chat));
            EXPECT_NO_THROW(storage->store(toolResultMessage(13), chat));
            ASSERT_TRUE(std::filesystem::exists(path.string() + "-journal"));
            // A sync tool puts its copy, made elsewhere, in the file's place; the journal stays, naming none.
            const auto copy = folder.path() / "copy.sqlite";
            {
                DatabaseAppStorage other(URL::fileURL(copy));
                (void)other.createChat(othersChat);
                other.store(
                    AnyChatMessage(ChatMessage<UserQuery>(MessageID(id(40)), othersChat, turn,
                                                          UserQuery{"the other's", {}, std::nullopt, std::nullopt})),
                    othersChat);
            }
            std::filesystem::rename(path, data.path() / "moved.sqlite");
            std::filesystem::rename(copy, path);
            EXPECT_NO_THROW(storage->store(user("in the copy", 14), chat));
        }
        storage->store(user("after", 15), chat);
    }
    EXPECT_THAT(recorder->messages(), Contains(StartsWith("Removed " + path.string() + "-journal, left beside")));
    const auto verdict = Database::open(path)->fetchAll("PRAGMA integrity_check");
    ASSERT_EQ(verdict.size(), 1u);
    EXPECT_EQ(*verdict.front()[0].text(), "ok");
    const auto restarted = openStorage(path);
    EXPECT_EQ(restarted->loadMessages(othersChat).size(), 1u);
    EXPECT_THAT(restarted->loadMessages(chat),
                ElementsAre(user("before", 10), toolCallMessage(11), user("at the lost commit", 12),
                            toolResultMessage(13), user("in the copy", 14), user("after", 15)));
}

TEST_F(FileSystemFaultTests, AFileTheSessionFirstReachedByAWriteThatFailedIsNotTakenForAnotherPutInItsPlace) {
    TemporaryFolder data;
    const auto path = data.path() / "RuvoChat" / "ruvo-db.sqlite";
    storeHistory(path);
    const ChatID othersChat(id(3));
    {
        // The start cannot read the file: the session begins its chat again, as the chat does.
        FileSystemFault fault(data.path(), FileFault::cannotOpen);
        const auto storage = openStorage(path);
        (void)storage->createChat(chat);
        EXPECT_NO_THROW(storage->store(user("before the file was read", 20), chat));
        // The first write that reaches the file fails at its COMMIT.
        fault.set(FileFault::commitLost);
        EXPECT_NO_THROW(storage->store(user("at the lost commit", 21), chat));
        const auto copy = folder.path() / "copy.sqlite";
        {
            DatabaseAppStorage other(URL::fileURL(copy));
            (void)other.createChat(othersChat);
            other.store(
                AnyChatMessage(ChatMessage<UserQuery>(MessageID(id(40)), othersChat, turn,
                                                      UserQuery{"the other's", {}, std::nullopt, std::nullopt})),
                othersChat);
        }
        std::filesystem::rename(path, data.path() / "moved.sqlite");
        std::filesystem::rename(copy, path);
        EXPECT_NO_THROW(storage->store(user("in the copy", 22), chat));
        fault.set(FileFault::none);
        storage->store(user("after", 23), chat);
    }
    EXPECT_THAT(recorder->messages(), Not(Contains(AnyOf(HasSubstr("Dropped"), HasSubstr("Lost")))));
    EXPECT_THAT(recorder->messages(),
                Contains(StartsWith("The database file " + path.string() + " is another database than the one")));
    const auto restarted = openStorage(path);
    EXPECT_EQ(restarted->loadMessages(othersChat).size(), 1u);
    // The write that reached the file read its history first: the session showed it, and goes on with it.
    EXPECT_THAT(restarted->loadMessages(chat),
                ElementsAre(user("What takes space?", 10), reply("Your caches.", 11),
                            user("before the file was read", 20), user("at the lost commit", 21),
                            user("in the copy", 22), user("after", 23)));
}

TEST_F(StorageFaultTests, ACardAnsweredWhileWritesWaitKeepsItsPlaceBeforeTheQuestionAfterIt) {
    using State = ConfirmationCard::State;
    {
        FaultyStorage faulted(file(), clock);
        auto& storage = *faulted.storage;
        (void)storage.createChat(chat);
        storage.store(user("What takes space?", 10), chat);
        faulted.set(Fault::full);
        // A second between each: the history's order is the log's, whatever the stamps say.
        const std::function<void()> writes[] = {
            [&] { storage.store(card(State::pending()), chat); },
            [&] { storage.store(user("And the downloads?", 11), chat); },
            [&] { storage.store(card(State::confirmed()), chat); },
        };
        for (const auto& write : writes) {
            clock.advance(1);
            write();
        }
        faulted.set(Fault::none);
        clock.advance(1);
        storage.store(reply("Done.", 12), chat);
    }
    DatabaseAppStorage restarted(URL::fileURL(file()));
    EXPECT_THAT(restarted.loadMessages(chat), ElementsAre(user("What takes space?", 10), card(State::confirmed()),
                                                          user("And the downloads?", 11), reply("Done.", 12)));
}

TEST_F(FileSystemFaultTests, RandomBytesOverPagesWhileWritesWaitCostNoMessage) {
    const auto path = file();
    std::vector<AnyChatMessage> expected;
    {
        const auto storage = openStorage(path);
        (void)storage->createChat(chat);
        // Long texts: every page holds a message or part of one.
        const std::string text(3000, 'x');
        for (int n = 0; n < 40; ++n) {
            expected.push_back(n % 2 == 0 ? message(UserQuery{text, {}, std::nullopt, std::nullopt}, 100 + n, chat)
                                          : message(AssistantReply{text, {}}, 100 + n, chat));
            storage->store(expected.back(), chat);
        }
        {
            FileSystemFault fault(folder.path(), FileFault::full);
            for (int n = 40; n < 45; ++n) {
                expected.push_back(user("waiting", 100 + n));
                storage->store(expected.back(), chat);
            }
            const auto size = std::filesystem::file_size(path);
            const std::uintmax_t pageSize = 4096;
            std::mt19937 random(327);
            std::string noise(2 * pageSize, '\0');
            for (char& byte : noise) {
                byte = static_cast<char>(random());
            }
            std::fstream stream(path, std::ios::in | std::ios::out | std::ios::binary);
            // Pages of earlier messages, which the writes that wait do not touch.
            stream.seekp(static_cast<std::streamoff>(size / 2 / pageSize * pageSize));
            stream.write(noise.data(), static_cast<std::streamsize>(noise.size()));
        }
        expected.push_back(user("after", 200));
        storage->store(expected.back(), chat);
    }
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        EXPECT_EQ(openStorage(path)->loadMessages(chat), expected);
    }
    EXPECT_THAT(recorder->messages(),
                Contains(StartsWith("The database file " + path.string() + " is damaged; it is kept as ")));
}

TEST_F(FileSystemFaultTests, AFileOfTheUsersInAFolderTheyMayNotWriteIsWrittenWithItsJournalInMemory) {
    // A folder owned by another user: as root, whom modes do not bind, the case runs as an unprivileged uid.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto chatFolder = folder.path() / "RuvoChat";
    const auto path = chatFolder / "ruvo-db.sqlite";
    std::filesystem::create_directory(chatFolder);
    storeHistory(path);
    const auto check = [&] {
        becomeUserOfAFolderTheyMayNotWrite(chatFolder, path);
        {
            const auto storage = openStorage(path);
            storeTurn(*storage, 20);
        }
        const auto stored = storedQuestions(path);
        if (stored != std::vector<std::string>{"What takes space?", "question"}) {
            std::fprintf(stderr, "stored %zu questions\n", stored.size());
            std::_Exit(1);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(check(), testing::ExitedWithCode(0), "");
}

TEST_F(FileSystemFaultTests, AChatFolderOfAnotherUsersIsNotWrittenInAndTheSessionGoesOnInMemory) {
    // A folder another user owns, who could read what is written there or plant the chats shown: as root, whom modes
    // do not bind, the case runs as an unprivileged uid beside another; otherwise the folder is one others may write.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto chatFolder = folder.path() / "RuvoChat";
    const auto path = chatFolder / "ruvo-db.sqlite";
    std::filesystem::create_directory(chatFolder);
    storeHistory(path);
    const auto check = [&] {
        if (::geteuid() == 0) {
            constexpr uid_t nobody = 65534;
            constexpr uid_t another = 65533;
            if (::chown(folder.path().c_str(), nobody, nobody) != 0 || ::chown(path.c_str(), nobody, nobody) != 0 ||
                ::chown(chatFolder.c_str(), another, another) != 0 || ::chmod(chatFolder.c_str(), 0755) != 0 ||
                ::setresgid(nobody, nobody, nobody) != 0 || ::setresuid(nobody, nobody, nobody) != 0) {
                std::fputs("cannot become uid 65534\n", stderr);
                std::_Exit(2);
            }
        } else if (::chmod(chatFolder.c_str(), 0775) != 0) {
            std::_Exit(2);
        }
        const auto entries = [&] {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(chatFolder)) {
                names.push_back(entry.path().filename().string());
            }
            std::ranges::sort(names);
            return names;
        };
        const auto before = entries();
        {
            const auto storage = openStorage(path);
            (void)storage->createChat(chat);
            storage->setActiveChat(chat);
            storeTurn(*storage, 20);
            if (storage->loadMessages(chat).size() != 2) {
                std::fputs("the session's messages are not kept\n", stderr);
                std::_Exit(1);
            }
        }
        const auto stored = storedQuestions(path);
        const std::string named = "the chat folder " + chatFolder.string() + " is owned by ";
        const auto said = std::ranges::count_if(
            recorder->messages(), [&](const std::string& line) { return line.find(named) != std::string::npos; });
        if (stored != std::vector<std::string>{"What takes space?"} || entries() != before || said != 1) {
            std::fprintf(stderr, "stored %zu questions, %zu names in the folder, %zu lines naming it:\n", stored.size(),
                         entries().size(), static_cast<std::size_t>(said));
            for (const auto& line : recorder->messages()) {
                std::fprintf(stderr, "%s\n", line.c_str());
            }
            std::_Exit(1);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(check(), testing::ExitedWithCode(0), "");
}

TEST_F(FileSystemFaultTests, ADamagedFileThatCannotBeSetAsideIsWrittenAfreshWithEveryRecordItStillHolds) {
    // The user's file in a folder owned by another user, with its journal in memory: a crash in a write may damage
    // it, and no copy can be set aside beside it. As root, whom modes do not bind, the case runs as uid 65534.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto chatFolder = folder.path() / "RuvoChat";
    const auto path = chatFolder / "ruvo-db.sqlite";
    std::filesystem::create_directory(chatFolder);
    // Rows a page holds several of: a damaged page costs the rows on it alone.
    const std::string text(500, 'x');
    {
        const auto storage = openStorage(path);
        (void)storage->createChat(chat);
        for (int n = 0; n < 60; ++n) {
            storage->store(message(UserQuery{text, {}, std::nullopt, std::nullopt}, 100 + n, chat), chat);
        }
    }
    {
        const auto size = std::filesystem::file_size(path);
        std::fstream stream(path, std::ios::in | std::ios::out | std::ios::binary);
        stream.seekp(static_cast<std::streamoff>(size / 2 / 4096 * 4096));
        const std::string garbage(4096, '\x5a');
        stream.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    const auto check = [&] {
        becomeUserOfAFolderTheyMayNotWrite(chatFolder, path);
        std::size_t shown = 0;
        {
            const auto storage = openStorage(path);
            shown = storage->loadMessages(chat).size();
            if (shown < 45) {
                std::fprintf(stderr, "the start after the damage shows %zu of 60 messages\n", shown);
                std::_Exit(1);
            }
            storage->store(user("after the damage", 200), chat);
        }
        const auto messages = openStorage(path)->loadMessages(chat);
        if (messages.size() != shown + 1 || messages.back() != user("after the damage", 200)) {
            std::fprintf(stderr, "the next start shows %zu messages\n", messages.size());
            std::_Exit(1);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(check(), testing::ExitedWithCode(0), "");
}

/// The files where closes kept what the file could not take, in the test's runtime folder.
std::vector<std::filesystem::path> keptWrites(const std::filesystem::path& runtime) {
    std::vector<std::filesystem::path> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(runtime / "RuvoChat", ignored)) {
        if (entry.path().string().ends_with(".pending.sqlite")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

/// Waits until no descriptor of the process names a file under `folder`: a writer left in a stalled mount ended.
void awaitNoFileOpenUnder(const std::filesystem::path& folder) {
    const auto anyOpen = [&] {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ignored)) {
            if (std::filesystem::read_symlink(entry.path(), ignored).string().starts_with(folder.string())) {
                return true;
            }
        }
        return false;
    };
    while (anyOpen()) {
        std::this_thread::yield();
    }
}

TEST_F(FileSystemFaultTests, WritesTheFileCannotTakeAtTheCloseAreKeptAndReachItAtTheNextStart) {
    using State = ConfirmationCard::State;
    struct Case {
        const char* name;
        FileFault fault;
        bool stalls; // every access hangs until the link is back
    };
    const Case cases[] = {{"a file that stops answering", FileFault::unreachable, true},
                          {"a full disk", FileFault::full, false},
                          {"a file out of reach", FileFault::unreachable, false}};
    const std::vector<AnyChatMessage> expected = {
        user("What takes space?", 10), reply("Your caches.", 11), card(State::cleaned("586.0 MB")),
        user("question", 20),          toolCallMessage(21),       toolResultMessage(22)};
    const ReplyFeedbackStorageType::Votes votes{{turn, RuvoDomain::ReplyVote::up}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder data;
        const auto path = caseWithHistory(data);
        {
            auto storage = openStorage(path);
            storage->store(card(State::pending()), chat);
            FileSystemFault fault(data.path(), c.fault);
            const auto link = c.stalls ? stallAccesses() : nullptr;
            storage->store(user("question", 20), chat);
            storage->store(toolCallMessage(21), chat);
            storage->store(toolResultMessage(22), chat);
            storage->store(card(State::cleaned("586.0 MB")), chat);
            storage->storeVote(RuvoDomain::ReplyVote::up, turn, chat);
            EXPECT_EQ(storage->loadMessages(chat), expected);
            storage.reset();
            if (link) {
                link->comeBack();
            }
            awaitNoFileOpenUnder(data.path());
        }
        const auto kept = keptWrites(runtime.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_THAT(recorder->messages(),
                    Contains(StartsWith("Kept the 5 writes that waited for the database file " + path.string() +
                                        " in " + kept.front().string() + ", which could not take them")));
        EXPECT_EQ(modeOf(runtime.path() / "RuvoChat"), 0700u);
        EXPECT_EQ(modeOf(kept.front()), 0600u);
        // What was kept is the log's writes the file did not take, in their order, naming the database inside.
        {
            const auto keptFile = Database::openUnconfigured(kept.front(), Database::OpenMode::readOnly);
            EXPECT_EQ(keptFile->fetchOne(R"(SELECT "database" FROM "keptFor")")->decode<std::string>("database"),
                      path.string());
            EXPECT_EQ(keptFile->fetchOne(R"(SELECT COUNT(DISTINCT "write") AS "n" FROM "keptChange")")
                          ->decode<std::int64_t>("n"),
                      5);
        }

        // The fault is gone: the next start takes what was kept into the file, and no more is kept.
        {
            const auto restarted = openStorage(path);
            EXPECT_EQ(restarted->loadMessages(chat), expected);
            EXPECT_EQ(restarted->loadVotes(chat), votes);
        }
        EXPECT_THAT(recorder->messages(), Contains("Took the 5 writes kept in " + kept.front().string() +
                                                   " into the database file " + path.string()));
        EXPECT_FALSE(std::filesystem::exists(kept.front()));
        EXPECT_EQ(storedQuestions(path), (std::vector<std::string>{"What takes space?", "question"}));
        EXPECT_EQ(countRows(path, "message"), 6);
        EXPECT_EQ(countRows(path, "toolCallResult"), 1);
        EXPECT_EQ(countRows(path, "replyVote"), 1);
        EXPECT_EQ(openStorage(path)->loadMessages(chat), expected);
    }
}

TEST_F(FileSystemFaultTests, KeptWritesAFileStillFaultyCannotTakeStayKeptAndShow) {
    struct Case {
        const char* name;
        FileFault fault;
        bool fromTheOpening; // a read-only file is one opened so
        bool readable;       // its history shows beside what was kept
        bool besideTheFile;  // kept on the file's file system, taken once the file answers: no private runtime folder
    };
    const Case cases[] = {{"a full disk", FileFault::full, false, true, false},
                          {"a file out of reach", FileFault::unreachable, false, false, false},
                          {"a read-only file", FileFault::readOnly, true, true, false},
                          {"a full disk, kept beside the file", FileFault::full, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder data;
        const auto path = caseWithHistory(data);
        ASSERT_EQ(::chmod(runtime.path().c_str(), c.besideTheFile ? 0755 : 0700), 0);
        const auto keptFiles = [&] { return keptWrites(c.besideTheFile ? state.path() / "state" : runtime.path()); };
        std::optional<FileSystemFault> fault;
        if (c.fromTheOpening) {
            fault.emplace(data.path(), c.fault);
        }
        {
            const auto storage = openStorage(path);
            (void)storage->loadMessages(chat);
            if (!fault) {
                fault.emplace(data.path(), c.fault);
            }
            storage->store(user("kept", 20), chat);
        }
        const auto kept = keptFiles();
        ASSERT_EQ(kept.size(), 1u);
        {
            const auto storage = openStorage(path);
            std::vector<AnyChatMessage> shown = {user("What takes space?", 10), reply("Your caches.", 11)};
            if (!c.readable) {
                shown.clear();
            }
            shown.push_back(user("kept", 20));
            EXPECT_EQ(storage->loadMessages(chat), shown);
            storage->store(user("kept too", 21), chat);
        }
        EXPECT_EQ(keptFiles(), kept);
        EXPECT_THAT(recorder->messages(), Not(Contains(HasSubstr("Took the "))));

        fault.reset();
        EXPECT_THAT(openStorage(path)->loadMessages(chat),
                    ElementsAre(user("What takes space?", 10), reply("Your caches.", 11), user("kept", 20),
                                user("kept too", 21)));
        EXPECT_THAT(keptFiles(), IsEmpty());
        EXPECT_EQ(storedQuestions(path), (std::vector<std::string>{"What takes space?", "kept", "kept too"}));
    }
}

TEST_F(FileSystemFaultTests, KeptWritesThatCannotBeReadAreSetAsideAndTheFileGoesOn) {
    const auto path = file();
    storeHistory(path);
    {
        FileSystemFault fault(folder.path(), FileFault::full);
        openStorage(path)->store(user("kept", 20), chat);
    }
    const auto kept = keptWrites(runtime.path());
    ASSERT_EQ(kept.size(), 1u);
    std::ofstream(kept.front(), std::ios::binary | std::ios::trunc) << std::string(8192, '\xff');

    EXPECT_THAT(openStorage(path)->loadMessages(chat),
                ElementsAre(user("What takes space?", 10), reply("Your caches.", 11)));
    const auto aside = kept.front().parent_path() / (kept.front().stem().stem().string() + ".pending.damaged-1.sqlite");
    EXPECT_EQ(readFile(aside), std::string(8192, '\xff'));
    EXPECT_THAT(keptWrites(runtime.path()), IsEmpty());
    EXPECT_THAT(recorder->messages(), Contains(StartsWith("The writes kept for the database file " + path.string() +
                                                          " in " + kept.front().string() +
                                                          " cannot be read; they are set aside as " + aside.string())));
}

TEST_F(FileSystemFaultTests, WritesAreKeptOnlyInAFolderOfTheUsersAlone) {
    const auto openToOthers = [](const std::filesystem::path& folder) {
        return std::filesystem::create_directories(folder) && ::chmod(folder.c_str(), 0755) == 0;
    };
    struct Case {
        const char* name;
        // Makes the runtime and the state folder as the case has them; false: not for this user.
        std::function<bool(const std::filesystem::path& runtime, const std::filesystem::path& state)> make;
        bool stateWrong; // the state folder is not the user's alone either
    };
    const Case cases[] = {
        {"a runtime folder others may enter",
         [](const auto& runtime, const auto&) { return ::chmod(runtime.c_str(), 0755) == 0; }, false},
        {"a folder of kept writes others may enter",
         [&](const auto& runtime, const auto&) { return openToOthers(runtime / "RuvoChat"); }, false},
        // Only root may give a folder to another user.
        {"a folder of kept writes another user owns",
         [](const auto& runtime, const auto&) {
             return ::geteuid() == 0 && std::filesystem::create_directory(runtime / "RuvoChat") &&
                    ::chown((runtime / "RuvoChat").c_str(), 65534, 65534) == 0;
         },
         false},
        {"a state folder others may enter too",
         [&](const auto& runtime, const auto& state) {
             return ::chmod(runtime.c_str(), 0755) == 0 && openToOthers(state / "RuvoChat");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordAfresh();
        TemporaryFolder data;
        TemporaryFolder otherRuntime;
        const auto state = data.path() / "state";
        const bool stateWrong = c.stateWrong;
        if (!c.make(otherRuntime.path(), state)) {
            continue;
        }
        // The state folder beside the database is on its file system: the last place, used once the file answered
        // the close.
        const Platform::Foundation::Testing::ScopedEnvironmentVariable runtimeFolder("XDG_RUNTIME_DIR",
                                                                                     otherRuntime.path().c_str());
        const Platform::Foundation::Testing::ScopedEnvironmentVariable stateFolder("XDG_STATE_HOME", state.c_str());
        const auto path = data.path() / "ruvo-db.sqlite";
        storeHistory(path);
        {
            FileSystemFault fault(data.path(), FileFault::full);
            openStorage(path)->store(user("kept", 20), chat);
        }
        EXPECT_THAT(keptWrites(otherRuntime.path()), IsEmpty());
        if (stateWrong) {
            EXPECT_THAT(keptWrites(state), IsEmpty());
            EXPECT_THAT(recorder->messages(),
                        Contains(AllOf(
                            StartsWith("Lost the 1 writes that waited for the database file " + path.string() +
                                       ", which could not take them: "),
                            HasSubstr("; they could not be kept elsewhere: XDG_RUNTIME_DIR"),
                            HasSubstr("is not the user's alone: its mode is 0755"),
                            EndsWith((state / "RuvoChat").string() + " is not the user's alone: its mode is 0755"))));
            continue;
        }
        const auto kept = keptWrites(state);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(modeOf(state / "RuvoChat"), 0700u);
        EXPECT_EQ(modeOf(kept.front()), 0600u);
        EXPECT_THAT(recorder->messages(), Contains(StartsWith("Kept the 1 writes that waited for the database file " +
                                                              path.string() + " in " + kept.front().string())));
        EXPECT_THAT(openStorage(path)->loadMessages(chat),
                    ElementsAre(user("What takes space?", 10), reply("Your caches.", 11), user("kept", 20)));
        EXPECT_THAT(keptWrites(state), IsEmpty());
    }
}

} // namespace
} // namespace RuvoPersistence

namespace RuvoPersistence {
namespace {

/// Reads what a start of the chat reads before it decides whether to begin a chat: the active one, if the store knows
/// it; no chat when it knows none.
std::optional<ChatID> chatAtAStart(RuvoDomain::ChatStorageType& storage) {
    const auto active = storage.loadActiveChatID();
    const auto chats = storage.loadAllChats();
    if (active && std::ranges::find(chats, RuvoDomain::Chat(*active)) != chats.end()) {
        return active;
    }
    return std::nullopt;
}

TEST_F(FileSystemFaultTests, AFirstReadingThatTakesSecondsIsWaitedForByTheReadsAndTheStartDuringIt) {
    const auto path = file();
    const std::vector<AnyChatMessage> history = storeExchanges(path, 20, 100);
    // Every call of the file takes a fifth of a second: the reading takes seconds, and answers all along.
    recordAfresh();
    FileSystemFault fault(folder.path(), FileFault::slow);
    FaultyFileSystem::shared().setOnAccess(
        [clock = steady] { clock->advance(Platform::Concurrency::Duration::milliseconds(std::int64_t{200})); });
    const auto start = steady->shown();
    const auto storage = openUnsettled(path);
    EXPECT_EQ(chatAtAStart(*storage), chat);
    EXPECT_EQ(storage->loadMessages(chat), history);
    EXPECT_GT(steady->shown() - start, Platform::Concurrency::Duration::seconds(std::int64_t{2}));
    EXPECT_THAT(recorder->messages(), Not(Contains(HasSubstr("Created chat"))));
}

TEST_F(FileSystemFaultTests, AFirstReadingThatFailsOnceIsTriedAgainAtOnce) {
    const auto path = file();
    storeHistory(path);
    // The file servant killed as the reading began: the calls it was making fail, the next child's answer.
    FileSystemFault fault(folder.path(), FileFault::readError);
    std::atomic<int> openings = 0;
    FaultyFileSystem::shared().setOnOpen([&] {
        if (++openings == 2) {
            fault.set(FileFault::none);
        }
    });
    const auto storage = openUnsettled(path);
    EXPECT_EQ(chatAtAStart(*storage), chat);
    EXPECT_EQ(storage->loadMessages(chat).size(), 2u);
}

TEST_F(FileSystemFaultTests, AChatBegunWhileTheFileDidNotAnswerGoesOnInTheChatTheFileHoldsOnceItIsRead) {
    const auto path = file();
    storeHistory(path);
    const ChatID begun(id(50));
    const AnyChatMessage typed = message(UserQuery{"typed meanwhile", {}, std::nullopt, std::nullopt}, 51, begun);
    {
        // The file does not answer at the start: the chat's start finds no chat, and begins one.
        FileSystemFault fault(folder.path(), FileFault::unreachable);
        const auto link = stallAccesses();
        const auto storage = openUnsettled(path);
        ASSERT_EQ(chatAtAStart(*storage), std::nullopt);
        (void)storage->createChat(begun);
        storage->setActiveChat(begun);
        storage->store(typed, begun);
        storage->appendSessionMessages({sessionMessage(51)}, begun, clock.now());
        fault.set(FileFault::none);
        link->comeBack();
        // Once the file is read, its chat is the one shown, with what was written meanwhile after its history.
        EXPECT_EQ(storage->loadActiveChatID(), chat);
        const auto joined = message(UserQuery{"typed meanwhile", {}, std::nullopt, std::nullopt}, 51, chat);
        EXPECT_THAT(storage->loadMessages(chat),
                    ElementsAre(user("What takes space?", 10), reply("Your caches.", 11), joined));
        // A write for the chat begun goes on in the file's.
        storage->store(message(AssistantReply{"answered", {}}, 52, begun), begun);
        EXPECT_EQ(storage->loadMessages(chat).size(), 4u);
    }
    const auto restarted = openStorage(path);
    EXPECT_EQ(chatAtAStart(*restarted), chat);
    EXPECT_EQ(restarted->loadAllChats(), std::vector<RuvoDomain::Chat>{RuvoDomain::Chat(chat)});
    EXPECT_EQ(restarted->loadMessages(chat).size(), 4u);
    EXPECT_EQ(restarted->loadSession(chat)->messages, std::vector<RuvoDomain::SessionMessage>{sessionMessage(51)});
}

TEST_F(FileSystemFaultTests, AChatBegunInASessionThatNeverReadTheFileKeepsItsMessagesAtTheNextStart) {
    const auto path = file();
    storeHistory(path);
    const ChatID begun(id(50));
    const AnyChatMessage typed = message(UserQuery{"typed meanwhile", {}, std::nullopt, std::nullopt}, 51, begun);
    {
        FileSystemFault fault(folder.path(), FileFault::cannotOpen);
        const auto storage = openStorage(path);
        ASSERT_EQ(chatAtAStart(*storage), std::nullopt);
        (void)storage->createChat(begun);
        storage->setActiveChat(begun);
        storage->store(typed, begun);
    }
    // The chat shown in that session, with what was asked in it, is the one the next start shows; the file's own
    // chat keeps its history.
    const auto restarted = openStorage(path);
    EXPECT_EQ(chatAtAStart(*restarted), begun);
    EXPECT_THAT(restarted->loadMessages(begun), ElementsAre(typed));
    EXPECT_EQ(restarted->loadMessages(chat).size(), 2u);
}

TEST_F(FileSystemFaultTests, AWriteIsDoneOnceItIsInTheLogWhateverTheFileDoes) {
    const auto path = file();
    storeHistory(path);
    const auto storage = openUnsettled(path);
    ASSERT_EQ(storage->loadMessages(chat).size(), 2u);
    // A network home whose every call hangs: no write waits for it, however many a turn makes.
    FileSystemFault fault(folder.path(), FileFault::unreachable);
    const auto link = stallAccesses();
    const auto before = steady->shown();
    storeTurn(*storage, 20);
    storeTurn(*storage, 30);
    EXPECT_EQ(steady->shown(), before);
    EXPECT_EQ(storage->loadMessages(chat).size(), 6u);
    link->comeBack();
}

TEST_F(FileSystemFaultTests, AReadWaitsForTheFileToBeLookedAtNotForItToTakeTheWritesBeforeIt) {
    const auto path = file();
    storeHistory(path);
    const auto storage = openUnsettled(path);
    ASSERT_EQ(storage->loadMessages(chat).size(), 2u);
    // A network home that answers every call, each write of the file held until the read after the turn has
    // answered: the view holds the turn, so the read has only the file looked at for what others committed.
    std::promise<void> answered;
    const std::shared_future<void> read = answered.get_future().share();
    std::atomic<bool> heldInVain = false;
    FileSystemFault fault(folder.path(), FileFault::none);
    FaultyFileSystem::shared().setOnWrite([&](const char*) {
        if (!heldInVain && read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            heldInVain = true;
        }
    });
    storeTurn(*storage, 20);
    EXPECT_EQ(storage->loadMessages(chat).size(), 4u);
    answered.set_value();
    EXPECT_TRUE(storage->settled());
    FaultyFileSystem::shared().setOnWrite({});
    EXPECT_FALSE(heldInVain) << "the read waited for a write of the file";
    EXPECT_EQ(storedQuestions(path), (std::vector<std::string>{"What takes space?", "question"}));
}

TEST_F(FileSystemFaultTests, AReadOfAFileTheSessionFollowsLooksAtItInOneTransaction) {
    // On a network home each call of the file is a round trip: a read's look at what others committed is one read
    // transaction, as another connection's own look is.
    const auto path = file();
    storeHistory(path);
    const auto storage = openUnsettled(path);
    ASSERT_EQ(storage->loadMessages(chat).size(), 2u);
    ASSERT_TRUE(storage->settled());
    std::atomic<int> calls = 0;
    FileSystemFault fault(folder.path(), FileFault::slow); // every call answers, after the count
    FaultyFileSystem::shared().setOnAccess([&] { ++calls; });
    {
        const auto other = Database::open(path.string());
        other->inReadTransaction([](Database& db) {
            (void)db.fetchOne(R"(SELECT 1 FROM "sqlite_master" LIMIT 1)");
            (void)db.fetchOne("PRAGMA data_version");
        });
    }
    const int oneLook = calls.exchange(0);
    ASSERT_GT(oneLook, 0);
    EXPECT_EQ(storage->loadMessages(chat).size(), 2u);
    FaultyFileSystem::shared().setOnAccess({});
    EXPECT_LE(calls.load(), oneLook);
}

TEST_F(FileSystemFaultTests, ADeletionTheFileCouldNotTakeHoldsThroughTheCloseThatKeepsItAndTheStartsAfter) {
    const auto path = file();
    const ChatID other(id(3));
    const TurnID otherTurn(id(4));
    {
        const auto storage = openStorage(path);
        (void)storage->createChat(chat);
        (void)storage->createChat(other);
        storage->setActiveChat(chat);
        storeTurn(*storage, 10);
        storage->storeVote(RuvoDomain::ReplyVote::down, otherTurn, chat);
        storage->store(message(UserQuery{"the other chat's", {}, std::nullopt, std::nullopt}, 20, other), other);
    }
    {
        // The disk is full: the deleted chat, the vote withdrawn and the vote changed wait for the file.
        FileSystemFault fault(folder.path(), FileFault::full);
        const auto storage = openStorage(path);
        storage->deleteChat(other);
        storage->storeVote(std::nullopt, turn, chat);
        storage->storeVote(RuvoDomain::ReplyVote::up, otherTurn, chat);
    }
    ASSERT_EQ(keptWrites(runtime.path()).size(), 1u);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        const auto restarted = openStorage(path);
        EXPECT_EQ(restarted->loadAllChats(), std::vector<RuvoDomain::Chat>{RuvoDomain::Chat(chat)});
        EXPECT_THAT(restarted->loadMessages(other), IsEmpty());
        EXPECT_EQ(restarted->loadVotes(chat),
                  (ReplyFeedbackStorageType::Votes{{otherTurn, RuvoDomain::ReplyVote::up}}));
    }
    EXPECT_EQ(countRows(path, "chat"), 1);
    EXPECT_THAT(keptWrites(runtime.path()), IsEmpty());
}

TEST_F(FileSystemFaultTests, WritesKeptWhileAnotherDatabaseOrNoneStoodInTheFilesPlaceReachItWithTheirHistory) {
    const ChatID othersChat(id(3));
    struct Case {
        const char* name;
        bool another;
        bool afterTheClose; // met by the next start alone: the kept writes stand without the history they were made on
    };
    for (const Case& c :
         {Case{"another database in the file's place", true, false}, Case{"no file at its path", false, false},
          Case{"another database in the file's place after the close", true, true},
          Case{"no file at its path after the close", false, true}}) {
        SCOPED_TRACE(c.name);
        TemporaryFolder data;
        const auto path = caseWithHistory(data);
        FileSystemFault fault(data.path(), FileFault::none);
        const auto replace = [&] {
            std::filesystem::rename(path, data.path() / "moved.sqlite");
            if (c.another) {
                const auto copy = folder.path() / "copy.sqlite";
                {
                    DatabaseAppStorage other(URL::fileURL(copy));
                    (void)other.createChat(othersChat);
                    other.store(AnyChatMessage(
                                    ChatMessage<UserQuery>(MessageID(id(40)), othersChat, turn,
                                                           UserQuery{"the other's", {}, std::nullopt, std::nullopt})),
                                othersChat);
                }
                std::filesystem::rename(copy, path);
            }
        };
        {
            const auto storage = openStorage(path);
            EXPECT_EQ(storage->loadMessages(chat).size(), 2u);
            if (!c.afterTheClose) {
                replace();
            }
            // The file at the path cannot take the writes made on the session's history, up to the close.
            fault.set(FileFault::full);
            storage->store(user("kept", 20), chat);
            storage->storeVote(RuvoDomain::ReplyVote::up, turn, chat);
        }
        if (c.afterTheClose) {
            replace();
        }
        fault.set(FileFault::none);
        const auto restarted = openStorage(path);
        if (c.afterTheClose) {
            // The history stays in the file moved away; what the session wrote is in its chat at the path.
            EXPECT_THAT(restarted->loadMessages(chat), ElementsAre(user("kept", 20)));
        } else {
            EXPECT_THAT(restarted->loadMessages(chat),
                        ElementsAre(user("What takes space?", 10), reply("Your caches.", 11), user("kept", 20)));
        }
        EXPECT_EQ(restarted->loadVotes(chat), (ReplyFeedbackStorageType::Votes{{turn, RuvoDomain::ReplyVote::up}}));
        EXPECT_EQ(restarted->loadMessages(othersChat).size(), c.another ? 1u : 0u);
        EXPECT_THAT(recorder->messages(), Not(Contains(AnyOf(HasSubstr("Dropped"), HasSubstr("Lost")))));
        EXPECT_THAT(keptWrites(runtime.path()), IsEmpty());
    }
}

TEST_F(FileSystemFaultTests, ADeletionWaitingWhenTheFileIsFoundDamagedHoldsInTheFreshFile) {
    const auto path = file();
    const ChatID other(id(3));
    const auto storage = openStorage(path);
    (void)storage->createChat(chat);
    (void)storage->createChat(other);
    storage->setActiveChat(chat);
    // Long texts: the damaged page holds one of them, not the chats' rows.
    const std::string text(3000, 'x');
    for (int n = 0; n < 10; ++n) {
        storage->store(message(UserQuery{text, {}, std::nullopt, std::nullopt}, 100 + n, n % 2 == 0 ? chat : other),
                       n % 2 == 0 ? chat : other);
    }
    storage->storeVote(RuvoDomain::ReplyVote::up, turn, chat);
    {
        FileSystemFault fault(folder.path(), FileFault::full);
        storage->deleteChat(other);
        storage->storeVote(std::nullopt, turn, chat);
        damageTable(path, "userMessage");
    }
    storage->store(user("after", 200), chat);
    EXPECT_THAT(recorder->messages(),
                Contains(StartsWith("The database file " + path.string() + " is damaged; it is kept as ")));
    const auto restarted = openStorage(path);
    EXPECT_EQ(restarted->loadAllChats(), std::vector<RuvoDomain::Chat>{RuvoDomain::Chat(chat)});
    EXPECT_THAT(restarted->loadVotes(chat), IsEmpty());
    EXPECT_EQ(restarted->loadMessages(chat).size(), 6u);
}

TEST_F(FileSystemFaultTests, TwoKeptFilesWhoseNamesCollideAreEachTakenOnlyByTheDatabaseTheyName) {
    TemporaryFolder data;
    const auto mine = data.path() / "mine" / "ruvo-db.sqlite";
    const auto theirs = data.path() / "theirs" / "ruvo-db.sqlite";
    const auto keep = [&](const std::filesystem::path& path, const char* text, int n) {
        recordAfresh();
        if (!std::filesystem::exists(path)) {
            storeHistory(path);
        }
        FileSystemFault fault(path.parent_path(), FileFault::full);
        openStorage(path)->store(user(text, n), chat);
        const auto kept = keptWrites(runtime.path());
        return kept.empty() ? std::filesystem::path() : kept.back();
    };
    // Where my database keeps its writes; the next start takes them.
    const auto myName = keep(mine, "my first question", 40);
    ASSERT_FALSE(myName.empty());
    (void)openStorage(mine)->loadAllChats();
    // As if the two paths had the same name: their kept file stands where mine go.
    const auto theirName = keep(theirs, "their question", 30);
    const std::string theirKept = readFile(theirName);
    std::filesystem::rename(theirName, myName);
    (void)keep(mine, "my question", 41);
    EXPECT_EQ(readFile(myName), theirKept);
    EXPECT_THAT(openStorage(mine)->loadMessages(chat),
                ElementsAre(user("What takes space?", 10), reply("Your caches.", 11), user("my first question", 40),
                            user("my question", 41)));
    // Theirs is left as it was, for them alone.
    ASSERT_EQ(keptWrites(runtime.path()), std::vector<std::filesystem::path>{myName});
    std::filesystem::rename(myName, theirName);
    EXPECT_THAT(openStorage(theirs)->loadMessages(chat),
                ElementsAre(user("What takes space?", 10), reply("Your caches.", 11), user("their question", 30)));
    EXPECT_THAT(keptWrites(runtime.path()), IsEmpty());
}

TEST_F(FileSystemFaultTests, TwoSessionsOfOneDatabaseThatEachKeepWritesKeepThemBothForTheNextStart) {
    // A second copy whose folder the lock refuses keeps its writes for the same database as the first: the close
    // that comes last takes another name rather than the first one's kept file, which holds writes of its own.
    TemporaryFolder data;
    const auto path = data.path() / "RuvoChat" / "ruvo-db.sqlite";
    storeHistory(path);
    {
        FileSystemFault fault(path.parent_path(), FileFault::full);
        auto first = openUnsettled(path);
        first->store(user("the first copy's question", 40), chat);
        auto second = openUnsettled(path);
        second->store(user("the second copy's question", 41), chat);
        first.reset();
        second.reset();
    }
    EXPECT_EQ(keptWrites(runtime.path()).size(), 2U);
    EXPECT_THAT(openStorage(path)->loadMessages(chat),
                ElementsAre(user("What takes space?", 10), reply("Your caches.", 11),
                            user("the first copy's question", 40), user("the second copy's question", 41)));
    EXPECT_THAT(keptWrites(runtime.path()), IsEmpty());
}

TEST_F(FileSystemFaultTests, TheKeptWritesFolderIsCheckedAtTheCloseAsAtTheStartAndALinkInItsPlaceIsNotFollowed) {
    struct Case {
        const char* name;
        // Done to the runtime folder's folder of kept writes while the session runs.
        std::function<void(const std::filesystem::path& folder, const std::filesystem::path& elsewhere)> meanwhile;
    };
    const Case cases[] = {
        {"swapped for a link to another folder",
         [](const auto& folder, const auto& elsewhere) {
             std::filesystem::remove_all(folder);
             std::filesystem::create_directory_symlink(elsewhere, folder);
         }},
        {"made open to others",
         [](const auto& folder, const auto&) {
             std::filesystem::create_directories(folder);
             ::chmod(folder.c_str(), 0755);
         }},
        // It cannot take the file: a full folder says the same.
        {"unable to take the file",
         [](const auto& folder, const auto&) {
             std::filesystem::create_directories(folder);
             ::chmod(folder.c_str(), 0500);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (::geteuid() == 0 && std::string_view(c.name) == "unable to take the file") {
            continue; // modes do not bind root
        }
        recordAfresh();
        TemporaryFolder data;
        TemporaryFolder elsewhere;
        const auto state = data.path() / "state";
        const Platform::Foundation::Testing::ScopedEnvironmentVariable stateFolder("XDG_STATE_HOME", state.c_str());
        const auto path = data.path() / "ruvo-db.sqlite";
        storeHistory(path);
        ASSERT_EQ(::chmod(elsewhere.path().c_str(), 0700), 0);
        {
            FileSystemFault fault(data.path(), FileFault::full);
            const auto storage = openStorage(path);
            storage->store(user("kept", 20), chat);
            c.meanwhile(runtime.path() / "RuvoChat", elsewhere.path());
        }
        ::chmod((runtime.path() / "RuvoChat").c_str(), 0700);
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
        const auto kept = keptWrites(state);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_THAT(recorder->messages(),
                    Contains(AllOf(StartsWith("Kept the 1 writes that waited for the database file " + path.string() +
                                              " in " + kept.front().string()))));
        EXPECT_THAT(openStorage(path)->loadMessages(chat),
                    ElementsAre(user("What takes space?", 10), reply("Your caches.", 11), user("kept", 20)));
        std::error_code ignored;
        std::filesystem::remove_all(runtime.path() / "RuvoChat", ignored);
    }
}

TEST_F(FileSystemFaultTests, TheCloseReadsBackWhatTheSessionWroteRatherThanTheWholeFile) {
    const auto path = file();
    {
        const auto storage = openStorage(path);
        (void)storage->createChat(chat);
        const std::string text(2000, 'x');
        for (int n = 0; n < 300; ++n) {
            storage->store(message(UserQuery{text, {}, std::nullopt, std::nullopt}, 100 + n, chat), chat);
        }
    }
    const auto pages = std::filesystem::file_size(path) / 4096;
    std::atomic<std::size_t> accesses = 0;
    FileSystemFault fault(folder.path(), FileFault::none);
    // Its pages are read from the file, not from a cache that holds them all.
    auto storage = openUnsettled(path, [](Database& db) { db.execute("PRAGMA cache_size = 10"); });
    storage->store(user("one more", 900), chat);
    settle(*storage);
    storage->store(user("the last", 901), chat);
    settle(*storage);
    fault.set(FileFault::slow);
    FaultyFileSystem::shared().setOnAccess([&] { ++accesses; });
    storage.reset();
    EXPECT_LT(accesses.load(), pages / 4) << "of " << pages << " pages";
    EXPECT_EQ(storedQuestions(path).back(), "the last");
}

} // namespace
} // namespace RuvoPersistence

namespace RuvoPersistence {
namespace {

/// The questions of `chat` a damaged file still yields to scans of its tables from each end, their rows of "message"
/// and "userMessage" matched: what a start must show of it.
std::set<std::string> questionsScansYield(const std::filesystem::path& path, const ChatID& chat) {
    const auto db = Database::openUnconfigured(path, Database::OpenMode::readOnly);
    const auto scan = [&](const std::string& sql) {
        std::vector<Platform::SQLite::Row> rows;
        for (const char* order : {" ASC", " DESC"}) {
            try {
                const auto statement = db->makeStatement(sql + order);
                while (statement->step()) {
                    rows.push_back(statement->row());
                }
            } catch (...) {
                // The rows past the damage, from this end.
            }
        }
        return rows;
    };
    std::set<std::string> ofChat;
    for (const auto& row : scan(R"(SELECT "id", "chatID" FROM "message" NOT INDEXED ORDER BY rowid)")) {
        if (row[1].text() && *row[1].text() == chat.value().uuidString() && row[0].text()) {
            ofChat.insert(*row[0].text());
        }
    }
    std::set<std::string> questions;
    for (const auto& row : scan(R"(SELECT "messageID", "text" FROM "userMessage" NOT INDEXED ORDER BY rowid)")) {
        if (row[0].text() && row[1].text() && ofChat.contains(*row[0].text())) {
            questions.insert(*row[1].text());
        }
    }
    return questions;
}

TEST_F(FileSystemFaultTests, CrashImagesOfATransactionWhosePagesSpilledShowEveryRecordTheyHold) {
    struct Case {
        const char* name;
        const char* journal;
    };
    const Case cases[] = {{"its journal on disk", "DELETE"}, {"its journal in memory", "MEMORY"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder data;
        const auto path = data.path() / "ruvo-db.sqlite";
        // A page cache of a few pages: a transaction of many writes writes pages into the file before its end.
        const auto prepare = [&](Database& db) {
            db.execute("PRAGMA cache_size = 5");
            db.execute(std::string("PRAGMA journal_mode = ") + c.journal);
        };
        const std::string padding(300, 'p');
        const auto question = [&](int n) { return user(("question " + std::to_string(n) + padding).c_str(), n); };
        std::vector<std::filesystem::path> images;
        {
            FileSystemFault fault(data.path(), FileFault::none);
            const auto storage = std::make_unique<SettledStorage>(openUnsettled(path, prepare));
            (void)storage->createChat(chat);
            for (int n = 1000; n < 1100; ++n) {
                storage->store(question(n), chat);
            }
            fault.set(FileFault::full);
            for (int n = 1100; n < 1400; ++n) {
                storage->store(question(n), chat);
            }
            // Room again: the 300 writes go in at once, and a crash may come at any of the file's writes.
            std::mutex lock;
            std::size_t writes = 0;
            FaultyFileSystem::shared().setOnWrite([&](const char* name) {
                const std::lock_guard guard(lock);
                if (std::string_view(name) != path.native() || ++writes % 7 != 0 || images.size() >= 40) {
                    return;
                }
                const auto image = data.path() / ("crash-" + std::to_string(images.size()));
                std::filesystem::create_directory(image);
                std::filesystem::copy_file(path, image / "ruvo-db.sqlite");
                std::error_code none;
                std::filesystem::copy_file(path.native() + "-journal", image / "ruvo-db.sqlite-journal", none);
                images.push_back(image / "ruvo-db.sqlite");
            });
            fault.set(FileFault::none);
            storage->store(question(1400), chat);
            FaultyFileSystem::shared().setOnWrite({});
        }
        ASSERT_GT(images.size(), 10u);
        std::size_t damaged = 0;
        for (const auto& image : images) {
            SCOPED_TRACE(image.parent_path().filename().string());
            const bool whole = [&] {
                try {
                    return Store::isWhole(*Database::open(image));
                } catch (...) {
                    return false;
                }
            }();
            damaged += whole ? 0 : 1;
            const std::set<std::string> held = questionsScansYield(image, chat);
            std::set<std::string> shown;
            {
                DatabaseAppStorage start(URL::fileURL(image), Date::now, {}, steady);
                for (const auto& message : start.loadMessages(chat)) {
                    shown.insert(std::get<ChatMessage<UserQuery>>(message.value()).content().text);
                }
            }
            EXPECT_TRUE(std::ranges::includes(shown, held)) << shown.size() << " shown of " << held.size() << " held";
            EXPECT_GE(shown.size(), 100u);
        }
        if (std::string_view(c.journal) == "DELETE") {
            EXPECT_EQ(damaged, 0u);
        } else {
            EXPECT_GT(damaged, 0u);
        }
    }
}

TEST_F(FileSystemFaultTests, AFileWhoseIndexPointsNowhereWhileItsQuickCheckPassesIsSetAsideAndItsChatShowsWhole) {
    const auto path = file();
    auto history = storeExchanges(path);
    {
        // Two writers that knew nothing of each other left the questions' index and the answers' each in the other's
        // place: every page is whole, and a question looked up by its message finds nothing.
        const auto db = Database::open(path);
        const auto root = [&](const char* index) {
            return db->fetchOne(R"(SELECT "rootpage" FROM "sqlite_master" WHERE "name" = ?)", {index})->operator[](0);
        };
        const auto questions = root("sqlite_autoindex_userMessage_1");
        const auto answers = root("sqlite_autoindex_assistantMessage_1");
        db->execute("PRAGMA writable_schema = ON");
        db->execute(R"(UPDATE "sqlite_master" SET "rootpage" = ? WHERE "name" = 'sqlite_autoindex_userMessage_1')",
                    {answers});
        db->execute(R"(UPDATE "sqlite_master" SET "rootpage" = ? WHERE "name" = 'sqlite_autoindex_assistantMessage_1')",
                    {questions});
        db->execute("PRAGMA writable_schema = OFF");
    }
    ASSERT_TRUE(Store::isWhole(*Database::open(path)));
    {
        const auto storage = openStorage(path);
        EXPECT_EQ(storage->loadMessages(chat), history);
        history.push_back(user("after", 20));
        storage->store(history.back(), chat);
    }
    EXPECT_THAT(recorder->messages(),
                Contains(StartsWith("The database file " + path.string() + " is damaged; it is kept as ")));
    EXPECT_EQ(openStorage(path)->loadMessages(chat), history);
    EXPECT_TRUE(Store::isWhole(*Database::open(path), Store::Check::integrity));
}

TEST_F(FileSystemFaultTests, AFileWhoseSchemaSQLiteCannotReadYieldsItsChatFromItsPages) {
    // A write torn by a crash can leave a schema no statement can be prepared against, while every table's pages
    // still hold their rows (the journal in memory, the file in a folder that takes no journal).
    const auto path = file();
    auto history = storeExchanges(path);
    {
        const auto db = Database::open(path);
        db->execute("PRAGMA writable_schema = ON");
        db->execute(R"(UPDATE "sqlite_master" SET "sql" = 'CREATE INDEX "message_on_turnID" ON' WHERE "name" = ?)",
                    {std::string("message_on_turnID")});
    }
    ASSERT_ANY_THROW((void)Database::open(path)->tableExists("chat"));
    {
        const auto storage = openStorage(path);
        EXPECT_EQ(storage->loadMessages(chat), history);
        EXPECT_EQ(storage->loadActiveChatID(), chat);
    }
    EXPECT_THAT(recorder->messages(),
                Contains(StartsWith("The database file " + path.string() + " is damaged; it is kept as ")));
    EXPECT_EQ(openStorage(path)->loadMessages(chat), history);
}

} // namespace
} // namespace RuvoPersistence

namespace RuvoPersistence {
namespace {

class DamagedTreeTests : public FileSystemFaultTests {
protected:
    /// A chat of `count` questions long enough that the questions' table is a tree of many leaves under one root.
    std::vector<AnyChatMessage> storeQuestions(const std::filesystem::path& path, int count) {
        std::vector<AnyChatMessage> stored;
        const auto storage = openStorage(path);
        (void)storage->createChat(chat);
        storage->setActiveChat(chat);
        for (int n = 0; n < count; ++n) {
            stored.push_back(user(("question " + std::to_string(n) + std::string(600, 'q')).c_str(), 1000 + n));
            storage->store(stored.back(), chat);
        }
        return stored;
    }

    /// The questions' table's root page and the numbers of its leaves, in their order.
    static std::pair<std::int64_t, std::vector<std::uint32_t>> questionsTree(const std::filesystem::path& path) {
        const auto db = Database::open(path);
        const auto root = *db->fetchOne(R"(SELECT "rootpage" FROM "sqlite_master" WHERE "name" = 'userMessage')")
                               ->
                               operator[](0)
                               .integer();
        const std::string file = readFile(path);
        const auto at = [&](std::size_t offset) { return static_cast<std::uint8_t>(file[offset]); };
        std::vector<std::uint32_t> leaves;
        const std::size_t page = std::size_t(root - 1) * 4096;
        const std::size_t cells = at(page + 3) << 8 | at(page + 4);
        const auto child = [&](std::size_t offset) {
            return std::uint32_t(at(offset)) << 24 | at(offset + 1) << 16 | at(offset + 2) << 8 | at(offset + 3);
        };
        for (std::size_t n = 0; n < cells; ++n) {
            leaves.push_back(child(page + (at(page + 12 + 2 * n) << 8 | at(page + 13 + 2 * n))));
        }
        leaves.push_back(child(page + 8));
        return {root, leaves};
    }
};

TEST_F(DamagedTreeTests, ATreePageWhoseCellsWereWrittenOutOfOrderCostsNoRowThatAScanReaches) {
    const auto path = file();
    const auto stored = storeQuestions(path, 120);
    const auto [root, leaves] = questionsTree(path);
    ASSERT_GT(leaves.size(), 10u);
    {
        // Two of the root's cells swapped, as a page written by a crash before its neighbours: the keys are out of
        // order, so a row looked up by its rowid is looked for in the wrong leaf, while a scan meets every leaf.
        std::fstream stream(path, std::ios::in | std::ios::out | std::ios::binary);
        const auto offset = static_cast<std::streamoff>((root - 1) * 4096 + 12 + 2 * 4);
        char pointers[4];
        stream.seekg(offset);
        stream.read(pointers, 4);
        std::swap_ranges(pointers, pointers + 2, pointers + 2);
        stream.seekp(offset);
        stream.write(pointers, 4);
    }
    ASSERT_FALSE(Store::isWhole(*Database::open(path)));
    EXPECT_EQ(openStorage(path)->loadMessages(chat), stored);
    EXPECT_THAT(recorder->messages(),
                Contains(StartsWith("The database file " + path.string() + " is damaged; it is kept as ")));
}

TEST_F(DamagedTreeTests, ATreeBrokenInTwoPlacesYieldsTheRowsBetweenThemFromItsPages) {
    const auto path = file();
    const auto stored = storeQuestions(path, 120);
    const auto [root, leaves] = questionsTree(path);
    ASSERT_GT(leaves.size(), 10u);
    {
        std::fstream stream(path, std::ios::in | std::ios::out | std::ios::binary);
        const std::string garbage(4096, '\x5a');
        for (const std::uint32_t leaf : {leaves[leaves.size() / 3], leaves[2 * leaves.size() / 3]}) {
            stream.seekp(static_cast<std::streamoff>(leaf - 1) * 4096);
            stream.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
        }
    }
    const auto shown = openStorage(path)->loadMessages(chat);
    // The two pages held a few questions each; the ones between them are read from the pages past the damage.
    EXPECT_GE(shown.size(), stored.size() - 2 * (stored.size() / leaves.size() + 1));
    for (const auto& message : shown) {
        EXPECT_THAT(stored, Contains(message));
    }
    EXPECT_THAT(recorder->messages(), Contains(HasSubstr("records of the damaged database file " + path.string() +
                                                         " cannot be read whole and are left out")));
}

} // namespace
} // namespace RuvoPersistence
