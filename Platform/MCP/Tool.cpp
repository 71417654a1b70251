/*
 * Turns tool listings into JSON and reads the parameters of a listing request. A list builds on
 * each tool's own JSON, and a tool on that of its annotations; absent optional members leave no
 * key behind, not a null.
 */
#include <Platform/MCP/Tool.hpp>

#include <Platform/MCP/MCPError.hpp>

namespace Platform::MCP {

using Foundation::JSONArray;
using Foundation::JSONObject;
using Foundation::JSONValue;

namespace {

// The key is moved only when there is a value; without one the object stays as it was.
template <typename T> void insertIfPresent(JSONObject& object, std::string key, const std::optional<T>& value) {
    if (value) {
        object.insertOrAssign(std::move(key), JSONValue(*value));
    }
}

} // namespace

JSONValue ToolAnnotations::json() const {
    JSONObject object;
    insertIfPresent(object, "title", title);
    insertIfPresent(object, "readOnlyHint", readOnlyHint);
    insertIfPresent(object, "destructiveHint", destructiveHint);
    insertIfPresent(object, "idempotentHint", idempotentHint);
    insertIfPresent(object, "openWorldHint", openWorldHint);
    return object;
}

JSONValue Tool::json() const {
    JSONObject object{{"name", name}};
    insertIfPresent(object, "title", title);
    insertIfPresent(object, "description", description);
    object.insertOrAssign("inputSchema", inputSchema);
    insertIfPresent(object, "outputSchema", outputSchema);
    // Annotations that are present but hold no hints are still written, as an empty object.
    if (annotations) {
        object.insertOrAssign("annotations", annotations->json());
    }
    return object;
}

JSONValue ListToolsResult::json() const {
    JSONArray listed;
    listed.reserve(tools.size());
    for (const Tool& tool : tools) {
        listed.push_back(tool.json());
    }
    JSONObject object{{"tools", std::move(listed)}};
    insertIfPresent(object, "nextCursor", nextCursor);
    return object;
}

ListToolsRequest ListToolsRequest::from(const std::optional<JSONValue>& params) {
    if (!params) {
        return {};
    }
    const JSONObject* object = params->objectValue();
    if (!object) {
        throw MCPError(MCPError::invalidParams, "Invalid params");
    }
    const JSONValue* cursor = object->find("cursor");
    // A null cursor counts as absent, just like missing parameters; any other value that is not a
    // string is refused.
    if (!cursor || cursor->isNull()) {
        return {};
    }
    if (!cursor->stringValue()) {
        throw MCPError(MCPError::invalidParams, "Invalid params");
    }
    // An empty string is passed on as a cursor and is not treated as absent.
    return {*cursor->stringValue()};
}

} // namespace Platform::MCP
