/*
 * Lends connections to one file: a single writer, opened up front and used under its own mutex,
 * and read-only readers, opened on demand and parked for reuse after each read. The count of open
 * readers includes lent, idle and still opening ones. A read that finds the count at its limit and
 * no reader idle waits on the condition variable.
 */
#include <Platform/SQLite/DatabasePool.hpp>

#include <algorithm>
#include <string>
#include <utility>

namespace Platform::SQLite {

std::shared_ptr<DatabasePool> DatabasePool::open(const std::filesystem::path& path, Configuration configuration) {
    auto pool = std::make_shared<DatabasePool>(Passkey(), path, std::move(configuration));
    // Readers open read-only, so the file must exist and be in write-ahead-log mode before the
    // first of them.
    pool->writer_ = pool->openConnection(true);
    return pool;
}

DatabasePool::DatabasePool(Passkey, std::filesystem::path path, Configuration configuration)
    : path_(std::move(path)), configuration_(std::move(configuration)) {}

DatabasePool::~DatabasePool() = default;

std::unique_ptr<Database> DatabasePool::openConnection(bool writer) const {
    auto db =
        Database::openUnconfigured(path_, writer ? Database::OpenMode::readWriteCreate : Database::OpenMode::readOnly);
    if (configuration_.prepareConnection) {
        configuration_.prepareConnection(*db);
    }
    db->execute("PRAGMA busy_timeout = " + std::to_string(Database::busyTimeoutMilliseconds));
    db->execute("PRAGMA foreign_keys = ON");
    if (writer) {
        // The first read of the file: a wrong key or a damaged file fails here.
        db->execute("PRAGMA journal_mode = WAL");
    }
    db->execute("PRAGMA synchronous = NORMAL");
    return db;
}

std::unique_ptr<Database> DatabasePool::takeReader() {
    std::unique_lock lock(readersMutex_);
    // A maximum of 0 counts as 1, or the first read would wait forever.
    const std::size_t limit = std::max<std::size_t>(1, configuration_.maximumReaderCount);
    readerFreed_.wait(lock, [&] { return !idleReaders_.empty() || openReaders_ < limit; });
    if (!idleReaders_.empty()) {
        auto reader = std::move(idleReaders_.back());
        idleReaders_.pop_back();
        reader->setStatementObserver(observer_);
        return reader;
    }
    // Counted before unlocking, so that other threads cannot pass the limit while this one opens
    // its connection outside the lock.
    ++openReaders_;
    const auto observer = observer_;
    lock.unlock();
    try {
        auto reader = openConnection(false);
        reader->setStatementObserver(observer);
        return reader;
    } catch (...) {
        // A failed open gives its place back, or the pool would lose one reader for good.
        lock.lock();
        --openReaders_;
        readerFreed_.notify_one();
        throw;
    }
}

void DatabasePool::giveBack(std::unique_ptr<Database> reader) noexcept {
    std::lock_guard lock(readersMutex_);
    idleReaders_.push_back(std::move(reader));
    readerFreed_.notify_one();
}

void DatabasePool::releaseIdleReaders() {
    // Outlives the lock below, so the connections close after the mutex is released.
    std::vector<std::unique_ptr<Database>> closing;
    {
        std::lock_guard lock(readersMutex_);
        openReaders_ -= idleReaders_.size();
        closing.swap(idleReaders_);
        readerFreed_.notify_all();
    }
}

void DatabasePool::setStatementObserver(std::shared_ptr<const Database::StatementObserver> observer) {
    {
        std::lock_guard lock(writerMutex_);
        writer_->setStatementObserver(observer);
    }
    // Readers get the new observer when next taken; one already lent keeps the old one until then.
    std::lock_guard lock(readersMutex_);
    observer_ = std::move(observer);
}

} // namespace Platform::SQLite
