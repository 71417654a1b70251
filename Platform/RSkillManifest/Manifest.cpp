#include <Platform/RSkillManifest/Manifest.hpp>

namespace Platform::RSkillManifest {

using Foundation::JSONArray;
using Foundation::JSONObject;

std::string_view rawValue(ToolRole role) noexcept {
    switch (role) {
    case ToolRole::scan:
        return "scan";
    case ToolRole::change:
        return "change";
    case ToolRole::read:
        break;
    }
    return "read";
}

namespace {

template <typename T> void put(JSONObject& object, const char* key, const std::optional<T>& value) {
    if (value) {
        object.insertOrAssign(key, JSONValue(*value));
    }
}

JSONValue versionJSON(const SemanticVersion& version) {
    return version.description();
}

JSONValue stringsJSON(const std::vector<std::string>& texts) {
    JSONArray array;
    array.reserve(texts.size());
    for (const auto& text : texts) {
        array.emplace_back(text);
    }
    return array;
}

JSONValue annotationsJSON(const ToolAnnotations& annotations) {
    JSONObject object;
    put(object, "title", annotations.title);
    put(object, "readOnlyHint", annotations.readOnlyHint);
    put(object, "destructiveHint", annotations.destructiveHint);
    put(object, "idempotentHint", annotations.idempotentHint);
    put(object, "openWorldHint", annotations.openWorldHint);
    return object;
}

JSONValue toolJSON(const Manifest::ToolDeclaration& tool) {
    JSONObject object{{"name", tool.name}};
    put(object, "title", tool.title);
    object.insertOrAssign("description", tool.description);
    object.insertOrAssign("inputSchema", tool.inputSchema);
    put(object, "outputSchema", tool.outputSchema);
    if (tool.annotations) {
        object.insertOrAssign("annotations", annotationsJSON(*tool.annotations));
    }
    object.insertOrAssign("role", rawValue(tool.role));
    put(object, "follows", tool.follows);
    put(object, "confirmsWithUser", tool.confirmsWithUser);
    return object;
}

} // namespace

JSONValue Manifest::json() const {
    JSONObject object{{"identifier", identifier},
                      {"hostAppBundleIdentifier", hostAppBundleIdentifier},
                      {"teamIdentifier", teamIdentifier},
                      {"version", versionJSON(version)},
                      {"minHostContract", versionJSON(minHostContract)}};
    put(object, "displayName", displayName);
    put(object, "description", description);
    if (server) {
        JSONObject entry{{"executable", server->executable}, {"args", stringsJSON(server->args)}};
        put(entry, "socket", server->socket);
        object.insertOrAssign("server", std::move(entry));
    }
    if (!skills.empty()) {
        JSONArray array;
        for (const auto& topic : skills) {
            array.emplace_back(
                JSONObject{{"name", topic.name}, {"description", topic.description}, {"path", topic.path}});
        }
        object.insertOrAssign("skills", std::move(array));
    }
    put(object, "sharedSkill", sharedSkill);
    put(object, "includeAlias", includeAlias);
    put(object, "icon", icon);
    if (!hosts.empty()) {
        JSONArray array;
        for (const auto& host : hosts) {
            array.emplace_back(
                JSONObject{{"bundleIdentifier", host.bundleIdentifier}, {"teamIdentifier", host.teamIdentifier}});
        }
        object.insertOrAssign("hosts", std::move(array));
    }
    if (validation) {
        JSONObject environment;
        for (const auto& [name, value] : validation->environment) {
            environment.insertOrAssign(name, value);
        }
        JSONObject entry{{"environment", std::move(environment)}, {"exampleArguments", validation->exampleArguments}};
        put(entry, "description", validation->description);
        object.insertOrAssign("validation", std::move(entry));
    }
    if (!tools.empty()) {
        JSONArray array;
        array.reserve(tools.size());
        for (const auto& tool : tools) {
            array.push_back(toolJSON(tool));
        }
        object.insertOrAssign("tools", std::move(array));
    }
    return object;
}

} // namespace Platform::RSkillManifest
