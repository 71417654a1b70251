#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>
#include <RuvoPersistence/Records/SessionMessage.hpp>

#include <RuvoDomain/Chat/HarnessSession.hpp>

#include <Platform/Foundation/Date.hpp>
#include <Platform/SQLite/Database.hpp>

#include <optional>
#include <string>
#include <vector>

namespace RuvoPersistence {

/// A "sessionMetadata" row with its session messages; read only.
struct SessionAggregate {
    DatabaseUUID chatID;
    std::optional<std::string> systemPrompt;
    std::string usage;
    std::string model;
    std::optional<std::string> cwd;
    Platform::Foundation::Date updatedAt;
    std::vector<SessionMessage> messages;

    /// The chat's session, its messages in the order they were written ("position"); absent without a
    /// "sessionMetadata" row, whatever session messages exist.
    [[nodiscard]] static std::optional<SessionAggregate> fetch(Platform::SQLite::Database& db,
                                                               const DatabaseUUID& chatID);

    [[nodiscard]] RuvoDomain::HarnessSession harnessSession() const;
};

/// A "sessionMetadata" row with the number of its session messages; read only.
struct SessionMetadataAggregate {
    DatabaseUUID chatID;
    Platform::Foundation::Date updatedAt;
    std::int64_t messagesCount;

    /// Every session, the newest "updatedAt" first (the later stored first when equal), counted in the same query.
    [[nodiscard]] static std::vector<SessionMetadataAggregate> fetchAll(Platform::SQLite::Database& db);
    [[nodiscard]] static SessionMetadataAggregate decode(const Platform::SQLite::Row& row);

    friend bool operator==(const SessionMetadataAggregate&, const SessionMetadataAggregate&) = default;
};

} // namespace RuvoPersistence
