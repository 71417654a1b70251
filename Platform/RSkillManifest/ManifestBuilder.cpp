/*
 * Fills one manifest held by the builder, with setters that return the builder so that calls can
 * be chained. A setter overwrites what an earlier call stored, and the order of the calls does not
 * matter. None of them checks its input: `validate` is a separate static step which the caller has
 * to invoke on the finished manifest.
 */
#include <Platform/RSkillManifest/ManifestBuilder.hpp>

#include <set>

namespace Platform::RSkillManifest {

ManifestBuilder::ManifestBuilder(std::string hostAppBundleIdentifier, std::string teamIdentifier,
                                 const std::string& idSuffix, SemanticVersion version,
                                 SemanticVersion minHostContract) {
    // Has to come before the next line, which moves the host identifier away. With "host.app" and
    // the suffix "skill" the result is "host.app.skill".
    manifest_.identifier = hostAppBundleIdentifier + "." + idSuffix;
    manifest_.hostAppBundleIdentifier = std::move(hostAppBundleIdentifier);
    manifest_.teamIdentifier = std::move(teamIdentifier);
    manifest_.version = version;
    manifest_.minHostContract = minHostContract;
}

ManifestBuilder& ManifestBuilder::displayName(std::string name) {
    manifest_.displayName = std::move(name);
    return *this;
}

ManifestBuilder& ManifestBuilder::description(std::string text) {
    manifest_.description = std::move(text);
    return *this;
}

ManifestBuilder& ManifestBuilder::server(std::string executable, std::vector<std::string> args,
                                         std::optional<bool> socket) {
    // An unset `socket` is stored as such and then left out of the JSON, which differs from
    // passing false.
    manifest_.server = Manifest::Server{std::move(executable), std::move(args), socket};
    return *this;
}

ManifestBuilder& ManifestBuilder::skills(std::vector<Manifest::SkillTopic> topics) {
    // Replaces the whole list; a second call does not append. The same holds for `hosts` and
    // `tools`.
    manifest_.skills = std::move(topics);
    return *this;
}

ManifestBuilder& ManifestBuilder::sharedSkill(std::string path) {
    manifest_.sharedSkill = std::move(path);
    return *this;
}

ManifestBuilder& ManifestBuilder::includeAlias(std::string alias) {
    manifest_.includeAlias = std::move(alias);
    return *this;
}

ManifestBuilder& ManifestBuilder::icon(std::string path) {
    manifest_.icon = std::move(path);
    return *this;
}

ManifestBuilder& ManifestBuilder::hosts(std::vector<Manifest::HostDeclaration> hosts) {
    manifest_.hosts = std::move(hosts);
    return *this;
}

ManifestBuilder& ManifestBuilder::validation(Manifest::Validation validation) {
    manifest_.validation = std::move(validation);
    return *this;
}

ManifestBuilder& ManifestBuilder::tools(std::vector<Manifest::ToolDeclaration> tools) {
    manifest_.tools = std::move(tools);
    return *this;
}

// Stops at the first violation, so the error describes one problem even if there are several.
void ManifestBuilder::validate(const Manifest& manifest) {
    if (!manifest.server || manifest.server->executable.empty()) {
        throw ManifestValidationError("no server executable");
    }
    // Holds views of the names inside `manifest`, which stay valid because the manifest is not
    // changed during the loop. The comparison is exact, so "Scan" and "scan" count as different
    // tools.
    std::set<std::string_view> names;
    for (const auto& tool : manifest.tools) {
        if (!names.insert(tool.name).second) {
            throw ManifestValidationError("the tool " + tool.name + " is declared twice");
        }
        if (!tool.inputSchema.objectValue()) {
            throw ManifestValidationError("the input schema of " + tool.name + " is not an object");
        }
        // A tool may do without an output schema; only one that is present has to be an object.
        if (tool.outputSchema && !tool.outputSchema->objectValue()) {
            throw ManifestValidationError("the output schema of " + tool.name + " is not an object");
        }
    }
}

} // namespace Platform::RSkillManifest
