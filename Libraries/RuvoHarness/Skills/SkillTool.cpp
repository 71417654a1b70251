/*
 * Offers the registry's skills to the model: the description advertises their names, and a call
 * returns the content of the one asked for. Both the description and the failure text read the
 * same registry copy, so the names they list are the ones that can be loaded.
 */
#include <RuvoHarness/Skills/SkillTool.hpp>

#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/ToolArguments.hpp>

namespace RuvoHarness {
namespace {

// A separator goes in once some text exists: {"plan", "test"} gives "plan, test", and an empty
// list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        if (!text.empty()) {
            text += ", ";
        }
        text += name;
    }
    return text;
}

} // namespace

std::string SkillTool::name() const {
    return std::string(InternalToolName::skill);
}

std::string SkillTool::description() const {
    if (registry_.isEmpty()) {
        return "Load a named skill's full content. (No skills are configured.)";
    }
    return "Load a named skill's full content into the conversation. Available skills: " + joined(registry_.names());
}

JSONValue SkillTool::inputSchema() const {
    return JSONValue::Object{
        {"type", "object"},
        {"required", JSONValue::Array{"name"}},
        {"properties",
         JSONValue::Object{
             {"name", JSONValue::Object{{"type", "string"}, {"description", "Skill name to load (case sensitive)"}}}}},
    };
}

ToolOutcome SkillTool::execute(const JSONValue::Object& arguments, const ToolExecutionContext&) const {
    const std::string requested = requireString(arguments, "name");
    if (auto skill = registry_.get(requested)) {
        // `skill` is a copy made by the registry, so moving its content out leaves the registered
        // definition intact.
        return ToolOutcome::success(std::move(skill->content), std::nullopt);
    }
    // Without "(none)" the message would break off after "Available: ".
    const std::string available = registry_.isEmpty() ? "(none)" : joined(registry_.names());
    return ToolOutcome::failure(ToolResultFailure::Kind::notFound,
                                "Unknown skill '" + requested + "'. Available: " + available, true, std::nullopt);
}

bool SkillTool::isReadOnly(const JSONValue::Object&) const {
    return true;
}

} // namespace RuvoHarness
