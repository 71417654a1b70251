#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <Platform/Foundation/Bundle.hpp>
#include <RuvoHarness/Skills/SkillDefinition.hpp>
#include <RuvoHarness/Skills/SkillRegistry.hpp>

#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace RuvoModule {

/// Markdown instructions for one recurring situation, loaded by the model on demand as a skill.
struct ChatWorkflow {
    std::string name;
    /// Placeholders of enabled capabilities already rewritten into tool names.
    std::string description;
    /// Placeholders of enabled capabilities already rewritten into tool names.
    std::string body;
    /// The capabilities the workflow refers to, whether the host enables them or not.
    std::unordered_set<AgentAbilitiesCore::CapabilityID> tools;

    /// A file's text: "---", front-matter lines "key: value", "---", then the body. Nothing when the form is broken,
    /// "name" or "description" is empty, "activation" is other than "model", or an "otherwise" key is present.
    [[nodiscard]] static std::optional<ChatWorkflow> parse(std::string_view text,
                                                           const AgentAbilitiesCore::CapabilityCatalog& catalog);

    friend bool operator==(const ChatWorkflow&, const ChatWorkflow&) = default;
};

/// The workflow documents of the module, in the order of the names they were loaded by.
struct ChatWorkflows {
    /// The workflows offered to one engine.
    struct Selection {
        /// In the order of `all`.
        std::vector<ChatWorkflow> listed;

        /// One skill per listed workflow, its content the body, its source "sparrowick".
        [[nodiscard]] RuvoHarness::SkillRegistry skillRegistry() const;
        /// The skill of the first listed workflow named exactly `name`.
        [[nodiscard]] std::optional<RuvoHarness::SkillDefinition> skill(std::string_view named) const;

        friend bool operator==(const Selection&, const Selection&) = default;
    };

    std::vector<ChatWorkflow> all;

    /// The folder of the bundle that holds the workflow files.
    static constexpr std::string_view resourceFolder = "Workflows";
    /// The names of the shipped workflows, in loading order; "guided-cleanup" is also the turn controller's.
    static constexpr std::string_view guidedCleanup = "guided-cleanup";
    [[nodiscard]] static std::span<const std::string_view> names();

    /// For each name in order, the file "<name>.md" of the bundle's workflow folder; a missing, unreadable or
    /// malformed file is skipped silently.
    [[nodiscard]] static ChatWorkflows load(const Platform::Foundation::Bundle& bundle,
                                            std::span<const std::string_view> names,
                                            const AgentAbilitiesCore::CapabilityCatalog& catalog);

    /// The workflows not disabled by name each of whose capabilities is among `availableTools` as a capability
    /// tool name; a workflow without capabilities stays unless disabled.
    [[nodiscard]] Selection selection(const std::set<std::string>& disabled,
                                      const std::set<std::string>& availableTools) const;

    friend bool operator==(const ChatWorkflows&, const ChatWorkflows&) = default;
};

namespace detail {
/// The file's text when it is a readable regular file holding UTF-8; never throws.
[[nodiscard]] std::optional<std::string> readUTF8(const std::filesystem::path& path) noexcept;
} // namespace detail

/// "mcp_sparrowick_" + the capability's identifier.
[[nodiscard]] std::string capabilityToolName(std::string_view identifier);

} // namespace RuvoModule
