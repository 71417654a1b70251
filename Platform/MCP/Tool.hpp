#pragma once

#include <Platform/Foundation/JSONValue.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Platform::MCP {

/// Hints about a tool's behaviour; an absent hint is left out of the listing.
struct ToolAnnotations {
    std::optional<std::string> title;
    std::optional<bool> readOnlyHint;
    std::optional<bool> destructiveHint;
    std::optional<bool> idempotentHint;
    std::optional<bool> openWorldHint;

    [[nodiscard]] Foundation::JSONValue json() const;
};

/// One tool of a listing. Absent optional members are left out.
struct Tool {
    std::string name;
    std::optional<std::string> title;
    std::optional<std::string> description;
    /// A JSON Schema object.
    Foundation::JSONValue inputSchema;
    std::optional<Foundation::JSONValue> outputSchema;
    std::optional<ToolAnnotations> annotations;

    [[nodiscard]] Foundation::JSONValue json() const;
};

/// The answer to "tools/list".
struct ListToolsResult {
    std::vector<Tool> tools;
    std::optional<std::string> nextCursor;

    [[nodiscard]] Foundation::JSONValue json() const;
};

/// The parameters of "tools/list".
struct ListToolsRequest {
    std::optional<std::string> cursor;

    /// Throws `MCPError` (invalid params) when the parameters are not an object or the cursor is not a string.
    [[nodiscard]] static ListToolsRequest from(const std::optional<Foundation::JSONValue>& params);
};

} // namespace Platform::MCP
