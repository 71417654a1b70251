/*
 * Describes one stored chat, its column names shared by the column list and the decoding, and its
 * equality driven by a field table.
 */
#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/FieldTable.hpp>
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
    // Keep this in the order in which databaseValues() lists its values: id, then createdAt.
    static constexpr std::array databaseColumns{Columns::id, Columns::createdAt};

    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const;
    [[nodiscard]] static Chat decode(const Platform::SQLite::Row& row);

    /// Coding keys are the column names; texts compare byte for byte, as stored.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        // The keys are spelled out again here rather than taken from Columns, so renaming a column
        // means changing both.
        return fieldTable<TextEquality::exact>(field("id", &Chat::id), field("createdAt", &Chat::createdAt));
    }();
    // As a template held to exactly Chat, this takes no operand that would first have to convert.
    template <std::same_as<Chat> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoPersistence

template <> struct std::hash<RuvoPersistence::Chat> : Platform::Foundation::FieldTableHash<RuvoPersistence::Chat> {};
