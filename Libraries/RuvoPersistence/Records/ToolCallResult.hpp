#pragma once

#include <RuvoPersistence/DatabaseUUID.hpp>

#include <RuvoDomain/Turn/DirectToolCall.hpp>
#include <RuvoDomain/Turn/ToolCallResult.hpp>
#include <RuvoDomain/Turn/ToolParameterValue.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/SQLite/Row.hpp>
#include <Platform/SQLite/Statement.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace RuvoPersistence {

/// A row of "toolCallResult": the result of a tool call, owned by a tool message. Its parameters and follow-up call
/// are JSON objects.
struct ToolCallResult {
    std::string toolCallID;
    DatabaseUUID messageID;
    RuvoDomain::ToolCallResult::ExecutionStatus status;
    std::string rawOutput;
    RuvoDomain::ToolParameters usedParameters;
    std::optional<RuvoDomain::DirectToolCall> followUpDirectToolCall;

    static constexpr std::string_view databaseTableName = "toolCallResult";
    static constexpr std::array<std::string_view, 6> databaseColumns{
        "toolCallID", "messageID", "status", "rawOutput", "usedParameters", "followUpDirectToolCall"};

    /// Throws the JSON encoder's error for a value that cannot be written.
    [[nodiscard]] Platform::SQLite::StatementArguments databaseValues() const;
    [[nodiscard]] static ToolCallResult decode(const Platform::SQLite::Row& row);

    friend bool operator==(const ToolCallResult& a, const ToolCallResult& b);
};

} // namespace RuvoPersistence

template <> struct std::hash<RuvoPersistence::ToolCallResult> {
    std::size_t operator()(const RuvoPersistence::ToolCallResult& r) const {
        return Platform::Foundation::hashValues(
            r.toolCallID, r.messageID, std::hash<RuvoDomain::ToolCallResult::ExecutionStatus>{}(r.status), r.rawOutput,
            RuvoDomain::hashParameters(r.usedParameters), r.followUpDirectToolCall);
    }
};
