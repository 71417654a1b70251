/*
 * Converts between the typed tool-call structures and their JSON form: from() validates incoming
 * parameters, and the json() methods build outgoing objects. For optional members, presence alone
 * decides whether a key is written.
 */
#include <Platform/MCP/CallTool.hpp>

#include <Platform/MCP/MCPError.hpp>

namespace Platform::MCP {

using Foundation::JSONArray;
using Foundation::JSONObject;
using Foundation::JSONValue;

CallToolRequest CallToolRequest::from(const std::optional<JSONValue>& params) {
    const JSONObject* object = params ? params->objectValue() : nullptr;
    // Each step yields null when the one before found nothing, so missing params, params of
    // another kind and a missing name all end in the same error.
    const JSONValue* name = object ? object->find("name") : nullptr;
    if (!name || !name->stringValue()) {
        throw MCPError(MCPError::invalidParams, "Invalid params");
    }
    CallToolRequest request{*name->stringValue(), std::nullopt, std::nullopt};
    // An explicit null counts as absent; a list or a string throws.
    if (const JSONValue* arguments = object->find("arguments"); arguments && !arguments->isNull()) {
        if (!arguments->objectValue()) {
            throw MCPError(MCPError::invalidParams, "Invalid params");
        }
        request.arguments = *arguments->objectValue();
    }
    // Unlike "arguments", a "_meta" that is no object is passed over without an error.
    if (const JSONValue* meta = object->find("_meta"); meta && meta->objectValue()) {
        if (const JSONValue* token = meta->objectValue()->find("progressToken")) {
            request.progressToken = *token;
        }
    }
    return request;
}

JSONValue TextContent::json() const {
    return JSONObject{{"type", "text"}, {"text", text}};
}

JSONValue CallToolResult::json() && {
    JSONArray items;
    items.reserve(content.size());
    for (const TextContent& item : content) {
        items.push_back(item.json());
    }
    JSONObject object{{"content", std::move(items)}};
    if (structuredContent) {
        object.insertOrAssign("structuredContent", std::move(*structuredContent));
    }
    // Tests presence, not the value: a held false is still written, as "isError": false.
    if (isError) {
        object.insertOrAssign("isError", *isError);
    }
    return object;
}

JSONValue ProgressNotification::json() const {
    JSONObject object{{"progressToken", progressToken}, {"progress", progress}};
    if (total) {
        object.insertOrAssign("total", *total);
    }
    if (message) {
        object.insertOrAssign("message", *message);
    }
    return object;
}

} // namespace Platform::MCP
