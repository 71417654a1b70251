#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityDescriptor.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>
#include <AgentAbilitiesCore/Definitions/AgentAbilitiesCoreResources.hpp>

#include <RSkillContractCore/RSkillIdentity.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/EmbeddedResources.hpp>
#include <Platform/RSkillManifest/Manifest.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SparrowickRSkill {

/// The skill package's manifest, built from the skill host's capability catalog, the rule topics, the result
/// schemas and the package layout.
struct CapabilityManifest {
    CapabilityManifest() = delete;

    using Manifest = Platform::RSkillManifest::Manifest;
    using ManifestJSON = Platform::RSkillManifest::JSONValue;

    /// A catalog tool that cannot be declared; no partial manifest is made.
    class Failure : public Platform::Core::Error {
    public:
        enum class Case { noResultKind, noResultSchema };

        [[nodiscard]] static Failure noResultKind(std::string capability) {
            return Failure(Case::noResultKind, std::move(capability), std::nullopt);
        }
        [[nodiscard]] static Failure noResultSchema(AgentAbilitiesCore::ResultSchemaV2::Kind kind) {
            return Failure(Case::noResultSchema, {}, kind);
        }

        [[nodiscard]] Case errorCase() const noexcept { return case_; }
        /// The raw value of the identifier without a result kind.
        [[nodiscard]] const std::string& capability() const noexcept { return capability_; }
        [[nodiscard]] std::optional<AgentAbilitiesCore::ResultSchemaV2::Kind> kind() const noexcept { return kind_; }
        [[nodiscard]] std::string description() const override;

        friend bool operator==(const Failure& a, const Failure& b) {
            return a.case_ == b.case_ && a.capability_ == b.capability_ && a.kind_ == b.kind_;
        }

    private:
        Failure(Case errorCase, std::string capability, std::optional<AgentAbilitiesCore::ResultSchemaV2::Kind> kind)
            : case_(errorCase), capability_(std::move(capability)), kind_(kind) {}

        Case case_;
        std::string capability_;
        std::optional<AgentAbilitiesCore::ResultSchemaV2::Kind> kind_;
    };

    /// The skill's description for agent hosts.
    [[nodiscard]] static const std::string& description();

    /// The validated manifest for `identity` at `version`. Throws `Failure` or the builder's validation error.
    [[nodiscard]] static Manifest make(const RSkillContractCore::RSkillIdentity& identity,
                                       const Platform::RSkillManifest::SemanticVersion& version);

    /// The validation block: its variable, the example arguments of seven tools and its description; made once.
    [[nodiscard]] static const Manifest::Validation& validation();

    /// One declaration per enabled descriptor, in catalog order; the first failure ends the walk.
    [[nodiscard]] static std::vector<Manifest::ToolDeclaration>
    toolDeclarations(const AgentAbilitiesCore::CapabilityCatalog& catalog);
    [[nodiscard]] static Manifest::ToolDeclaration
    toolDeclaration(const AgentAbilitiesCore::CapabilityDescriptor& descriptor);
    /// The fixed title of three tools; otherwise the "_"-separated words, empty ones dropped, each with its first
    /// character upper-cased, joined by blanks.
    [[nodiscard]] static std::string title(const AgentAbilitiesCore::CapabilityID& id);
    /// The result schema of the descriptor's kind, read from `resources`. Throws `Failure`.
    [[nodiscard]] static ManifestJSON outputSchema(const AgentAbilitiesCore::CapabilityDescriptor& descriptor,
                                                   const Platform::Foundation::EmbeddedResources& resources =
                                                       AgentAbilitiesCore::AgentAbilitiesCoreResources::bundle());
    /// The tool whose result this one builds on, or none.
    [[nodiscard]] static std::optional<std::string> follows(const AgentAbilitiesCore::CapabilityDescriptor& descriptor);
    /// One topic per skill rule topic, its path under the package's resources.
    [[nodiscard]] static std::vector<Manifest::SkillTopic> skillTopics();
    /// Both sides share the JSON core's value, so this keeps every case and key as it is.
    [[nodiscard]] static ManifestJSON manifestJSON(const AgentAbilitiesCore::CapabilityJSON& value);
};

} // namespace SparrowickRSkill
