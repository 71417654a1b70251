/*
 * Brings a database up to date by running the registered steps whose names its bookkeeping table
 * lacks. The names are read once up front, then each pending step gets its own transaction, so
 * steps committed before a failure stay applied and a later run resumes at the failed one.
 */
#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SQLite/DatabaseMigrator.hpp>

#include <sqlcipher/sqlite3.h>

#include <fmt/format.h>

#include <utility>

namespace Platform::SQLite {

void DatabaseMigrator::registerMigration(std::string identifier, Step step) {
    migrations_.push_back({std::move(identifier), std::move(step)});
}

std::set<std::string> DatabaseMigrator::appliedIdentifiers(Database& db) {
    // The primary key makes recording a name twice fail.
    db.execute("CREATE TABLE IF NOT EXISTS \"applied_migrations\" (\"identifier\" TEXT NOT NULL PRIMARY KEY)");
    std::set<std::string> names;
    for (const Row& row : db.fetchAll("SELECT \"identifier\" FROM \"applied_migrations\"")) {
        names.insert(row.decode<std::string>("identifier"));
    }
    return names;
}

void DatabaseMigrator::migrate(Database& db) const {
    // This snapshot isn't refreshed in the loop: an identifier registered twice passes it both
    // times, and the lookup inside the transaction skips the second.
    const std::set<std::string> applied = appliedIdentifiers(db);
    for (const Migration& migration : migrations_) {
        if (applied.contains(migration.identifier)) {
            continue;
        }
        db.execute("PRAGMA foreign_keys = OFF");
        try {
            // Stands outside the inner try: when BEGIN fails there is nothing to roll back, only
            // foreign keys to restore.
            db.execute("BEGIN IMMEDIATE TRANSACTION");
            try {
                // Another connection may have applied the step since the names were read.
                if (db.fetchOne(R"(SELECT 1 FROM "applied_migrations" WHERE "identifier" = ?)",
                                {DatabaseValue(migration.identifier)})) {
                    db.execute("COMMIT TRANSACTION");
                    // Needed here because `continue` jumps past the restore at the loop's end.
                    db.execute("PRAGMA foreign_keys = ON");
                    continue;
                }
                migration.step(db);
                db.execute("INSERT INTO \"applied_migrations\" (\"identifier\") VALUES (?)",
                           {DatabaseValue(migration.identifier)});
                // Runs before the commit, so a violation undoes both the step and its recorded
                // name; only the first row found is reported.
                if (const auto violation = db.fetchOne("PRAGMA foreign_key_check")) {
                    const auto table = violation->decode<std::optional<std::string>>("table");
                    throw DatabaseError(SQLITE_CONSTRAINT_FOREIGNKEY,
                                        fmt::format("FOREIGN KEY constraint violation in table {} after migration {}",
                                                    table.value_or("?"), migration.identifier));
                }
                db.execute("COMMIT TRANSACTION");
            } catch (...) {
                db.rollbackQuietly();
                throw;
            }
        } catch (...) {
            db.executeQuietly("PRAGMA foreign_keys = ON");
            throw;
        }
        db.execute("PRAGMA foreign_keys = ON");
    }
}

} // namespace Platform::SQLite
