#pragma once

#include <Platform/SQLite/Database.hpp>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Platform::SQLite {

/// Named schema steps, recorded in the table "applied_migrations" and applied once each, in registration order.
/// Each step runs with foreign keys off (SQLite ignores the switch inside a transaction, so it is flipped around
/// it), in one transaction with its name, and must leave `PRAGMA foreign_key_check` empty; foreign keys are on again
/// afterwards whatever happened. The first failing step is rolled back and its error thrown; later steps are not
/// tried. Recorded names that are not registered are left alone. Each step checks its name again inside its
/// transaction, so two connections migrating one file at once apply every step once.
class DatabaseMigrator {
public:
    using Step = std::function<void(Database&)>;

    void registerMigration(std::string identifier, Step step);

    void migrate(Database& db) const;
    /// The names recorded in the database; creates the bookkeeping table when missing.
    [[nodiscard]] static std::set<std::string> appliedIdentifiers(Database& db);

private:
    struct Migration {
        std::string identifier;
        Step step;
    };
    std::vector<Migration> migrations_;
};

} // namespace Platform::SQLite
