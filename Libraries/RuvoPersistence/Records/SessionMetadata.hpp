/*
 * Defines the stored form of a session's metadata, one record per chat, and describes it to the
 * database and coding layers. `SessionAggregate::fetch` reads it first and takes its absence to
 * mean that the chat has no session. Columns are named once in `Columns`, while `fields` names the
 * members again for coding and comparison, so both must follow a change.
 */
#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoPersistence {

/// A row of "sessionMetadata": a chat's harness session as a whole. Its messages are the "sessionMessage" rows with
/// the same "chatID".
struct SessionMetadata {
    // The key by which `SessionAggregate::fetch` finds the row and its messages.
    DatabaseUUID chatID;
    // Absent is stored as NULL and stays distinct from an empty prompt.
    std::optional<std::string> systemPrompt;
    // Carried as plain text; neither this record nor the session aggregate parses it.
    std::string usage;
    std::string model;
    std::optional<std::string> cwd;
    // Sorts the session list, newest first.
    Platform::Foundation::Date updatedAt;

    struct Columns {
        static constexpr std::string_view chatID = "chatID";
        static constexpr std::string_view systemPrompt = "systemPrompt";
        static constexpr std::string_view usage = "usage";
        static constexpr std::string_view model = "model";
        static constexpr std::string_view cwd = "cwd";
        static constexpr std::string_view updatedAt = "updatedAt";
    };
    static constexpr std::string_view databaseTableName = "sessionMetadata";
    static constexpr std::array databaseColumns{Columns::chatID, Columns::systemPrompt, Columns::usage,
                                                Columns::model,  Columns::cwd,          Columns::updatedAt};

    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const;
    [[nodiscard]] static SessionMetadata decode(const Platform::SQLite::Row& row);

    /// Coding keys are the column names; texts compare byte for byte, as stored.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        // The two optional members are the ones marked `nullWhenAbsent`; decide on the same mark
        // when adding another optional one.
        return fieldTable<TextEquality::exact>(
            field("chatID", &SessionMetadata::chatID),
            field("systemPrompt", &SessionMetadata::systemPrompt).nullWhenAbsent(),
            field("usage", &SessionMetadata::usage), field("model", &SessionMetadata::model),
            field("cwd", &SessionMetadata::cwd).nullWhenAbsent(), field("updatedAt", &SessionMetadata::updatedAt));
    }();
    template <std::same_as<SessionMetadata> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoPersistence

template <>
struct std::hash<RuvoPersistence::SessionMetadata>
    : Platform::Foundation::FieldTableHash<RuvoPersistence::SessionMetadata> {};
