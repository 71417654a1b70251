#pragma once

#include <Platform/SQLite/Database.hpp>

#include <Platform/Concurrency/SerialExecutor.hpp>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Platform::SQLite {

/// One connection on one serial executor: every access runs there, one at a time, in the order the accesses arrive,
/// and the caller waits for its block's value or error. A block must not call back into its own queue.
class DatabaseQueue {
public:
    [[nodiscard]] static std::shared_ptr<DatabaseQueue> open(const std::filesystem::path& path);
    [[nodiscard]] static std::shared_ptr<DatabaseQueue> openInMemory();
    /// The shared in-memory database named `identifier` (see `Database::openSharedInMemory`).
    [[nodiscard]] static std::shared_ptr<DatabaseQueue> openSharedInMemory(std::string_view identifier);

    explicit DatabaseQueue(std::unique_ptr<Database> database);
    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue&) = delete;
    DatabaseQueue& operator=(const DatabaseQueue&) = delete;

    /// Runs `block(Database&)` as is, outside any transaction.
    template <typename Block> auto inDatabase(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        return run<std::invoke_result_t<Block&, Database&>>([&](Database& db) { return std::invoke(block, db); });
    }

    /// Runs `block(Database&)` in a transaction (BEGIN ... COMMIT) that cannot write: the connection is
    /// query-only for the block's length, so a write inside fails.
    template <typename Block> auto read(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        using R = std::invoke_result_t<Block&, Database&>;
        return run<R>([&](Database& db) -> R { return db.inReadTransaction(block); });
    }

    /// Runs `block(Database&)` in a write transaction (BEGIN IMMEDIATE, so a busy file is waited for at the start),
    /// committed when the block returns and rolled back when it throws.
    template <typename Block> auto write(Block&& block) -> std::invoke_result_t<Block&, Database&> {
        using R = std::invoke_result_t<Block&, Database&>;
        return run<R>([&](Database& db) -> R { return db.inWriteTransaction(block); });
    }

    /// Runs `block(std::unique_ptr<Database>&)` with the connection itself, outside any transaction: the block may
    /// close it and put another in its place, which serves every later access. It must leave a connection in the slot.
    template <typename Block>
    auto withConnection(Block&& block) -> std::invoke_result_t<Block&, std::unique_ptr<Database>&> {
        using R = std::invoke_result_t<Block&, std::unique_ptr<Database>&>;
        return runOnSlot<R>([&](std::unique_ptr<Database>& slot) -> R { return std::invoke(block, slot); });
    }

private:
    /// Runs `job` on the executor and waits for it; the wait is not cut short by cancellation, because the job
    /// refers to the caller's frame.
    void runAndWait(const std::function<void(std::unique_ptr<Database>&)>& job);

    template <typename R, typename Job> R run(Job&& job) {
        return runOnSlot<R>([&](std::unique_ptr<Database>& slot) -> R { return job(*slot); });
    }

    template <typename R, typename Job> R runOnSlot(Job&& job) {
        if constexpr (std::is_void_v<R>) {
            runAndWait([&](std::unique_ptr<Database>& slot) { job(slot); });
        } else {
            std::optional<R> value;
            runAndWait([&](std::unique_ptr<Database>& slot) { value.emplace(job(slot)); });
            return std::move(*value);
        }
    }

    std::unique_ptr<Database> database_;
    // Declared last so that it stops, after its queued jobs, before the connection closes.
    Concurrency::SerialExecutor executor_;
};

} // namespace Platform::SQLite
