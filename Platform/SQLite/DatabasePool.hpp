#pragma once

#include <Platform/SQLite/Database.hpp>

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace Platform::SQLite {

/// One file in write-ahead-log mode with one writer connection and a few reader connections: writes run one at a
/// time, reads run beside them (and beside each other) on readers, each read seeing one snapshot. Every connection
/// is set up the same way: the prepare hook runs first (before anything reads the file, so it can key an encrypted
/// one), then foreign keys on, the layer's busy timeout and synchronous NORMAL. Accesses run on the calling thread
/// and may come from any thread; a block must not call back into its own pool.
class DatabasePool {
public:
    struct Configuration {
        /// Runs first on every new connection, the writer and each reader.
        std::function<void(Database&)> prepareConnection;
        std::size_t maximumReaderCount = 5;
    };

    /// Opens the writer (creating the file when missing) and switches the file to write-ahead logging. Fails with
    /// the hook's error or `DatabaseError`.
    [[nodiscard]] static std::shared_ptr<DatabasePool> open(const std::filesystem::path& path,
                                                            Configuration configuration);

    /// Made only by `open`.
    class Passkey {
        friend class DatabasePool;
        Passkey() = default;
    };
    DatabasePool(Passkey, std::filesystem::path path, Configuration configuration);
    DatabasePool(const DatabasePool&) = delete;
    DatabasePool& operator=(const DatabasePool&) = delete;
    ~DatabasePool();

    /// Runs `block(Database&)` on the writer in a write transaction, committed when the block returns and rolled
    /// back when it throws.
    template <typename Block> auto write(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        return inWriter([&](Database& db) { return db.inWriteTransaction(block); });
    }

    /// Runs `block(Database&)` on the writer outside any transaction (for work that runs its own, such as a
    /// migrator), one at a time with the writes.
    template <typename Block> auto inWriter(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        std::lock_guard lock(writerMutex_);
        return std::invoke(block, *writer_);
    }

    /// Runs `block(Database&)` on a free reader in a read-only transaction, opening a reader when none is free and
    /// fewer than the maximum are open, else waiting for one.
    template <typename Block> auto read(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        Lease lease(*this);
        return lease.database().inReadTransaction(block);
    }

    /// Closes the readers that are not in use; later reads open new ones (which see the schema as it is then).
    void releaseIdleReaders();

    /// Shown every statement with arguments on every connection, present and future (see
    /// `Database::setStatementObserver`); null removes it.
    void setStatementObserver(std::shared_ptr<const Database::StatementObserver> observer);

private:
    [[nodiscard]] std::unique_ptr<Database> openConnection(bool writer) const;
    [[nodiscard]] std::unique_ptr<Database> takeReader();
    void giveBack(std::unique_ptr<Database> reader) noexcept;

    /// A reader lent for one read.
    class Lease {
    public:
        explicit Lease(DatabasePool& pool) : pool_(pool), reader_(pool.takeReader()) {}
        ~Lease() { pool_.giveBack(std::move(reader_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        [[nodiscard]] Database& database() const { return *reader_; }

    private:
        DatabasePool& pool_;
        std::unique_ptr<Database> reader_;
    };

    const std::filesystem::path path_;
    const Configuration configuration_;

    std::mutex writerMutex_;
    std::unique_ptr<Database> writer_; // guarded by writerMutex_

    std::mutex readersMutex_;
    std::condition_variable readerFreed_;
    std::vector<std::unique_ptr<Database>> idleReaders_;          // guarded by readersMutex_
    std::size_t openReaders_ = 0;                                 // guarded by readersMutex_
    std::shared_ptr<const Database::StatementObserver> observer_; // guarded by readersMutex_
};

} // namespace Platform::SQLite
