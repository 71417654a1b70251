#pragma once

#include <Platform/RSkillManifest/SemanticVersion.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONValue.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::RSkillManifest {

using JSONValue = Foundation::JSONValue;

/// How a tool takes part in a request: it scans, it changes the Mac, or it only reads.
enum class ToolRole { scan, change, read };

/// "scan", "change", "read".
[[nodiscard]] std::string_view rawValue(ToolRole role) noexcept;

/// Hints about a tool's behaviour, in the order agent hosts list them; an unset hint is left out.
struct ToolAnnotations {
    std::optional<std::string> title;
    std::optional<bool> readOnlyHint;
    std::optional<bool> destructiveHint;
    std::optional<bool> idempotentHint;
    std::optional<bool> openWorldHint;

    friend bool operator==(const ToolAnnotations&, const ToolAnnotations&) = default;
};

/// JSON that is no skill manifest.
class ManifestReadError : public Core::Error {
public:
    explicit ManifestReadError(std::string reason) : reason_(std::move(reason)) {}
    [[nodiscard]] std::string description() const override { return "Not a skill manifest: " + reason_ + "."; }

private:
    std::string reason_;
};

/// The manifest of a skill package. Its JSON form keeps the declaration order of the fields and leaves every unset
/// field out.
struct Manifest {
    /// An application that may host the skill: its bundle identifier and its code-signing team.
    struct HostDeclaration {
        std::string bundleIdentifier;
        std::string teamIdentifier;

        friend bool operator==(const HostDeclaration&, const HostDeclaration&) = default;
    };

    /// One rule file of the skill: its topic name, what it covers, and its path inside the package.
    struct SkillTopic {
        std::string name;
        std::string description;
        std::string path;

        friend bool operator==(const SkillTopic&, const SkillTopic&) = default;
    };

    /// How an agent host starts the skill server.
    struct Server {
        std::string executable;
        std::vector<std::string> args;
        std::optional<bool> socket;

        friend bool operator==(const Server&, const Server&) = default;
    };

    /// How to exercise the server without touching the Mac.
    struct Validation {
        /// Variables set for a validation run, in order.
        std::vector<std::pair<std::string, std::string>> environment;
        /// Example arguments keyed by tool name.
        Foundation::JSONObject exampleArguments;
        std::optional<std::string> description;

        friend bool operator==(const Validation&, const Validation&) = default;
    };

    struct ToolDeclaration {
        std::string name;
        std::optional<std::string> title;
        std::string description;
        JSONValue inputSchema;
        std::optional<JSONValue> outputSchema;
        std::optional<ToolAnnotations> annotations;
        ToolRole role = ToolRole::read;
        /// The tool whose result this one builds on.
        std::optional<std::string> follows;
        std::optional<bool> confirmsWithUser;

        friend bool operator==(const ToolDeclaration&, const ToolDeclaration&) = default;
    };

    /// The skill's own bundle identifier.
    std::string identifier;
    std::string hostAppBundleIdentifier;
    std::string teamIdentifier;
    SemanticVersion version;
    SemanticVersion minHostContract;
    std::optional<std::string> displayName;
    std::optional<std::string> description;
    std::optional<Server> server;
    std::vector<SkillTopic> skills;
    std::optional<std::string> sharedSkill;
    std::optional<std::string> includeAlias;
    std::optional<std::string> icon;
    std::vector<HostDeclaration> hosts;
    std::optional<Validation> validation;
    std::vector<ToolDeclaration> tools;

    [[nodiscard]] JSONValue json() const;

    /// Reads the identity, the version (0.0.0 when absent), the display name and the tools of a manifest's JSON
    /// form; the other fields stay unset. Throws `ManifestReadError` when `json` is no manifest or its version is
    /// no "major.minor.patch".
    [[nodiscard]] static Manifest read(const JSONValue& json);

    friend bool operator==(const Manifest&, const Manifest&) = default;
};

} // namespace Platform::RSkillManifest
