/*
 * Compares tool calls and turns them into table rows and back, the parameters travelling as JSON
 * text.
 */
#include <RuvoPersistence/Records/RecordJSON.hpp>
#include <RuvoPersistence/Records/ToolCall.hpp>

namespace RuvoPersistence {

bool operator==(const ToolCall& a, const ToolCall& b) {
    // `equivalent` decides for the parameters, as `hashParameters` does in std::hash; the two must
    // agree, or equal calls would hash apart.
    return a.toolCallID == b.toolCallID && a.messageID == b.messageID && a.manifestID == b.manifestID &&
           a.commandID == b.commandID && RuvoDomain::equivalent(a.parameters, b.parameters);
}

Platform::SQLite::StatementArguments ToolCall::databaseValues() const {
    return Platform::SQLite::arguments(toolCallID, messageID, manifestID, commandID,
                                       recordJSONEncoder().encode(parameters));
}

ToolCall ToolCall::decode(const Platform::SQLite::Row& row) {
    // Fills the members by position, so swapped strings would still compile.
    return {row.decode<std::string>("toolCallID"), row.decode<DatabaseUUID>("messageID"),
            row.decode<std::string>("manifestID"), row.decode<std::string>("commandID"),
            decodeJSONColumn<RuvoDomain::ToolParameters>(row, "parameters")};
}

} // namespace RuvoPersistence
