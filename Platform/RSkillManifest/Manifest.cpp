/*
 * Converts a manifest to a JSON object and reads part of that form back. Writing adds members in a
 * fixed order through helpers that skip unset optionals, and it checks nothing. Reading passes
 * each member through a typed accessor that throws `ManifestReadError` naming the place, so the
 * first bad member ends the whole read. Since reading covers fewer fields than writing, a manifest
 * that is read and written again can lose members. The member names and role texts of the two
 * halves must stay in step.
 */
#include <Platform/RSkillManifest/Manifest.hpp>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace Platform::RSkillManifest {

using Foundation::JSONArray;
using Foundation::JSONObject;

// `read` is returned after the switch, so a value outside the enum also yields "read" and no path
// ends without a result. `readTool` compares against these same texts.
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
    // Tests whether a value is present, not what it is: a flag set to false is written as false
    // and an empty text as "", while only an unset optional is left out.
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
    // Annotations that are set but hold no hints still produce an empty object, which `readTool`
    // turns back into set annotations without hints.
    if (tool.annotations) {
        object.insertOrAssign("annotations", annotationsJSON(*tool.annotations));
    }
    // Written even for the default role, unlike the optional members around it.
    object.insertOrAssign("role", rawValue(tool.role));
    put(object, "follows", tool.follows);
    put(object, "confirmsWithUser", tool.confirmsWithUser);
    return object;
}

} // namespace

JSONValue Manifest::json() const {
    // These five members are present in the result even when their texts are empty.
    JSONObject object{{"identifier", identifier},
                      {"hostAppBundleIdentifier", hostAppBundleIdentifier},
                      {"teamIdentifier", teamIdentifier},
                      {"version", versionJSON(version)},
                      {"minHostContract", versionJSON(minHostContract)}};
    put(object, "displayName", displayName);
    put(object, "description", description);
    if (server) {
        // An empty argument list is still written, as an empty array, whereas the empty lists of
        // the manifest itself are left out below.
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
            // The environment is a list of pairs and may repeat a name; the object keeps one
            // member for it, with the later value.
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

namespace {

// Returns a pointer into `object`, or null when the key is absent, so it must not be used after
// the object changes or is gone.
const JSONValue* member(const JSONObject& object, std::string_view key) {
    return object.find(key);
}

std::string requiredText(const JSONObject& object, std::string_view key, std::string_view where) {
    const JSONValue* value = member(object, key);
    // A missing member and one of another type give the same error, for example: a tool has no
    // text "name". An empty text is accepted.
    if (!value || !value->stringValue()) {
        throw ManifestReadError(std::string(where) + " has no text \"" + std::string(key) + "\"");
    }
    return *value->stringValue();
}

std::optional<std::string> optionalText(const JSONObject& object, std::string_view key, std::string_view where) {
    const JSONValue* value = member(object, key);
    if (!value) {
        return std::nullopt;
    }
    // Only absence counts as unset; a member that is present with another type, such as a number,
    // is an error rather than being ignored.
    if (!value->stringValue()) {
        throw ManifestReadError(std::string(where) + " has a \"" + std::string(key) + "\" that is no text");
    }
    return *value->stringValue();
}

std::optional<bool> optionalFlag(const JSONObject& object, std::string_view key, std::string_view where) {
    const JSONValue* value = member(object, key);
    if (!value) {
        return std::nullopt;
    }
    // Checks that the value is a boolean at all, not that it is true, so false passes and is
    // returned.
    if (!value->boolValue()) {
        throw ManifestReadError(std::string(where) + " has a \"" + std::string(key) + "\" that is no boolean");
    }
    return value->boolValue();
}

// Accepts null so that the result of `member` can be passed straight in, which makes an absent
// member an error too. The returned reference points into `value` and lives no longer than it.
const JSONObject& requiredObject(const JSONValue* value, const std::string& what) {
    if (!value || !value->objectValue()) {
        throw ManifestReadError(what + " is no object");
    }
    return *value->objectValue();
}

/// "major.minor.patch", each a decimal number without sign or leading zero.
std::optional<SemanticVersion> semanticVersion(std::string_view text) {
    std::int64_t parts[3] = {0, 0, 0};
    for (std::size_t index = 0; index < 3; ++index) {
        const auto end = index < 2 ? text.find('.') : text.size();
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const auto digits = text.substr(0, end);
        // At most 18 digits keeps a part below 10^18, which fits in 64 signed bits, so the sum
        // below cannot overflow. "0" is allowed but "01" is not.
        if (digits.empty() || digits.size() > 18 || (digits.size() > 1 && digits.front() == '0') ||
            !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        for (const char digit : digits) {
            parts[index] = parts[index] * 10 + (digit - '0');
        }
        // Drops the piece just read together with its dot; the last piece has no dot after it.
        text.remove_prefix(index < 2 ? end + 1 : end);
    }
    return SemanticVersion{parts[0], parts[1], parts[2]};
}

Manifest::ToolDeclaration readTool(const JSONValue& json) {
    const JSONObject& object = requiredObject(&json, "a tool");
    Manifest::ToolDeclaration tool;
    // Read first because the later error messages identify the tool by its name.
    tool.name = requiredText(object, "name", "a tool");
    const std::string where = "the tool " + tool.name;
    tool.title = optionalText(object, "title", where);
    tool.description = optionalText(object, "description", where).value_or("");
    // Required: a tool without an input schema is refused here, while a missing output schema
    // stays unset.
    tool.inputSchema = requiredObject(member(object, "inputSchema"), "the input schema of " + tool.name);
    if (const JSONValue* output = member(object, "outputSchema")) {
        tool.outputSchema = requiredObject(output, "the output schema of " + tool.name);
    }
    if (const JSONValue* hints = member(object, "annotations")) {
        const JSONObject& annotations = requiredObject(hints, "the annotations of " + tool.name);
        // The values are matched to fields by position. Four of them have the same type, so a
        // swapped pair would compile and silently exchange two hints.
        tool.annotations = ToolAnnotations{
            optionalText(annotations, "title", where), optionalFlag(annotations, "readOnlyHint", where),
            optionalFlag(annotations, "destructiveHint", where), optionalFlag(annotations, "idempotentHint", where),
            optionalFlag(annotations, "openWorldHint", where)};
    }
    const auto role = optionalText(object, "role", where);
    // An unset optional compares unequal to a text, so an absent role falls through to the `!role`
    // branch and becomes `read`. A text that matches no role is refused instead of being given the
    // default.
    if (role == "scan") {
        tool.role = ToolRole::scan;
    } else if (role == "change") {
        tool.role = ToolRole::change;
    } else if (!role || role == "read") {
        tool.role = ToolRole::read;
    } else {
        throw ManifestReadError(where + " has an unknown role");
    }
    tool.follows = optionalText(object, "follows", where);
    tool.confirmsWithUser = optionalFlag(object, "confirmsWithUser", where);
    return tool;
}

} // namespace

Manifest Manifest::read(const JSONValue& json) {
    const JSONObject& object = requiredObject(&json, "the manifest");
    Manifest manifest;
    manifest.identifier = requiredText(object, "identifier", "the manifest");
    manifest.hostAppBundleIdentifier = requiredText(object, "hostAppBundleIdentifier", "the manifest");
    manifest.teamIdentifier = requiredText(object, "teamIdentifier", "the manifest");
    // An absent version keeps the default, but one that is present must parse; "1.6" is refused,
    // not completed with a zero.
    if (const auto version = optionalText(object, "version", "the manifest")) {
        const auto read = semanticVersion(*version);
        if (!read) {
            throw ManifestReadError("the version \"" + *version + "\" is no major.minor.patch version");
        }
        manifest.version = *read;
    }
    manifest.displayName = optionalText(object, "displayName", "the manifest");
    const JSONValue* tools = member(object, "tools");
    if (tools) {
        if (!tools->arrayValue()) {
            throw ManifestReadError("the tools are no list");
        }
        for (const auto& tool : *tools->arrayValue()) {
            // Keeps the order of the list. Repeated names are accepted here;
            // `ManifestBuilder::validate` is what refuses them.
            manifest.tools.push_back(readTool(tool));
        }
    }
    return manifest;
}

} // namespace Platform::RSkillManifest
