/*
 * Compares tool call results and turns them into table rows and back; the used parameters and the
 * optional follow-up call travel as JSON text.
 */
#include <RuvoPersistence/Records/RecordJSON.hpp>
#include <RuvoPersistence/Records/ToolCallResult.hpp>

namespace RuvoPersistence {

bool operator==(const ToolCallResult& a, const ToolCallResult& b) {
    // A field compared here also feeds std::hash in the header; keep both in step, so that equal
    // results hash equally.
    return a.toolCallID == b.toolCallID && a.messageID == b.messageID && a.status == b.status &&
           a.rawOutput == b.rawOutput && RuvoDomain::equivalent(a.usedParameters, b.usedParameters) &&
           a.followUpDirectToolCall == b.followUpDirectToolCall;
}

Platform::SQLite::StatementArguments ToolCallResult::databaseValues() const {
    // Stays empty without a follow-up call, so that no JSON is made for an absent one.
    std::optional<std::string> followUp;
    if (followUpDirectToolCall) {
        followUp = recordJSONEncoder().encode(*followUpDirectToolCall);
    }
    return Platform::SQLite::arguments(toolCallID, messageID, status, rawOutput,
                                       recordJSONEncoder().encode(usedParameters), followUp);
}

ToolCallResult ToolCallResult::decode(const Platform::SQLite::Row& row) {
    // The values must keep the order in which the struct declares its members.
    return {row.decode<std::string>("toolCallID"),
            row.decode<DatabaseUUID>("messageID"),
            row.decode<RuvoDomain::ToolCallResult::ExecutionStatus>("status"),
            row.decode<std::string>("rawOutput"),
            decodeJSONColumn<RuvoDomain::ToolParameters>(row, "usedParameters"),
            decodeOptionalJSONColumn<RuvoDomain::DirectToolCall>(row, "followUpDirectToolCall")};
}

} // namespace RuvoPersistence
