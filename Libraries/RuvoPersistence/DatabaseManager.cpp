#include <RuvoPersistence/ChatDatabaseSchema.hpp>
#include <RuvoPersistence/DataFolderLock.hpp>
#include <RuvoPersistence/DatabaseManager.hpp>
#include <RuvoPersistence/PersistenceLogger.hpp>
#include <RuvoPersistence/Store/FileAtPath.hpp>
#include <RuvoPersistence/Store/KeptWrites.hpp>
#include <RuvoPersistence/Store/RecordCopy.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/ContinuousClock.hpp>
#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/FileServant.hpp>
#include <Platform/Foundation/PrivateFolder.hpp>
#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/ServedFileSystem.hpp>
#include <Platform/SQLite/TableRecord.hpp>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace RuvoPersistence {

namespace {

using Platform::Foundation::FileServant;
using Platform::SQLite::Database;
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

std::shared_ptr<Platform::SQLite::DatabaseQueue> openAndMigrate(const DatabaseManager::Opener& opener) {
    auto queue = opener();
    queue->inDatabase([](Database& db) { chatDatabaseMigrator().migrate(db); });
    return queue;
}

std::unique_ptr<Database> migrated(std::unique_ptr<Database> db) {
    chatDatabaseMigrator().migrate(*db);
    return db;
}

/// Makes the folder of `path` and sets it to the user's alone; answers why its mode could not be set, if it could not.
std::optional<std::string> makeFolder(const std::filesystem::path& path) {
    const auto folder = path.parent_path();
    if (folder.empty()) {
        return std::nullopt;
    }
    Platform::Foundation::makePrivateFolders(folder);
    // The chats are the user's alone, whatever the umask made of the folder or what set it wider since.
    if (auto failed = DataFolderLock::restoreFolderMode(folder)) {
        return "Failed to set the database folder " + folder.string() + " to mode 0700: " + *failed;
    }
    return std::nullopt;
}

/// A failure's description without the statement it met, which says nothing of the storage.
std::string withoutStatement(std::string description) {
    if (const auto at = description.find(" - while executing `"); at != std::string::npos) {
        description.resize(at);
    }
    return description;
}

/// A connection to the file, with what keeps the path it was opened by valid.
struct OpenFile {
    std::unique_ptr<Database> db;
    std::shared_ptr<const void> pathHold;
};

/// Makes the chat folder, asks the folder's lock and creates or opens the database file in it, by a path SQLite
/// can take; answers why the folder's mode could not be set, if it could not. Throws what failed.
OpenFile openChatFolderFile(const std::filesystem::path& path, const DatabaseManager::Preparation& prepare,
                            std::optional<std::string>& folderModeFailure) {
    if (const auto folder = path.parent_path(); !folder.empty()) {
        Platform::Foundation::makePrivateFolders(folder);
        // A folder the lock refuses is left as it is: neither its mode nor its files are touched.
        if (auto refused = DataFolderLock::beforeWritingIn(folder)) {
            throw FolderRefused(std::string(folderRefusal) + ": " + *refused);
        }
    }
    folderModeFailure = makeFolder(path);
    Platform::Foundation::makePrivateFile(path);
    auto [name, hold] = Store::sqliteName(path);
    OpenFile opened{Database::open(name), std::move(hold)};
    if (prepare) {
        prepare(*opened.db);
    }
    return opened;
}

} // namespace

class DatabaseManager::Session : public std::enable_shared_from_this<Session> {
public:
    Session(std::filesystem::path path, Preparation prepare, Clock clock)
        : path_(std::move(path)), prepare_(std::move(prepare)), clock_(std::move(clock)), logger_(persistenceLogger()),
          spillFolders_(Store::SpillFolders::current(path_)), view_(migrated(Database::openInMemory())) {
        Platform::SQLite::installServedFileSystem();
        // Until the file is read, the view holds the session's records alone: records referring to the file's rows
        // are written all the same.
        view_->execute("PRAGMA foreign_keys = OFF");
    }

    void start() {
        std::thread([self = shared_from_this()] { self->follow(); }).detach();
        timer_.emplace(Platform::Concurrency::Task<void>::detached([weak = weak_from_this(), clock = clock_] {
            try {
                for (;;) {
                    clock->sleepFor(retryInterval);
                    if (const auto self = weak.lock()) {
                        self->tryAgain();
                    }
                }
            } catch (const Platform::Concurrency::CancellationError&) {
                // The manager goes.
            }
        }));
    }

    // ---- The log: every write of the session, in order, on the view that reads answer from.

    void access(const std::function<void(Database&)>& run, RecordWrite logged) {
        std::unique_lock lock(mutex_);
        awaitFile(lock, 1); // the file's first reading
        run(*view_);
        if (!logged) {
            return;
        }
        const std::uint64_t sequence = nextSequence_++;
        log_.push_back({sequence, std::move(logged)});
        if (log_.size() % waitingLogStep == 0) {
            logger_.log(RuvoLoggingCore::LogLevel::warning,
                        std::to_string(log_.size()) + " writes wait in memory for the database file " + path_.string());
        }
        awaitFile(lock, ++requested_);
    }

    /// Answers `read` from the file while it holds the whole log and answers, else from the view.
    std::any read(const Read& read) {
        std::unique_lock lock(mutex_);
        awaitFile(lock, 1);
        if (healthy_ && log_.empty() && !stalled()) {
            const auto job = std::make_shared<ReadJob>(ReadJob{read});
            reads_.push_back(job);
            awaitFileUntil(lock, [&] { return job->done; });
            if (job->done && !job->fromView) {
                if (job->error) {
                    std::rethrow_exception(job->error);
                }
                return std::move(job->value);
            }
            std::erase(reads_, job);
        }
        return read(*view_);
    }

    void close() {
        if (timer_) {
            timer_->cancel();
            try {
                timer_->valueIgnoringCancellation();
            } catch (...) {
                // It ends by its cancellation.
            }
        }
        std::unique_lock lock(mutex_);
        stopping_ = true;
        ++requested_;
        changed_.notify_all();
        const bool ended = changed_.wait_for(lock, closeWait, [this] { return writerEnded_; });
        if (!log_.empty()) {
            // A refused folder's owner and mode were said once, when it was first met.
            const std::string why = !ended                                    ? "it did not answer within the close"
                                    : lastFailure_.starts_with(folderRefusal) ? std::string(folderRefusal)
                                                                              : lastFailure_;
            const std::string writes =
                "the " + std::to_string(log_.size()) + " writes that waited for the database file " + path_.string();
            const std::string because = ", which could not take them" + (why.empty() ? "" : ": " + why);
            const std::string notKept = spillFile_ ? Store::keepView(*view_, *spillFile_) : spillWhy_;
            if (notKept.empty()) {
                logger_.log(RuvoLoggingCore::LogLevel::warning, "Kept " + writes + " in " + spillFile_->string() +
                                                                    because +
                                                                    "; they are written to it at the next start");
            } else {
                logger_.log(RuvoLoggingCore::LogLevel::error,
                            "Lost " + writes + because + "; they could not be kept elsewhere: " + notKept);
            }
        }
        // A writer held in the file's mount stops when it comes back; nothing waits for it.
        abandoned_ = true;
        changed_.notify_all();
    }

private:
    /// Finds where a close would keep what the file could not take, and takes into the view what an earlier close
    /// kept there; a kept file that cannot be read is set aside.
    void loadSpill() {
        Store::SpillPlace place = spillFolders_.place(path_);
        std::unique_ptr<Database> spill;
        std::error_code ignored;
        if (place.file && std::filesystem::exists(std::filesystem::symlink_status(*place.file, ignored))) {
            try {
                // Checked before it is copied: a damaged header may claim any number of pages.
                const auto kept = Database::openUnconfigured(*place.file, Database::OpenMode::readOnly);
                if (!Store::isWhole(*kept)) {
                    throw Platform::SQLite::DatabaseError(SQLITE_CORRUPT, "the kept writes are damaged");
                }
                spill = Database::openInMemory();
                kept->backup(*spill);
                spill = migrated(std::move(spill));
            } catch (...) {
                spill.reset();
                const std::string kept = "The writes kept for the database file " + path_.string() + " in " +
                                         place.file->string() + " cannot be read";
                try {
                    const auto aside = Store::setAside(*place.file);
                    logger_.log(std::current_exception(), kept + "; they are set aside as " + aside.string());
                } catch (...) {
                    logger_.log(std::current_exception(), kept + " nor set aside; they are left where they are");
                    place = {std::nullopt, place.file->string() + " holds writes that cannot be read"};
                }
            }
        }
        const std::lock_guard lock(mutex_);
        spillFile_ = std::move(place.file);
        spillWhy_ = std::move(place.why);
        if (spill) {
            spillRecords_ = Store::copyRecords(*spill, *view_);
            spill_ = std::move(spill);
        }
    }

    /// Once the file holds what the spill held: removes it, unless a close has kept newer writes in its place.
    void removeSpill() {
        if (!spillRecords_ || abandoned_) {
            return;
        }
        std::error_code failed;
        std::filesystem::remove(*spillFile_, failed);
        const std::string taken = "Took the " + std::to_string(*spillRecords_) + " records kept in " +
                                  spillFile_->string() + " into the database file " + path_.string();
        if (failed) {
            logger_.log(RuvoLoggingCore::LogLevel::warning,
                        taken + "; the kept file cannot be removed (" + failed.message() + ")");
        } else {
            logger_.log(RuvoLoggingCore::LogLevel::info, taken);
        }
        spillRecords_.reset();
    }

    struct Entry {
        std::uint64_t sequence;
        RecordWrite write;
    };
    /// A read for the file's thread; the caller that gave up waiting for it leaves it behind.
    struct ReadJob {
        Read read;
        std::any value{};
        std::exception_ptr error{};
        bool fromView = false; // the file could not answer it
        bool done = false;     // guarded by the mutex
    };

    /// Whether the file's thread has been at one try of the file for `answerWait` or more.
    bool stalled() const { return tryingSince_ && clock_->now() - *tryingSince_ >= answerWait; }

    /// Waits until `done`, or until the file's thread has been at one try for `answerWait`.
    template <typename Done> void awaitFileUntil(std::unique_lock<std::mutex>& lock, Done done) {
        changed_.notify_all();
        while (!done() && !stopping_ && !stalled()) {
            changed_.wait_for(lock, std::chrono::milliseconds(5));
        }
    }

    /// Waits until the file's thread has served request `request`, as `awaitFileUntil` does.
    void awaitFile(std::unique_lock<std::mutex>& lock, std::uint64_t request) {
        awaitFileUntil(lock, [&] { return served_ >= request; });
    }

    void tryAgain() {
        std::unique_lock lock(mutex_);
        if (!log_.empty() || !fileRead_) {
            awaitFile(lock, ++requested_);
        }
    }

    /// The writes the file has not taken yet, oldest first.
    std::vector<Entry> pending() {
        const std::lock_guard lock(mutex_);
        return {log_.begin(), log_.end()};
    }

    /// The file holds every write up to `sequence`.
    void taken(std::uint64_t sequence) {
        const std::lock_guard lock(mutex_);
        while (!log_.empty() && log_.front().sequence <= sequence) {
            log_.pop_front();
        }
    }

    // ---- The file that follows the log, on a thread of its own.

    void follow() {
        // Every call into the file's folder is made by a child process: a mount that stops answering holds it, while
        // this thread can still be left behind and the process end.
        const auto servant = std::make_shared<FileServant>([logger = logger_, path = path_](int error) {
            logger.log(
                std::system_error(error, std::generic_category(), "cannot start the process that makes file calls"),
                "The database file " + path.string() +
                    " is reached from this process, which a mount that stops answering holds until it answers");
        });
        const FileServant::Use served(servant.get());
        std::unique_lock lock(mutex_);
        // Bounded as a try of the file is: a state folder on a stalled mount holds up no caller.
        tryingSince_ = clock_->now();
        lock.unlock();
        loadSpill();
        lock.lock();
        tryingSince_.reset();
        for (;;) {
            changed_.wait(lock, [this] { return requested_ > served_ || !reads_.empty() || abandoned_; });
            if (abandoned_) {
                break;
            }
            tryingSince_ = clock_->now();
            if (!reads_.empty()) {
                const std::shared_ptr<ReadJob> job = reads_.front();
                reads_.pop_front();
                lock.unlock();
                serve(*job);
                lock.lock();
                job->done = true;
                tryingSince_.reset();
                changed_.notify_all();
                continue;
            }
            const std::uint64_t serving = requested_;
            const bool stop = stopping_;
            lock.unlock();
            takeLog(stop);
            lock.lock();
            served_ = serving;
            tryingSince_.reset();
            changed_.notify_all();
            if (stop) {
                break;
            }
        }
        lock.unlock();
        // The connections close before the close returns, so that the file is free of them when the manager goes.
        file_.reset();
        stale_.reset();
        salvaged_.reset();
        spill_.reset();
        lock.lock();
        writerEnded_ = true;
        changed_.notify_all();
    }

    /// Runs a read on the file while it holds the whole log; when the path names another file now or the file
    /// fails for the storage, the file is tried first, and when it still cannot answer, the view answers.
    void serve(ReadJob& job) {
        for (int round = 0; round < 2; ++round) {
            try {
                if (file_ && Store::lookAt(path_).file == fileIdentity_ && logTaken()) {
                    job.value = job.read(*file_);
                    return;
                }
            } catch (...) {
                if (!isStorageFault(std::current_exception())) {
                    job.error = std::current_exception();
                    return;
                }
                closeFile();
                noteJournalLeft();
            }
            if (round == 0) {
                takeLog();
            }
        }
        job.fromView = true;
    }

    /// Whether the file took the whole log at its last try.
    bool logTaken() {
        const std::lock_guard lock(mutex_);
        return healthy_ && log_.empty();
    }

    /// One try of the file: what stands at the path takes what it needs of the view and the log. At the close, the
    /// same file is also checked whole: damage no later write met would cost the next start what the session showed.
    void takeLog(bool closing = false) {
        for (int round = 0; round < 2; ++round) {
            std::size_t waited = 0;
            try {
                const bool missing = openFile();
                const std::optional<Store::FileIdentity> standing = Store::lookAt(path_).file;
                waited = pending().size();
                if (file_->isReadOnly()) {
                    // Its history shows; the writes wait until it can be written.
                    if (!fileRead_ && !Store::holdsNoChats(*file_)) {
                        readView(*file_);
                        fileIdentity_ = standing;
                    }
                    readOnly_ = true;
                    throw Platform::SQLite::DatabaseError(SQLITE_READONLY, "the file cannot be written (" +
                                                                               Store::whyReadOnly(path_) + ")");
                }
                const bool same =
                    !salvaged_ && (fileIdentity_ ? standing == fileIdentity_ : !Store::holdsNoChats(*file_));
                std::string line;
                if (same) {
                    // The file is this session's from its first write on, whether that write holds or not: another
                    // put in its place later is another, not this one unread.
                    fileIdentity_ = standing;
                    // What an earlier close kept comes before this session's writes; the view holds it otherwise.
                    if (spill_) {
                        file_->inWriteTransaction([&](Database& into) { Store::copyRecords(*spill_, into); });
                    }
                    const std::size_t written = writeLog(*file_);
                    if (closing && !Store::isWhole(*file_)) {
                        throw Platform::SQLite::DatabaseError(SQLITE_CORRUPT,
                                                              "the file no longer passes SQLite's quick check");
                    }
                    if (!lastFailure_.empty() && written > 0) {
                        line =
                            "Wrote " + std::to_string(written) + " kept writes to the database file " + path_.string();
                    }
                } else {
                    line = takeView(*file_, missing, waited);
                }
                spill_.reset();
                if (!same || !fileRead_) {
                    readView(*file_);
                }
                fileIdentity_ = standing;
                journalLeft_.reset();
                lastFailure_.clear();
                const std::lock_guard lock(mutex_);
                healthy_ = true;
                if (!line.empty()) {
                    logger_.log(RuvoLoggingCore::LogLevel::info, line);
                }
                removeSpill();
                return;
            } catch (...) {
                const std::exception_ptr error = std::current_exception();
                closeFile();
                noteJournalLeft();
                if (round == 0 && isDamage(error) && damageConfirmed() && setDamagedFileAside(error)) {
                    continue;
                }
                // A file moved away or replaced under the try: what now stands at the path is tried at once.
                if (const Store::PathStatus found = Store::lookAt(path_);
                    round == 0 && fileIdentity_ && (found.missing || (found.file && found.file != fileIdentity_))) {
                    continue;
                }
                failed(error, waited);
                return;
            }
        }
    }

    /// Opens the file at the path unless the connection still names it; answers whether the path named nothing.
    bool openFile() {
        const Store::PathStatus found = Store::lookAt(path_);
        if (!found.file && !found.missing) {
            throw std::filesystem::filesystem_error("cannot look at it", path_,
                                                    std::error_code(found.error, std::generic_category()));
        }
        if (file_ && found.file == fileIdentity_) {
            return false;
        }
        removeJournalOfFileGone(found);
        closeFile();
        if (found.missing && folderDevice_ && Store::nearestFolderDevice(path_.parent_path()) != folderDevice_) {
            throw std::filesystem::filesystem_error("its folder is gone from the file system it was opened on",
                                                    path_.parent_path(),
                                                    std::make_error_code(std::errc::no_such_device));
        }
        std::optional<std::string> folderModeFailure;
        OpenFile opened = openChatFolderFile(path_, prepare_, folderModeFailure);
        if (folderModeFailure && !std::exchange(folderModeLogged_, true)) {
            logger_.log(RuvoLoggingCore::LogLevel::warning, *folderModeFailure);
        }
        // A file the user may write in a folder they may not (one another user owns) takes no journal beside it: it
        // is written with its journal in memory rather than not at all.
        if (const auto folder = path_.parent_path(); !folder.empty() && ServedFiles::access(path_.c_str(), W_OK) == 0 &&
                                                     ServedFiles::access(folder.c_str(), W_OK) != 0) {
            const int error = errno;
            opened.db->execute("PRAGMA journal_mode = MEMORY");
            if (!std::exchange(journalInMemoryLogged_, true)) {
                logger_.log(RuvoLoggingCore::LogLevel::warning,
                            "The folder of the database file " + path_.string() + " cannot be written (" +
                                std::generic_category().message(error) +
                                "); the file is written with its journal in memory, which a crash in the middle of "
                                "a write could leave damaged");
            }
        }
        file_ = opened.db->isReadOnly() ? std::move(opened.db) : migrated(std::move(opened.db));
        file_->setRunsWritesAgain(true);
        // A file opened again after a fault may have been damaged meanwhile where no write of ours would meet it.
        if (fileRead_ && !Store::isWhole(*file_)) {
            throw Platform::SQLite::DatabaseError(SQLITE_CORRUPT, "the file no longer passes SQLite's quick check");
        }
        pathHold_ = std::move(opened.pathHold);
        folderDevice_ = Store::nearestFolderDevice(path_.parent_path());
        return found.missing;
    }

    /// Leaves the connection unused: a connection that met a failure (a COMMIT that failed after writing still
    /// reads its rows) is not trusted again. It stays open until the next one opens, so that no new file at the
    /// path can take the old one's number meanwhile.
    void closeFile() {
        if (file_) {
            stale_ = OpenFile{std::move(file_), std::move(pathHold_)};
        }
    }

    std::filesystem::path journalPath() const { return path_.native() + std::string(Store::journalSuffix); }

    /// After a failure: which journal the connection left beside which file (one whose removal failed as its COMMIT
    /// or its rollback ended), as it stands now.
    void noteJournalLeft() {
        const std::optional<Store::FileIdentity> journal = Store::lookAt(journalPath()).file;
        const std::optional<Store::FileIdentity> file = journal ? Store::lookAt(path_).file : std::nullopt;
        journalLeft_ = file ? std::optional(std::pair(*file, *journal)) : std::nullopt;
    }

    /// A journal left beside a file that no longer stands at the path is that file's: SQLite would roll it back into
    /// whatever stands there now and mix the two databases' pages. It is removed before the path is opened; the file
    /// it belonged to holds whole pages without it, and the log still holds what it was written for.
    void removeJournalOfFileGone(const Store::PathStatus& found) {
        if (!journalLeft_ || found.file == journalLeft_->first) {
            return;
        }
        const std::filesystem::path journal = journalPath();
        if (Store::lookAt(journal).file == journalLeft_->second) {
            if (ServedFiles::unlink(journal.c_str()) != 0 && errno != ENOENT) {
                throw std::filesystem::filesystem_error(
                    "cannot remove the journal left beside the database file that stood at its path before", journal,
                    std::error_code(errno, std::generic_category()));
            }
            logger_.log(RuvoLoggingCore::LogLevel::warning,
                        "Removed " + journal.string() + ", left beside the database file that stood at " +
                            path_.string() + " before, so that it is not rolled back into the file now in its place");
        }
        journalLeft_.reset();
    }

    /// Writes the log into the same file in its order, a growing number of writes in each transaction; a write
    /// the file refuses, holding everything before it, is the write's own failure and is dropped. Answers how
    /// many it wrote; throws the storage failure that stopped it.
    std::size_t writeLog(Database& db) {
        const std::vector<Entry> entries = pending();
        std::size_t at = 0;
        std::size_t chunk = 1;
        while (at < entries.size()) {
            const std::size_t count = std::min(chunk, entries.size() - at);
            try {
                db.inWriteTransaction([&](Database& into) {
                    for (std::size_t n = at; n < at + count; ++n) {
                        into.execute("SAVEPOINT record");
                        try {
                            entries[n].write(into);
                            into.execute("RELEASE record");
                        } catch (...) {
                            if (isStorageFault(std::current_exception())) {
                                throw;
                            }
                            into.executeQuietly("ROLLBACK TO record");
                            into.executeQuietly("RELEASE record");
                            refused(std::current_exception());
                        }
                    }
                });
            } catch (...) {
                if (isStorageFault(std::current_exception())) {
                    throw;
                }
                // The transaction's end failed of what one of them wrote: one at a time finds which.
                if (count > 1) {
                    chunk = 1;
                    continue;
                }
                refused(std::current_exception());
            }
            at += count;
            taken(entries[at - 1].sequence);
            chunk = std::min<std::size_t>(chunk * 2, 256);
        }
        return at;
    }

    void refused(const std::exception_ptr& error) {
        logger_.log(error, "Dropped a kept write that failed again in the database file " + path_.string());
    }

    /// Reads the file whole into the view and runs on it the writes it has not taken yet.
    void readView(Database& db) {
        auto copy = Database::openInMemory();
        db.backup(*copy);
        if (!Store::isWhole(*copy)) {
            throw Platform::SQLite::DatabaseError(SQLITE_CORRUPT, "the copy of the database is damaged");
        }
        copy = migrated(std::move(copy));
        if (spill_) {
            Store::copyRecords(*spill_, *copy);
        }
        const std::lock_guard lock(mutex_);
        for (const Entry& entry : log_) {
            try {
                copy->inWriteTransaction([&](Database& into) { entry.write(into); });
            } catch (...) {
                // The file refuses it too when it comes to it, and says so.
            }
        }
        view_ = std::move(copy);
        fileRead_ = true;
    }

    // ---- What stands at the path.

    /// A missing, new or other chat database, or the fresh one in a damaged file's place, takes the records the
    /// damaged file still yielded, then the whole view, which holds the log. Answers the line that says so.
    std::string takeView(Database& db, bool missing, std::size_t waited) {
        std::unique_ptr<Database> held;
        std::uint64_t upTo = 0;
        {
            const std::lock_guard lock(mutex_);
            held = Database::openInMemory();
            view_->backup(*held);
            upTo = nextSequence_ - 1;
        }
        const bool other = !missing && !Store::holdsNoChats(db);
        db.inWriteTransaction([&](Database& into) {
            if (salvaged_) {
                Store::copyRecords(*salvaged_, into);
            }
            Store::copyRecords(*held, into);
        });
        taken(upTo);
        const std::string file = "The database file " + path_.string();
        std::string line;
        if (salvaged_) {
            line = file +
                   " was made afresh in the damaged one's place; it took every record the damaged one still "
                   "held, then this session's records (" +
                   std::to_string(waited) + " writes had waited)";
        } else if (other) {
            line = file +
                   " is another database than the one opened; going on with the one now in its place, with "
                   "this session's history and the " +
                   std::to_string(waited) + " writes that waited";
        } else if (fileIdentity_ || waited > 0) {
            line = file + (missing ? " was missing" : " was empty") +
                   "; the whole of this session's database was written to it (" + std::to_string(waited) +
                   " writes had waited)";
        }
        salvaged_.reset();
        return line;
    }

    /// Whether the file at the path is damaged as SQLite reads it afresh: its quick check fails, or a read of every
    /// row meets the damage (the quick check of older SQLite does not follow every page a row spans). A file that
    /// cannot be read says nothing of damage.
    bool damageConfirmed() const {
        try {
            auto [name, hold] = Store::sqliteName(path_);
            const auto db = Database::openUnconfigured(name, Database::OpenMode::readOnly);
            if (!Store::isWhole(*db)) {
                return true;
            }
            for (const std::string_view table : Store::chatTables) {
                if (db->tableExists(table)) {
                    (void)db->fetchAll("SELECT * FROM \"" + std::string(table) + "\"");
                }
            }
            return false;
        } catch (...) {
            return isDamage(std::current_exception());
        }
    }

    /// Keeps the records the damaged file still yields, then sets it aside, or, where its folder takes no other
    /// name, empties it in its place; answers whether the path is free for a fresh file.
    bool setDamagedFileAside(const std::exception_ptr& error) {
        auto salvage = migrated(Database::openInMemory());
        salvage->execute("PRAGMA foreign_keys = OFF");
        try {
            auto [name, hold] = Store::sqliteName(path_);
            const auto damaged = Database::openUnconfigured(name, Database::OpenMode::readOnly);
            salvage->inWriteTransaction([&](Database& into) { Store::copyRecords(*damaged, into); });
        } catch (...) {
            // What cannot be read of it is not there to keep.
        }
        stale_.reset();
        const std::string file = "The database file " + path_.string();
        try {
            const std::filesystem::path aside = Store::setAside(path_);
            logger_.log(error, file + " is damaged; it is kept as " + aside.string() +
                                   " and a fresh database takes its place with every record it still holds");
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            if (ServedFiles::truncate(path_.c_str(), 0) != 0) {
                failed(failure, 0);
                return false;
            }
            logger_.log(error, file + " is damaged and cannot be set aside (" + Platform::Core::describe(failure) +
                                   "); it is written afresh in its place with every record it still holds");
        }
        salvaged_ = std::move(salvage);
        return true;
    }

    /// Logs a try that failed, once for each new failure.
    void failed(const std::exception_ptr& error, std::size_t waiting) {
        {
            const std::lock_guard lock(mutex_);
            healthy_ = false;
            if (abandoned_) {
                return; // the close has said what was lost
            }
        }
        // The same failure at another statement is no news.
        const std::string failure = withoutStatement(Platform::Core::describe(error));
        const bool readOnly = std::exchange(readOnly_, false);
        if (std::exchange(lastFailure_, failure) == failure) {
            return;
        }
        const std::string file = "The database file " + path_.string();
        if (!fileRead_ && !std::exchange(startLogged_, true)) {
            logger_.log(error, "Failed to open the database file " + path_.string() +
                                   "; continuing in memory and trying it again before later writes");
        } else if (readOnly) {
            logger_.log(RuvoLoggingCore::LogLevel::error,
                        file + " cannot be written (" + Store::whyReadOnly(path_) +
                            "); its history is shown and this session's records wait in memory until it can");
        } else if (waiting == 0) {
            logger_.log(error, file + " cannot be used yet; it is tried again before later writes");
        } else {
            logger_.log(error, file + " cannot take the " + std::to_string(waiting) +
                                   " writes that wait for it yet; they wait in memory and it is tried again before "
                                   "later writes");
        }
    }

    const std::filesystem::path path_;
    const Preparation prepare_;
    const Clock clock_;
    RuvoLoggingCore::Logger logger_;
    const Store::SpillFolders spillFolders_;
    std::optional<Platform::Concurrency::Task<void>> timer_;

    // Guarded by the mutex: the view, the log and its next number, and the requests the file's thread serves.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<Database> view_;
    std::deque<Entry> log_;
    std::deque<std::shared_ptr<ReadJob>> reads_;
    std::uint64_t nextSequence_ = 1;
    std::uint64_t requested_ = 1; // the start's reading of the file
    std::uint64_t served_ = 0;
    std::optional<Platform::Concurrency::Clock::Instant> tryingSince_; // the file's thread's try under way
    bool healthy_ = false;                                             // the file took the log at its last try
    bool stopping_ = false;
    bool abandoned_ = false;
    bool writerEnded_ = false;
    bool fileRead_ = false; // set under the mutex, by the file's thread alone
    // Where the close keeps the log the file could not take (or why nowhere), and how many records of what an
    // earlier close kept there are not in the file yet; set by the file's thread.
    std::optional<std::filesystem::path> spillFile_;
    std::string spillWhy_ = "the place to keep them was not found before the close";
    std::optional<std::size_t> spillRecords_;

    // The file's thread's own: the connection, what keeps its path valid and the one left after a failure; the file
    // the log is written to and the device of its folder; the records a damaged file still held; the last failure.
    std::unique_ptr<Database> file_;
    std::shared_ptr<const void> pathHold_;
    std::optional<OpenFile> stale_;
    std::optional<Store::FileIdentity> fileIdentity_;
    std::optional<std::pair<Store::FileIdentity, Store::FileIdentity>>
        journalLeft_; // the file, and the journal left beside it
    std::optional<std::uintmax_t> folderDevice_;
    std::unique_ptr<Database> salvaged_;
    std::unique_ptr<Database> spill_; // what an earlier close kept, until the file holds it
    std::string lastFailure_;
    bool startLogged_ = false;
    bool readOnly_ = false; // the last try found the file read-only
    bool folderModeLogged_ = false;
    bool journalInMemoryLogged_ = false;
};

DatabaseManager::Opener DatabaseManager::fileOpener(const Platform::Foundation::URL& location, Preparation prepare) {
    return [path = location.filePath(), prepare = std::move(prepare)] {
        if (const auto failed = makeFolder(path)) {
            persistenceLogger().log(RuvoLoggingCore::LogLevel::warning, *failed);
        }
        auto db = Database::open(path);
        if (prepare) {
            prepare(*db);
        }
        return std::make_shared<DatabaseQueue>(std::move(db));
    };
}

DatabaseManager::Opener DatabaseManager::memoryOpener() {
    return [] { return DatabaseQueue::openInMemory(); };
}

DatabaseManager::DatabaseManager(const Platform::Foundation::URL& location, Preparation prepare, Clock clock)
    : logger_(persistenceLogger()),
      session_(std::make_shared<Session>(location.filePath(), std::move(prepare),
                                         clock ? std::move(clock) : Platform::Concurrency::ContinuousClock::shared())) {
    session_->start();
}

DatabaseManager::DatabaseManager(Opener opener, Opener fallback)
    : logger_(persistenceLogger()),
      openTask_(Platform::Concurrency::Task<std::shared_ptr<DatabaseQueue>>::detached(
          [opener = std::move(opener), fallback = std::move(fallback), logger = logger_] {
              try {
                  return openAndMigrate(opener);
              } catch (...) {
                  logger.log(std::current_exception(),
                             "Failed to open the database; continuing in memory for this session");
              }
              try {
                  return openAndMigrate(fallback);
              } catch (...) {
                  logger.log(std::current_exception(), "Failed to open the in-memory database");
                  throw;
              }
          })) {}

DatabaseManager::~DatabaseManager() {
    if (session_) {
        session_->close();
        return;
    }
    try {
        (void)openTask_->valueIgnoringCancellation();
    } catch (...) {
        // Its failure was logged.
    }
}

void DatabaseManager::performRecordWrite(RecordWrite block) {
    RecordWrite logged = block;
    access([&](Database& db) { db.inWriteTransaction(block); }, std::move(logged));
}

std::any DatabaseManager::readAny(Read read) {
    const std::shared_ptr<DatabaseQueue> queue = session_ ? nullptr : database();
    try {
        if (session_) {
            return session_->read(read);
        }
        return queue->withConnection([&](std::unique_ptr<Database>& connection) { return read(*connection); });
    } catch (...) {
        logger_.log(std::current_exception(), "Database read operation failed");
        throw;
    }
}

void DatabaseManager::access(const std::function<void(Database&)>& run, RecordWrite logged) {
    const std::shared_ptr<DatabaseQueue> queue = session_ ? nullptr : database();
    try {
        if (session_) {
            session_->access(run, std::move(logged));
        } else {
            queue->withConnection([&](std::unique_ptr<Database>& connection) { run(*connection); });
        }
    } catch (...) {
        logger_.log(std::current_exception(), "Database write operation failed");
        throw;
    }
}

bool DatabaseManager::isStorageFault(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Platform::SQLite::DatabaseError& failure) {
        switch (failure.resultCode()) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_CORRUPT:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_SCHEMA:
        case SQLITE_NOLFS:
        case SQLITE_AUTH:
        case SQLITE_NOTADB:
        case SQLITE_PERM:
            return true;
        default:
            return false;
        }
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
