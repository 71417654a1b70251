#pragma once

#include <RuvoHarness/Skills/SkillRegistry.hpp>
#include <RuvoHarness/Tools/BaseTool.hpp>

#include <string>

namespace RuvoHarness {

/// The model-facing tool "Skill": loads a registered skill's full text by name. It serves the registry copy taken
/// when it was made; later changes to the caller's registry do not reach it.
class SkillTool final : public BaseTool {
public:
    explicit SkillTool(SkillRegistry registry) : registry_(std::move(registry)) {}

    [[nodiscard]] std::string name() const override;
    /// Lists the skills on offer, ascending, computed on every read.
    [[nodiscard]] std::string description() const override;
    /// {"type": "object", "required": ["name"], "properties": {"name": {"type": "string", "description": …}}}.
    [[nodiscard]] JSONValue inputSchema() const override;
    /// Success with the skill file's text unchanged, or a recoverable "notFound" failure naming the skills on offer.
    /// Throws `ToolArgumentError` when "name" is missing or not a string.
    [[nodiscard]] ToolOutcome execute(const JSONValue::Object& arguments,
                                      const ToolExecutionContext& context) const override;
    /// Always true: the tool only reads.
    [[nodiscard]] bool isReadOnly(const JSONValue::Object& arguments) const override;

    [[nodiscard]] const SkillRegistry& registry() const { return registry_; }

private:
    SkillRegistry registry_;
};

} // namespace RuvoHarness
