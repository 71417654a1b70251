#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityDescriptor.hpp>

#include <Platform/SkillServer/RSkillToolHandling.hpp>

#include <optional>
#include <string>

namespace SparrowickRSkill {

/// The handler of validation runs: every call answers the published example result of its tool's kind. Nothing is
/// asked, no worker starts, nothing on the Mac is read or changed, and the arguments are never read.
class ValidationFixtureHandling final : public Platform::SkillServer::RSkillToolHandling {
public:
    struct Example {
        std::string name;
        std::string text;

        friend bool operator==(const Example&, const Example&) = default;
    };

    /// The example resource and its text for the descriptor's result kind, or none.
    [[nodiscard]] static std::optional<Example> example(const AgentAbilitiesCore::CapabilityDescriptor& descriptor);

    [[nodiscard]] Platform::SkillServer::ToolCallOutcome
    handle(const std::string& toolName, std::string_view arguments,
           const Platform::SkillServer::ToolCallContext& context) const override;
    [[nodiscard]] std::pair<int, int> handlingVersion() const override { return {1, 0}; }
};

} // namespace SparrowickRSkill
