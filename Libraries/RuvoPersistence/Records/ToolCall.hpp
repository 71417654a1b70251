#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <RuvoDomain/Turn/ToolParameterValue.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <string>
#include <string_view>

namespace RuvoPersistence {

/// A row of "toolCall": the call an assistant message asked for; its parameters are one JSON object.
struct ToolCall {
    std::string toolCallID;
    DatabaseUUID messageID;
    std::string manifestID;
    std::string commandID;
    RuvoDomain::ToolParameters parameters;

    static constexpr std::string_view databaseTableName = "toolCall";
    static constexpr std::array<std::string_view, 5> databaseColumns{"toolCallID", "messageID", "manifestID",
                                                                     "commandID", "parameters"};

    /// Throws the JSON encoder's error for a parameter that cannot be written.
    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const;
    [[nodiscard]] static ToolCall decode(const Platform::SQLite::Row& row);

    friend bool operator==(const ToolCall& a, const ToolCall& b);
};

} // namespace RuvoPersistence

template <> struct std::hash<RuvoPersistence::ToolCall> {
    std::size_t operator()(const RuvoPersistence::ToolCall& c) const {
        return Platform::Foundation::hashValues(c.toolCallID, c.messageID, c.manifestID, c.commandID,
                                                RuvoDomain::hashParameters(c.parameters));
    }
};
