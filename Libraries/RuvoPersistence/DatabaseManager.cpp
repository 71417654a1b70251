#include <RuvoPersistence/ChatDatabaseSchema.hpp>
#include <RuvoPersistence/DataFolderLock.hpp>
#include <RuvoPersistence/DatabaseManager.hpp>
#include <RuvoPersistence/PersistenceLogger.hpp>
#include <RuvoPersistence/Store/FileAtPath.hpp>
#include <RuvoPersistence/Store/KeptWrites.hpp>
#include <RuvoPersistence/Store/RecordCopy.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/FileServant.hpp>
#include <Platform/Foundation/PrivateFolder.hpp>
#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/ServedFileSystem.hpp>

#include <fmt/format.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace RuvoPersistence {

namespace {

using Platform::Foundation::FileServant;
using Platform::SQLite::Database;
using Platform::SQLite::DatabaseError;
using Platform::SQLite::DatabaseValue;
using RuvoLoggingCore::LogLevel;
namespace ServedFiles = Platform::Foundation::ServedFiles;

/// How a refusal of the chat folder's lock begins; the line that logged it named the folder and why.
constexpr std::string_view folderRefusal = "the chat folder is not this copy's to write in";

/// The chat folder is held by another copy of the program, or its lock cannot be moved to it.
class FolderRefused : public Platform::Core::Error {
public:
    explicit FolderRefused(std::string why) : why_(std::move(why)) {}
    [[nodiscard]] std::string description() const override { return why_; }

private:
    std::string why_;
};

template <typename What> void log(const What& what, const std::string& line) {
    persistenceLogger().log(what, line);
}

std::unique_ptr<Database> migrated(std::unique_ptr<Database> db) {
    chatDatabaseMigrator().migrate(*db);
    return db;
}

[[noreturn]] void fail(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

/// A failure's description without the statement it met, which says nothing of the storage.
std::string withoutStatement(std::string description) {
    if (const auto at = description.find(" - while executing `"); at != std::string::npos) {
        description.resize(at);
    }
    return description;
}

/// A connection to the file, with what keeps the path it was opened by valid, and what it alone tells.
struct OpenFile {
    std::unique_ptr<Database> db;
    std::shared_ptr<const void> pathHold;
    std::optional<std::int64_t> dataVersion; // when the view last followed the file through it
    bool checkedWhole = false;               // its file found whole for a record the view cannot read
};

/// The view before the file is read: the session's records alone, which may refer to the file's rows.
std::unique_ptr<Database> unreadView() {
    auto view = migrated(Database::openInMemory());
    view->execute("PRAGMA foreign_keys = OFF");
    return view;
}

/// Which commits of other connections the connection has seen, once it has looked at the file afresh.
std::int64_t dataVersion(Database& db) {
    return db.inReadTransaction([](Database& read) {
        (void)read.fetchOne(R"(SELECT 1 FROM "sqlite_master" LIMIT 1)");
        return *read.fetchOne("PRAGMA data_version")->operator[](0).integer();
    });
}

} // namespace

class DatabaseManager::Session : public std::enable_shared_from_this<Session> {
public:
    Session(std::filesystem::path path, Preparation prepare, Clock clock)
        : path_(std::move(path)), prepare_(std::move(prepare)), clock_(std::move(clock)), view_(unreadView()) {
        Platform::SQLite::installServedFileSystem();
    }

    void start() {
        std::thread([self = shared_from_this()] { self->follow(); }).detach();
        timer_.emplace(Platform::Concurrency::Task<void>::detached([weak = weak_from_this(), clock = clock_] {
            try {
                for (;;) {
                    clock->sleepFor(retryInterval);
                    // While the log holds writes the file did not take, or the file was never read.
                    if (const auto self = weak.lock()) {
                        std::unique_lock lock(self->mutex_);
                        if (!self->log_.empty() || !self->fileRead_) {
                            (void)self->awaitTry(lock);
                        }
                    }
                }
            } catch (const Platform::Concurrency::CancellationError&) {
                // The manager goes.
            }
        }));
    }

    // ---- The log: every write of the session, in order, on the view that reads answer from.

    std::int64_t write(const WriteMaker& make) {
        Store::Write write = make();
        std::unique_lock lock(mutex_);
        // Decided on the history read, not on one not yet read: the first reading is waited for as reads wait for it.
        (void)awaitFile(lock, 1, looked_);
        if (joined_) {
            write = Store::movedToChat(write, joined_->first, joined_->second);
        }
        const std::int64_t changed = view_->inWriteTransaction([&](Database& db) { return Store::run(db, write); });
        for (const Store::Change& change : write) {
            if (change.kind != Store::Change::Kind::remove) {
                const DatabaseValue& key = change.values.front();
                written_.emplace(change.table,
                                 key.text() ? *key.text() : std::to_string(key.integer() ? *key.integer() : 0));
            }
        }
        log_.push_back({std::move(write), !fileRead_});
        if (log_.size() % waitingLogStep == 0) {
            log(LogLevel::warning, std::to_string(log_.size()) + " writes wait in memory for " + name());
        }
        ++requested_;
        changed_.notify_all();
        return changed;
    }

    /// Answers `read` from the view once a try has looked at the file (what stands at the path, what other connections
    /// committed, the first reading before all) and the view follows it, or the file stopped answering. The view holds
    /// the log already: the read waits for no write of the file; the look of a try under way serves it.
    std::any read(const Read& read) {
        std::unique_lock lock(mutex_);
        (void)awaitFile(lock, underWay_ > served_ ? underWay_ : ++requested_, looked_);
        try {
            return read(*view_);
        } catch (...) {
            // The view holds what the file held: damage met there is the file's, salvaged as any.
            if (!isDamage(std::current_exception()) || !foundDamaged(lock)) {
                throw;
            }
        }
        return read(*view_);
    }

    bool foundDamaged() {
        std::unique_lock lock(mutex_);
        return foundDamaged(lock);
    }

    bool settled() {
        std::unique_lock lock(mutex_);
        return awaitTry(lock);
    }

    void whenRead(std::function<void()> then) {
        if (std::unique_lock lock(mutex_); !fileRead_) {
            onRead_.push_back(std::move(then));
            return;
        }
        then();
    }

    [[nodiscard]] std::string name() const { return "the database file " + path_.string(); }

    void close() {
        timer_->cancel();
        try {
            timer_->valueIgnoringCancellation();
        } catch (...) {
            // It ends by its cancellation.
        }
        std::unique_lock lock(mutex_);
        phase_ = Phase::closing;
        ++requested_;
        changed_.notify_all();
        const bool ended = changed_.wait_for(lock, closeWait, [this] { return phase_ == Phase::ended; });
        // The log was made on the history the session read: a file at the path without it (that one moved away, or
        // set aside as damaged) takes that history first, as a try would have, whether or not the log holds writes.
        std::vector<Store::LogEntry> keeping =
            fileRead_ && !viewInFile_ ? Store::recordsAsWrites(*view_) : std::vector<Store::LogEntry>();
        if (!keeping.empty() || !log_.empty()) {
            std::string what = "the " + std::to_string(log_.size()) + " writes that waited for " + name();
            if (!keeping.empty()) {
                const std::string records = "the " + std::to_string(keeping.size()) +
                                            " records of this session's history that the file now at its path may lack";
                what = log_.empty() ? records + " (" + name() + ")" : what + ", with " + records + ",";
            }
            // Each with what it refers to: the next start may find another file at the path, or none.
            for (const Store::LogEntry& entry : log_) {
                keeping.push_back({Store::withWhatItRefersTo(entry.write, *view_)});
            }
            // A refused folder's owner and mode were said when it was first met.
            const std::string why = !ended                                    ? "it did not answer within the close"
                                    : lastFailure_.starts_with(folderRefusal) ? std::string(folderRefusal)
                                                                              : lastFailure_;
            const std::string because = ", which could not take them" + (why.empty() ? "" : ": " + why);
            if (const auto kept =
                    kept_ ? kept_->keep(keeping, ended)
                          : std::unexpected(std::string("the place to keep them was not found before the close"))) {
                log(LogLevel::warning,
                    "Kept " + what + " in " + kept->string() + because + "; they are written to it at the next start");
            } else {
                log(LogLevel::error, "Lost " + what + because + "; they could not be kept elsewhere: " + kept.error());
            }
        }
        // A writer held in the file's mount stops when it comes back; nothing waits for it.
        phase_ = Phase::abandoned;
        changed_.notify_all();
    }

private:
    /// Asks a try whether the file is damaged, as a record the view cannot read suggests; answers whether it was set
    /// aside and the view read again.
    bool foundDamaged(std::unique_lock<std::mutex>& lock) {
        const std::size_t before = setAside_;
        suspect_ = true;
        (void)awaitTry(lock);
        return setAside_ != before;
    }

    /// Asks a try of the file and waits for it to end; answers whether it did.
    bool awaitTry(std::unique_lock<std::mutex>& lock) { return awaitFile(lock, ++requested_, served_); }

    /// Waits until `done` (tries looked at, or served) reaches `request` while the file answers: any call answered is
    /// progress; none for `answerWait` is a file that stopped answering. Answers whether it did.
    bool awaitFile(std::unique_lock<std::mutex>& lock, std::uint64_t request, const std::uint64_t& done) {
        changed_.notify_all();
        if (done >= request) {
            return true;
        }
        std::uint64_t calls = FileServant::callsAnswered();
        auto since = clock_->now();
        while (done < request && phase_ == Phase::open) {
            changed_.wait_for(lock, std::chrono::milliseconds(5));
            const auto now = clock_->now();
            if (const std::uint64_t answered = FileServant::callsAnswered(); answered != calls) {
                calls = answered;
                since = now;
            } else if (now - since >= answerWait) {
                return false;
            }
        }
        return done >= request;
    }

    /// Answers `f()`, run with the mutex held.
    template <typename F> auto locked(F&& f) {
        const std::lock_guard lock(mutex_);
        return f();
    }

    /// The file holds the first `count` writes of the log.
    void taken(std::size_t count) {
        const std::lock_guard lock(mutex_);
        log_.erase(log_.begin(), log_.begin() + static_cast<std::ptrdiff_t>(std::min(count, log_.size())));
        keptWaiting_ -= std::min(count, keptWaiting_);
    }

    // ---- The file that follows the log, on a thread of its own.

    void follow() {
        // Every call into the file's folder is made by a child process: a mount that stops answering holds it, while
        // this thread can still be left behind and the process end.
        const auto servant = std::make_shared<FileServant>([path = path_](int error) {
            log(std::system_error(error, std::generic_category(), "cannot start the process that makes file calls"),
                "The database file " + path.string() +
                    " is reached from this process, which a mount that stops answering holds until it answers");
        });
        const FileServant::Use served(servant.get());
        // What earlier closes kept away from the file's own file system shows before the file is read; what they kept
        // on it, once the file has answered.
        locked([&, kept = Store::KeptWrites::find(path_)]() mutable { kept_ = std::move(kept); });
        takeKept(false);
        std::unique_lock lock(mutex_);
        for (bool first = true;; first = false) {
            changed_.wait(lock, [this] { return requested_ > served_ || phase_ == Phase::abandoned; });
            if (phase_ == Phase::abandoned) {
                break;
            }
            const std::uint64_t serving = requested_;
            underWay_ = serving;
            const bool closing = phase_ != Phase::open;
            lock.unlock();
            // The first try's reads wait for what earlier closes kept on the file's file system, taken after it.
            takeLog(first ? 0 : serving, closing);
            if (first && takeKept(true)) {
                takeLog(0, closing);
            }
            lock.lock();
            looked_ = std::max(looked_, serving);
            served_ = serving;
            changed_.notify_all();
            if (closing) {
                break;
            }
        }
        lock.unlock();
        // The connections close before the close returns, so that the file is free of them when the manager goes.
        file_.db.reset();
        stale_.reset();
        lock.lock();
        phase_ = Phase::ended;
        changed_.notify_all();
    }

    /// Puts what earlier closes kept in the places on the file's file system, or in the others, before the session's
    /// writes; answers whether there was any.
    bool takeKept(bool onFilesFileSystem) {
        Store::KeptWrites kept = locked([&] { return *kept_; });
        Store::KeptWrites::Taken taken = kept.take(onFilesFileSystem);
        for (const std::string& line : taken.lines) {
            log(LogLevel::warning, line);
        }
        const std::lock_guard lock(mutex_);
        kept_ = kept;
        if (taken.entries.empty()) {
            return false;
        }
        keptWaiting_ += taken.entries.size();
        log_.insert(log_.begin(), taken.entries.begin(), taken.entries.end());
        // Read as if they had been written before the session's own writes, until the file is read with them.
        if (!fileRead_) {
            view_ = unreadView();
        }
        Store::replay(*view_, fileRead_ ? taken.entries : log_, [](const std::exception_ptr&) {});
        file_.dataVersion.reset();
        return true;
    }

    /// One try of the file: what stands at the path takes what it needs of the view and the log; reads asked before
    /// try `answering` may answer once the view follows the file. At the close, the file is read back as far as the
    /// session wrote it: damage there would cost the next start what the session showed. A first failure is tried
    /// once more at once where the try found the damaged file set aside, the file moved or replaced, or the first
    /// reading failed (a file servant replaced meanwhile).
    void takeLog(std::uint64_t answering, bool closing) {
        std::unique_ptr<Database> salvage;
        bool confirmed = false;
        bool viewOfTheDamaged = false; // the view numbers the damaged file's records as it did
        for (int round = 0;; ++round) {
            std::size_t waited = 0;
            bool readOnly = false;
            try {
                const auto [missing, standing] = openFile();
                waited = locked([&] { return log_.size(); });
                if (file_.db->isReadOnly()) {
                    // Its history shows; the writes wait until it can be written.
                    if (!fileRead_ && !Store::holdsNoChats(*file_.db)) {
                        readView(*file_.db);
                        fileIdentity_ = standing;
                    }
                    readOnly = true;
                    throw DatabaseError(SQLITE_READONLY,
                                        "the file cannot be written (" + Store::whyReadOnly(path_) + ")");
                }
                // Once for each connection: a record the file holds as it was written stays so.
                if (suspect_.exchange(false) && !std::exchange(file_.checkedWhole, true) && damageConfirmed()) {
                    confirmed = true;
                    throw DatabaseError(SQLITE_CORRUPT, "a record it holds cannot be read");
                }
                // The file is this session's from its first write on, whether that write holds or not: another put
                // in its place later is another, not this one unread. Whether it holds chats is asked only where that
                // decides (each question is a transaction of the file's), and once: another copy of the program may
                // write its first chat in the file meanwhile.
                std::optional<bool> holdsChats;
                const auto holds = [&] {
                    return holdsChats ? *holdsChats : *(holdsChats = !Store::holdsNoChats(*file_.db));
                };
                std::string line;
                if (!salvage && (fileIdentity_ ? standing == fileIdentity_ : holds())) {
                    fileIdentity_ = standing;
                    // What other connections committed since the view last followed the file is the file's too.
                    if (!fileRead_ || file_.dataVersion != dataVersion(*file_.db)) {
                        readView(*file_.db);
                    }
                    locked([&] { looked_ = std::max(looked_, answering); });
                    changed_.notify_all();
                    // A write the file refuses, holding everything before it, is the write's own failure: dropped.
                    const auto [entries, kept] = locked([&] { return std::pair(log_, keptWaiting_); });
                    std::size_t done = 0;
                    Store::replay(
                        *file_.db, entries,
                        [&](const std::exception_ptr& error) {
                            log(error, "Dropped a kept write that failed again in " + name());
                        },
                        [&](std::size_t count) { taken(count - std::exchange(done, count)); }, kept);
                    if (closing) {
                        checkWritten(*file_.db);
                    }
                    if (!lastFailure_.empty() && !entries.empty()) {
                        line = "Wrote " + std::to_string(entries.size()) + " kept writes to " + name();
                    }
                } else {
                    line = takeView(*file_.db, !missing && holds(), missing, waited, salvage.get(), viewOfTheDamaged);
                    readView(*file_.db);
                }
                fileIdentity_ = standing;
                viewInFile_ = true;
                journalLeft_.reset();
                lastFailure_.clear();
                if (!line.empty()) {
                    log(LogLevel::info, line);
                }
                removeKept();
                return;
            } catch (...) {
                const std::exception_ptr error = std::current_exception();
                closeFile();
                const Store::PathStatus found = Store::lookAt(path_);
                // A journal the connection left beside the file (its removal failed as a COMMIT or rollback ended).
                const std::optional<Store::FileIdentity> journal = Store::lookAt(journalPath()).file;
                journalLeft_ = journal && found.file ? std::optional(std::pair(*found.file, *journal)) : std::nullopt;
                viewInFile_ = viewOfTheDamaged = fileRead_ && fileIdentity_ && fileIdentity_ == found.file;
                const bool moved = fileIdentity_ && (found.missing || (found.file && found.file != fileIdentity_));
                if (round > 0 ||
                    !((isDamage(error) && (confirmed || damageConfirmed()) && (salvage = setDamagedFileAside(error))) ||
                      moved || !fileRead_)) {
                    failed(error, waited, readOnly);
                    return;
                }
            }
        }
    }

    /// Once the file holds what earlier closes kept: removes it, unless the close has kept the log in its place.
    void removeKept() {
        auto kept = locked([&] { return phase_ == Phase::abandoned ? std::nullopt : kept_; });
        for (const std::string& line : kept ? kept->removeTaken() : std::vector<std::string>()) {
            log(LogLevel::info, line);
        }
        locked([&] {
            if (kept && phase_ != Phase::abandoned) {
                kept_ = std::move(kept);
            }
        });
    }

    /// Opens the file at the path unless the connection still names it; answers whether the path named nothing, and
    /// which file the connection is to.
    std::pair<bool, Store::FileIdentity> openFile() {
        const Store::PathStatus found = Store::lookAt(path_);
        if (!found.file && !found.missing) {
            fail("cannot look at it", path_, found.error);
        }
        if (found.file != fileIdentity_) {
            viewInFile_ = false;
        }
        if (file_.db && found.file == fileIdentity_) {
            return {false, *found.file};
        }
        removeJournalOfFileGone(found);
        closeFile();
        if (found.missing && folderDevice_ && Store::nearestFolderDevice(path_.parent_path()) != folderDevice_) {
            fail("its folder is gone from the file system it was opened on", path_.parent_path(), ENODEV);
        }
        if (const auto folder = path_.parent_path(); !folder.empty()) {
            Platform::Foundation::makePrivateFolders(folder);
            // A folder the lock refuses is left as it is: neither its mode nor its files are touched.
            if (auto refused = DataFolderLock::beforeWritingIn(folder)) {
                throw FolderRefused(std::string(folderRefusal) + ": " + *refused);
            }
            // The chats are the user's alone, whatever the umask made of the folder or what set it wider since.
            if (auto failed = DataFolderLock::restoreFolderMode(folder)) {
                sayOnce(LogLevel::warning,
                        "Failed to set the database folder " + folder.string() + " to mode 0700: " + *failed);
            }
        }
        Platform::Foundation::makePrivateFile(path_);
        auto [sqliteName, pathHold] = Store::sqliteName(path_);
        OpenFile opened{Database::open(sqliteName), std::move(pathHold), {}, false};
        if (prepare_) {
            prepare_(*opened.db);
        }
        // A file the user may write in a folder they may not (one another user owns) takes no journal beside it: it
        // is written with its journal in memory rather than not at all.
        if (const auto folder = path_.parent_path(); !folder.empty() && ServedFiles::access(path_.c_str(), W_OK) == 0 &&
                                                     ServedFiles::access(folder.c_str(), W_OK) != 0) {
            const int error = errno;
            opened.db->execute("PRAGMA journal_mode = MEMORY");
            sayOnce(LogLevel::warning,
                    "The folder of " + name() + " cannot be written (" + std::generic_category().message(error) +
                        "); the file is written with its journal in memory, which a crash in the middle of a write "
                        "could leave damaged");
        }
        if (!opened.db->isReadOnly()) {
            opened.db = migrated(std::move(opened.db));
        }
        opened.db->setRunsWritesAgain(true);
        file_ = std::move(opened);
        folderDevice_ = Store::nearestFolderDevice(path_.parent_path());
        // Another file put at the path while this one opened is tried at the next try.
        const std::optional<Store::FileIdentity> standing = Store::lookAt(path_).file;
        if (!standing || (found.file && standing != found.file)) {
            fail("it was moved while it was opened", path_, ENOENT);
        }
        return {found.missing, *standing};
    }

    /// Reads back from `db` its schema and every row the session wrote: damage a later start would meet there fails it.
    void checkWritten(Database& db) {
        (void)db.fetchAll(R"(SELECT "name" FROM "sqlite_master")");
        for (const auto& [table, key] : locked([&] { return written_; })) {
            const Store::ChatTable& shape = Store::chatTables[table];
            (void)db.fetchOne(fmt::format(R"(SELECT * FROM "{}" WHERE "{}" = ?)", shape.name, shape.columns.front()),
                              {key});
        }
    }

    /// Leaves the connection unused: a connection that met a failure (a COMMIT that failed after writing still
    /// reads its rows) is not trusted again. It stays open until the next one opens, so that no new file at the
    /// path can take the old one's number meanwhile.
    void closeFile() {
        if (file_.db) {
            stale_ = std::exchange(file_, {});
        }
    }

    std::filesystem::path journalPath() const { return path_.native() + std::string(Store::journalSuffix); }

    /// A journal left beside a file that no longer stands at the path is that file's: SQLite would roll it back into
    /// whatever stands there now and mix the two databases' pages. It is removed before the path is opened; the file
    /// it belonged to holds whole pages without it, and the log still holds what it was written for.
    void removeJournalOfFileGone(const Store::PathStatus& found) {
        if (!journalLeft_ || found.file == journalLeft_->first) {
            return;
        }
        if (const std::filesystem::path journal = journalPath(); Store::lookAt(journal).file == journalLeft_->second) {
            if (ServedFiles::unlink(journal.c_str()) != 0 && errno != ENOENT) {
                fail("cannot remove the journal left beside the database file that stood at its path before", journal,
                     errno);
            }
            log(LogLevel::warning, "Removed " + journal.string() + ", left beside the database file that stood at " +
                                       path_.string() +
                                       " before, so that it is not rolled back into the file now in its place");
        }
        journalLeft_.reset();
    }

    /// Reads the file whole into the view and runs on it the writes it has not taken yet. A chat the session made
    /// before the file was read, still its active one, goes on as the chat the file held active.
    void readView(Database& db) {
        // Taken before the copy: a commit of another connection between the two is read again at the next try.
        const std::int64_t version = dataVersion(db);
        auto copy = Database::openInMemory();
        db.backup(*copy);
        if (!Store::isWhole(*copy)) {
            throw DatabaseError(SQLITE_CORRUPT, "the copy of the database is damaged");
        }
        copy = migrated(std::move(copy));
        const auto callbacks = locked([&] {
            if (!fileRead_) {
                joinStandIn(*copy);
            }
            // The file refuses what the view refuses when it comes to it, and says so.
            Store::replay(*copy, log_, [](const std::exception_ptr&) {});
            view_ = std::move(copy);
            fileRead_ = true;
            return std::exchange(onRead_, {});
        });
        file_.dataVersion = version;
        for (const auto& then : callbacks) {
            then();
        }
    }

    /// The chat the session made before the file was read, while it is still the active one and the file holds an
    /// active chat: what the session wrote in it, and writes for it later, go to the file's chat, after its history.
    /// With the mutex held.
    void joinStandIn(Database& file) {
        std::optional<DatabaseValue> made;
        std::optional<DatabaseValue> active;
        for (const Store::LogEntry& entry : log_) {
            if (auto chat = Store::chatMadeBy(entry.write); chat && entry.beforeReading) {
                made = std::move(chat);
            }
            if (auto chat = Store::chatActivatedBy(entry.write)) {
                active = std::move(chat);
            }
        }
        const auto held = made && active == made ? file.fetchOne(R"(SELECT "settings"."activeChatID" FROM "settings"
                                                               JOIN "chat" ON "chat"."id" = "settings"."activeChatID")")
                                                 : std::nullopt;
        if (held) {
            joined_.emplace(*made, (*held)[0]);
            for (Store::LogEntry& entry : log_) {
                entry.write = Store::movedToChat(entry.write, joined_->first, joined_->second);
            }
            log(LogLevel::info,
                "The chat begun before " + name() + " could be read goes on in the chat it holds, after its history");
        }
    }

    // ---- What stands at the path.

    /// A missing, new or other chat database, or the fresh one in a damaged file's place, takes what the damaged file
    /// still yielded, then the whole view, then the log, whose deletions the view cannot hold. The view's records
    /// keep their places where the file numbers them alike (a new file, or the fresh one of a damaged file the view
    /// was read from); elsewhere they come after the file's own. Answers the line that says so.
    std::string takeView(Database& db, bool other, bool missing, std::size_t waited, Database* salvage,
                         bool viewOfTheDamaged) {
        auto held = Database::openInMemory();
        const auto entries = locked([&] {
            view_->backup(*held);
            return log_;
        });
        db.inWriteTransaction([&](Database& into) {
            if (salvage) {
                Store::copyRecords(*salvage, into);
            }
            Store::copyRecords(*held, into, salvage ? viewOfTheDamaged : !other);
        });
        // What the view holds of a write is in the file already: the log refused here refuses nothing of the view.
        Store::replay(db, entries, [](const std::exception_ptr&) {});
        taken(entries.size());
        const std::string writes = std::to_string(waited) + " writes";
        if (salvage) {
            return theFile() +
                   " was made afresh in the damaged one's place; it took every record the damaged one "
                   "still held, then this session's records (" +
                   writes + " had waited)";
        }
        if (other) {
            return theFile() +
                   " is another database than the one opened; going on with the one now in its place, "
                   "with this session's history and the " +
                   writes + " that waited";
        }
        return fileIdentity_ || waited > 0
                   ? theFile() + (missing ? " was missing" : " was empty") +
                         "; the whole of this session's database was written to it (" + writes + " had waited)"
                   : std::string();
    }

    /// Whether the file at the path is damaged as SQLite reads it afresh: its integrity check fails (an index that
    /// points nowhere), or a read of every row meets the damage (older SQLite's check does not follow every page a
    /// row spans). A file that cannot be read says nothing of damage.
    bool damageConfirmed() const {
        try {
            auto [name, hold] = Store::sqliteName(path_);
            const auto db = Database::openUnconfigured(name, Database::OpenMode::readOnly);
            const bool whole = Store::isWhole(*db, Store::Check::integrity);
            for (const Store::ChatTable& table : Store::chatTables) {
                if (whole && db->tableExists(table.name)) {
                    (void)db->fetchAll(fmt::format(R"(SELECT * FROM "{}")", table.name));
                }
            }
            return !whole;
        } catch (...) {
            return isDamage(std::current_exception());
        }
    }

    /// Keeps what the damaged file still yields, then sets it aside, or, where its folder takes no other name,
    /// empties it in its place; answers what it yielded, or nothing when the path is not free for a fresh file.
    std::unique_ptr<Database> setDamagedFileAside(const std::exception_ptr& error) {
        auto salvage = Store::salvage(path_);
        if (salvage.leftOut > 0) {
            log(LogLevel::warning, std::to_string(salvage.leftOut) + " records of the damaged database file " +
                                       path_.string() + " cannot be read whole and are left out");
        }
        stale_.reset();
        std::string line;
        try {
            line = " is damaged; it is kept as " + Store::setAside(path_).string() + " and a fresh database takes";
        } catch (...) {
            if (ServedFiles::truncate(path_.c_str(), 0) != 0) {
                failed(std::current_exception(), 0, false);
                return nullptr;
            }
            line = " is damaged and cannot be set aside (" + Platform::Core::describe(std::current_exception()) +
                   "); it is written afresh in";
        }
        log(error, theFile() + line + " its place with every record it still holds");
        locked([&] { ++setAside_; });
        return std::move(salvage.records);
    }

    void sayOnce(LogLevel level, const std::string& line) {
        if (said_.insert(line).second) {
            log(level, line);
        }
    }

    /// Logs a try that failed, once for each new failure; the same failure at another statement is no news.
    void failed(const std::exception_ptr& error, std::size_t waiting, bool readOnly) {
        if (locked([&] { return phase_ == Phase::abandoned; })) {
            return; // the close has said what was lost
        }
        if (const std::string failure = withoutStatement(Platform::Core::describe(error));
            std::exchange(lastFailure_, failure) == failure) {
            return;
        }
        if (!fileRead_ && said_.insert("the start's failure").second) {
            log(error, "Failed to open " + name() + "; continuing in memory and trying it again before later writes");
        } else if (readOnly) {
            log(LogLevel::error, theFile() + " cannot be written (" + Store::whyReadOnly(path_) +
                                     "); its history is shown and this session's records wait in memory until it can");
        } else {
            log(error, theFile() +
                           (waiting == 0 ? " cannot be used yet;"
                                         : " cannot take the " + std::to_string(waiting) +
                                               " writes that wait for it yet; they wait in memory and") +
                           " it is tried again before later writes");
        }
    }

    std::string theFile() const { return "The database file " + path_.string(); }

    const std::filesystem::path path_;
    const Preparation prepare_;
    const Clock clock_;
    std::optional<Platform::Concurrency::Task<void>> timer_;

    // Guarded by the mutex: the view and the log, the tries asked of the file's thread and served, and what the
    // session knows of the file and of what earlier closes kept.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<Database> view_;
    std::vector<Store::LogEntry> log_;
    std::uint64_t requested_ = 1; // the start's reading of the file
    std::uint64_t underWay_ = 0;  // the try the file's thread took last
    std::uint64_t looked_ = 0;    // tries whose look at the file the view follows; reads wait for these
    std::uint64_t served_ = 0;    // tries ended, the log taken as far as the file could
    // closing: the close waits for the file's thread; abandoned: it went without; ended: the thread is done.
    enum class Phase : std::uint8_t { open, closing, abandoned, ended } phase_ = Phase::open;
    bool fileRead_ = false;                // set by the file's thread alone, which reads it without the mutex
    std::atomic<bool> viewInFile_ = false; // the file at the path, as last tried, holds the view's history
    std::atomic<bool> suspect_ = false;    // a read met a record it cannot read
    std::size_t setAside_ = 0;             // damaged files set aside
    std::optional<std::pair<DatabaseValue, DatabaseValue>> joined_; // a chat begun unread, and the file's it joined
    std::set<std::pair<std::uint8_t, std::string>> written_;        // the rows the session wrote, by table and key
    std::vector<std::function<void()>> onRead_;
    std::optional<Store::KeptWrites> kept_; // the file's thread's, as it last left it
    std::size_t keptWaiting_ = 0;           // the writes at the log's start that an earlier close kept

    // The file's thread's own: the connection and the one left after a failure; the file the log is written to, the
    // device of its folder and the journal a failure left beside it; the last failure and what was said once.
    OpenFile file_;
    std::optional<OpenFile> stale_;
    std::optional<Store::FileIdentity> fileIdentity_;
    std::optional<std::uintmax_t> folderDevice_;
    std::optional<std::pair<Store::FileIdentity, Store::FileIdentity>> journalLeft_;
    std::string lastFailure_;
    std::set<std::string> said_;
};

DatabaseManager::DatabaseManager(const Platform::Foundation::URL& location, Preparation prepare, Clock clock)
    : session_(std::make_shared<Session>(location.filePath(), std::move(prepare),
                                         clock ? std::move(clock) : Platform::Concurrency::ContinuousClock::shared())) {
    session_->start();
}

DatabaseManager::DatabaseManager() : memory_(Platform::SQLite::DatabaseQueue::openInMemory()) {
    memory_->inDatabase([](Database& db) { chatDatabaseMigrator().migrate(db); });
}

DatabaseManager::~DatabaseManager() {
    if (session_) {
        session_->close();
    }
}

std::string DatabaseManager::name() const {
    return session_ ? session_->name() : "the database";
}

std::int64_t DatabaseManager::performWrite(const WriteMaker& make) {
    try {
        if (session_) {
            return session_->write(make);
        }
        const Store::Write write = make();
        return memory_->write([&](Database& db) { return Store::run(db, write); });
    } catch (...) {
        log(std::current_exception(), "Database write operation failed");
        throw;
    }
}

std::any DatabaseManager::readAny(const Read& read) {
    try {
        return session_ ? session_->read(read) : memory_->inDatabase(read);
    } catch (...) {
        log(std::current_exception(), "Database read operation failed" + (session_ ? " in " + name() : std::string()));
        throw;
    }
}

bool DatabaseManager::foundDamaged() {
    return session_ && session_->foundDamaged();
}

bool DatabaseManager::settled() {
    return !session_ || session_->settled();
}

void DatabaseManager::whenRead(std::function<void()> then) {
    if (session_) {
        session_->whenRead(std::move(then));
    } else {
        then();
    }
}

bool DatabaseManager::isStorageFault(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::SQLite::DatabaseError& failure) {
        static constexpr int storageFaults[] = {SQLITE_BUSY,     SQLITE_LOCKED,  SQLITE_NOMEM, SQLITE_READONLY,
                                                SQLITE_IOERR,    SQLITE_CORRUPT, SQLITE_FULL,  SQLITE_CANTOPEN,
                                                SQLITE_PROTOCOL, SQLITE_SCHEMA,  SQLITE_NOLFS, SQLITE_AUTH,
                                                SQLITE_NOTADB,   SQLITE_PERM};
        return std::ranges::find(storageFaults, failure.resultCode()) != std::ranges::end(storageFaults);
    } catch (const std::filesystem::filesystem_error&) {
        return true;
    } catch (const FolderRefused&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool DatabaseManager::isDamage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::SQLite::DatabaseError& failure) {
        return failure.resultCode() == SQLITE_CORRUPT || failure.resultCode() == SQLITE_NOTADB;
    } catch (...) {
        return false;
    }
}

} // namespace RuvoPersistence
