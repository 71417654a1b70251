#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/Hasher.hpp>
#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <string_view>

namespace RuvoPersistence {

/// A row of "chat".
struct Chat {
    DatabaseUUID id;
    Platform::Foundation::Date createdAt;

    struct Columns {
        static constexpr std::string_view id = "id";
        static constexpr std::string_view createdAt = "createdAt";
    };
    static constexpr std::string_view databaseTableName = "chat";
    static constexpr std::array databaseColumns{Columns::id, Columns::createdAt};

    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const;
    [[nodiscard]] static Chat decode(const Platform::SQLite::Row& row);

    friend bool operator==(const Chat&, const Chat&) = default;
};

} // namespace RuvoPersistence

template <> struct std::hash<RuvoPersistence::Chat> {
    std::size_t operator()(const RuvoPersistence::Chat& chat) const {
        return Platform::Foundation::hashValues(chat.id, chat.createdAt);
    }
};
