#pragma once

#include <Platform/SQLite/DatabaseMigrator.hpp>

#include <string_view>
#include <vector>

namespace MailboxGateway {

/// The store's schema steps "v1" to "v8".
struct GmailStoreMigration {
    std::string_view identifier;
    /// Plain CREATE, ALTER, DROP and copy statements, in order.
    std::string_view sql;
};

[[nodiscard]] const std::vector<GmailStoreMigration>& gmailStoreMigrations();

/// A migrator with the eight steps registered in order.
[[nodiscard]] Platform::SQLite::DatabaseMigrator gmailStoreMigrator();

} // namespace MailboxGateway
