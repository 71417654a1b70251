#pragma once

#include <RuvoLoggingCore/Logger.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/URL.hpp>
#include <Platform/SQLite/DatabaseQueue.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace RuvoPersistence {

/// The chat database of one storage. Creating it starts the opening in the background: the opener, then the schema
/// steps; when either fails the failure is logged once and the manager goes on with a fresh database in memory
/// for the rest of its life. Reads and writes wait for the opening, then run one at a time on the database's
/// queue; a failure is logged once and reaches the caller unchanged.
class DatabaseManager {
public:
    using Database = Platform::SQLite::Database;
    using DatabaseQueue = Platform::SQLite::DatabaseQueue;
    /// Opens a database; may throw.
    using Opener = std::function<std::shared_ptr<DatabaseQueue>()>;

    /// Creates the location's parent folder with its missing parents, then opens (or creates) the file.
    [[nodiscard]] static Opener fileOpener(const Platform::Foundation::URL& location);
    /// A new, private, unnamed database in memory.
    [[nodiscard]] static Opener memoryOpener();

    /// Starts the open task and returns at once. `fallback` stands in when `opener` or the schema steps fail; when it
    /// fails too, the failure is logged and every read and write throws it.
    explicit DatabaseManager(Opener opener, Opener fallback = memoryOpener());
    /// Waits for the opening, so that it never runs on past the manager with what it was given.
    ~DatabaseManager();
    DatabaseManager(const DatabaseManager&) = delete;
    DatabaseManager& operator=(const DatabaseManager&) = delete;

    /// Runs `block(Database&)` in a transaction that cannot write, once the database is open.
    template <typename Block> auto performRead(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        const std::shared_ptr<DatabaseQueue> queue = database();
        try {
            return queue->read(std::forward<Block>(block));
        } catch (...) {
            logger_.log(std::current_exception(), "Database read operation failed");
            throw;
        }
    }

    /// Runs `block(Database&)` in one write transaction, committed when it returns, rolled back when it throws.
    template <typename Block> auto performWrite(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        const std::shared_ptr<DatabaseQueue> queue = database();
        try {
            return queue->write(std::forward<Block>(block));
        } catch (...) {
            logger_.log(std::current_exception(), "Database write operation failed");
            throw;
        }
    }

private:
    /// Waits for the open task; throws only when even the fallback failed.
    [[nodiscard]] std::shared_ptr<DatabaseQueue> database() const { return openTask_.value(); }

    RuvoLoggingCore::Logger logger_;
    Platform::Concurrency::Task<std::shared_ptr<DatabaseQueue>> openTask_;
};

} // namespace RuvoPersistence
