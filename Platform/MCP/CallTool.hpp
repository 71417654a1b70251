#pragma once

#include <Platform/Foundation/JSONValue.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Platform::MCP {

/// The parameters of "tools/call".
struct CallToolRequest {
    std::string name;
    /// Absent when the request has no "arguments".
    std::optional<Foundation::JSONObject> arguments;
    /// "_meta.progressToken", as sent.
    std::optional<Foundation::JSONValue> progressToken;

    /// Throws `MCPError` (invalid params) without a string "name", or with "arguments" that are no object.
    [[nodiscard]] static CallToolRequest from(const std::optional<Foundation::JSONValue>& params);
};

/// A text item of a call result.
struct TextContent {
    std::string text;

    [[nodiscard]] Foundation::JSONValue json() const;
};

/// The answer to "tools/call". Absent members are left out.
struct CallToolResult {
    std::vector<TextContent> content;
    std::optional<Foundation::JSONValue> structuredContent;
    std::optional<bool> isError;

    [[nodiscard]] Foundation::JSONValue json() &&;
};

/// The parameters of "notifications/progress"; absent members are left out.
struct ProgressNotification {
    Foundation::JSONValue progressToken;
    double progress;
    std::optional<double> total;
    std::optional<std::string> message;

    [[nodiscard]] Foundation::JSONValue json() const;
};

} // namespace Platform::MCP
