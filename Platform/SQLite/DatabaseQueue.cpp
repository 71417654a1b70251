/*
 * Turns work on a serial executor into blocking calls. The caller's job is queued with references
 * to the caller's own locals, runs against the connection slot, and hands its error back through
 * those locals. The caller's frame must therefore stay alive until the job has signalled that it
 * is done.
 */
#include <Platform/SQLite/DatabaseQueue.hpp>

#include <Platform/Concurrency/ConcurrencyMisuseError.hpp>

#include <condition_variable>
#include <mutex>

namespace Platform::SQLite {

std::shared_ptr<DatabaseQueue> DatabaseQueue::open(const std::filesystem::path& path) {
    return std::make_shared<DatabaseQueue>(Database::open(path));
}

std::shared_ptr<DatabaseQueue> DatabaseQueue::openInMemory() {
    return std::make_shared<DatabaseQueue>(Database::openInMemory());
}

std::shared_ptr<DatabaseQueue> DatabaseQueue::openSharedInMemory(std::string_view identifier) {
    return std::make_shared<DatabaseQueue>(Database::openSharedInMemory(identifier));
}

DatabaseQueue::DatabaseQueue(std::unique_ptr<Database> database)
    : database_(std::move(database)), executor_("database") {}

DatabaseQueue::~DatabaseQueue() = default;

void DatabaseQueue::runAndWait(const std::function<void(std::unique_ptr<Database>&)>& job) {
    // The executor runs one job at a time, so a job waiting here for a later one would never end.
    if (executor_.isCurrent()) {
        throw Concurrency::ConcurrencyMisuseError("a database access waited for its own queue");
    }
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;        // guarded by mutex
    std::exception_ptr error; // written by the job before done is set
    executor_.enqueue([&] {
        try {
            job(database_);
        } catch (...) {
            error = std::current_exception();
        }
        // Notified under the lock: once it is released the waiter may return and take these locals with it.
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_one();
    });
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return done; });
    // Read only after done was seen under the mutex, so the job's write to it is visible here.
    if (error) {
        std::rethrow_exception(error);
    }
}

} // namespace Platform::SQLite
