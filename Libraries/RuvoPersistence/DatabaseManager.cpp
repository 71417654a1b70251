#include <RuvoPersistence/ChatDatabaseSchema.hpp>
#include <RuvoPersistence/DatabaseManager.hpp>
#include <RuvoPersistence/PersistenceLogger.hpp>

#include <filesystem>

namespace RuvoPersistence {

namespace {

std::shared_ptr<Platform::SQLite::DatabaseQueue> openAndMigrate(const DatabaseManager::Opener& opener) {
    auto queue = opener();
    queue->inDatabase([](Platform::SQLite::Database& db) { chatDatabaseMigrator().migrate(db); });
    return queue;
}

} // namespace

DatabaseManager::Opener DatabaseManager::fileOpener(const Platform::Foundation::URL& location) {
    return [path = location.filePath()] {
        if (!path.parent_path().empty()) {
            std::filesystem::create_directories(path.parent_path());
        }
        return DatabaseQueue::open(path);
    };
}

DatabaseManager::Opener DatabaseManager::memoryOpener() {
    return [] { return DatabaseQueue::openInMemory(); };
}

DatabaseManager::DatabaseManager(Opener opener, Opener fallback)
    : logger_(persistenceLogger()),
      openTask_(Platform::Concurrency::Task<std::shared_ptr<DatabaseQueue>>::detached(
          [opener = std::move(opener), fallback = std::move(fallback), logger = logger_] {
              try {
                  return openAndMigrate(opener);
              } catch (...) {
                  // The failed database, if any, is released here: nothing of this session reaches the file.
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
    static_cast<void>(openTask_.result());
}

} // namespace RuvoPersistence
