#pragma once

#include <Platform/RSkillManifest/Manifest.hpp>

#include <Platform/Core/Error.hpp>

#include <string>
#include <vector>

namespace Platform::RSkillManifest {

/// A manifest that an agent host would refuse.
class ManifestValidationError : public Core::Error {
public:
    explicit ManifestValidationError(std::string reason) : reason_(std::move(reason)) {}

    [[nodiscard]] const std::string& reason() const noexcept { return reason_; }
    [[nodiscard]] std::string description() const override { return "Invalid skill manifest: " + reason_ + "."; }

private:
    std::string reason_;
};

/// Assembles a manifest field by field; the skill's identifier is the host's followed by "." and the suffix.
class ManifestBuilder {
public:
    ManifestBuilder(std::string hostAppBundleIdentifier, std::string teamIdentifier, const std::string& idSuffix,
                    SemanticVersion version, SemanticVersion minHostContract);

    ManifestBuilder& displayName(std::string name);
    ManifestBuilder& description(std::string text);
    ManifestBuilder& server(std::string executable, std::vector<std::string> args, std::optional<bool> socket);
    ManifestBuilder& skills(std::vector<Manifest::SkillTopic> topics);
    ManifestBuilder& sharedSkill(std::string path);
    ManifestBuilder& includeAlias(std::string alias);
    ManifestBuilder& icon(std::string path);
    ManifestBuilder& hosts(std::vector<Manifest::HostDeclaration> hosts);
    ManifestBuilder& validation(Manifest::Validation validation);
    ManifestBuilder& tools(std::vector<Manifest::ToolDeclaration> tools);

    [[nodiscard]] const Manifest& manifest() const& noexcept { return manifest_; }
    [[nodiscard]] Manifest manifest() && { return std::move(manifest_); }

    /// Throws `ManifestValidationError` without a server executable, for a tool name used twice, and for an input
    /// or output schema that is not a JSON object.
    static void validate(const Manifest& manifest);

private:
    Manifest manifest_;
};

} // namespace Platform::RSkillManifest
