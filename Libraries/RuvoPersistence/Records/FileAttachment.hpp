#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <RuvoDomain/Turn/FileSystemItem.hpp>

#include <Platform/Foundation/FieldTable.hpp>
#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoPersistence {

/// A row of "fileAttachment": one attached file of a message, by its file-system path.
struct FileAttachment {
    DatabaseUUID id;
    DatabaseUUID messageID;
    std::string filePath;

    static constexpr std::string_view databaseTableName = "fileAttachment";
    static constexpr std::array<std::string_view, 3> databaseColumns{"id", "messageID", "filePath"};

    /// A row with a fresh identifier and the item's percent-decoded path.
    [[nodiscard]] static FileAttachment from(const RuvoDomain::FileSystemItem& item, const DatabaseUUID& messageID);
    /// The items of `rows` in the same order, each the file URL of its path.
    [[nodiscard]] static std::vector<RuvoDomain::FileSystemItem> items(const std::vector<FileAttachment>& rows);

    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const {
        return Platform::SQLite::arguments(id, messageID, filePath);
    }
    [[nodiscard]] static FileAttachment decode(const Platform::SQLite::Row& row) {
        return {row.decode<DatabaseUUID>("id"), row.decode<DatabaseUUID>("messageID"),
                row.decode<std::string>("filePath")};
    }

    /// Coding keys are the column names; texts compare byte for byte, as stored.
    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("id", &FileAttachment::id),
                                               field("messageID", &FileAttachment::messageID),
                                               field("filePath", &FileAttachment::filePath));
    }();
    template <std::same_as<FileAttachment> Same>
    friend bool operator==(const Same& a, const Same& b) { return fields.equal(a, b); }
};

} // namespace RuvoPersistence

template <>
struct std::hash<RuvoPersistence::FileAttachment>
    : Platform::Foundation::FieldTableHash<RuvoPersistence::FileAttachment> {};
