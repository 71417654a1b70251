#pragma once

#include <Platform/Foundation/Date.hpp>
#include <Platform/SQLite/Database.hpp>
#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoPersistence {

/// The one row of "settings" (its "id" is always 1).
struct Settings {
    std::int64_t id = 1;
    /// The upper-case UUID text of the active chat.
    std::optional<std::string> activeChatID;
    Platform::Foundation::Date lastModified;

    struct Columns {
        static constexpr std::string_view id = "id";
        static constexpr std::string_view activeChatID = "activeChatID";
        static constexpr std::string_view lastModified = "lastModified";
    };
    static constexpr std::string_view databaseTableName = "settings";
    static constexpr std::array databaseColumns{Columns::id, Columns::activeChatID, Columns::lastModified};

    /// { id 1, no active chat, the moment it was first asked for }: made once per process, then the same value.
    [[nodiscard]] static const Settings& defaultValue();
    /// The stored row, or `defaultValue()` when there is none; never writes.
    [[nodiscard]] static Settings fetchOrDefault(Platform::SQLite::Database& db);

    /// Writes this value over the row, inserting `defaultValue()` first when the row is missing, so it never fails
    /// for want of a row. Saving is the same.
    void update(Platform::SQLite::Database& db) const;
    void save(Platform::SQLite::Database& db) const { update(db); }

    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const;
    [[nodiscard]] static Settings decode(const Platform::SQLite::Row& row);
};

} // namespace RuvoPersistence
