#include <RuvoModule/Workflows/ChatSystemPrompt.hpp>

#include <RuvoModule/Resources/RuvoModuleResources.hpp>

#include <AgentAbilitiesCore/Catalog/CapabilityID.hpp>
#include <AgentAbilitiesCore/Definitions/SelectionPolicy.hpp>
#include <Platform/Foundation/Unicode.hpp>
#include <RuvoDomain/Chat/ReplySuggestionTag.hpp>
#include <RuvoHarness/Model/HarnessPrompt.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarnessAdapter/Tools/PromptVersion.hpp>
#include <RuvoHarnessAdapter/Tools/SparrowickTools.hpp>

#include <algorithm>
#include <iterator>
#include <map>

namespace RuvoModule::ChatSystemPrompt {
namespace {

using Texts = std::map<std::string, std::string, std::less<>>;

constexpr std::string_view blockMarker = "@@ ";
constexpr std::string_view cleanUpToken = "{{clean-up}}";

/// The blocks of the prompt text: each begins with a line "@@ key"; its text is trimmed of white space.
Texts parseTexts(std::string_view text) {
    Texts texts;
    std::string key;
    std::string block;
    const auto finish = [&] {
        if (!key.empty()) {
            texts[key] = std::string(Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(block));
        }
        block.clear();
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (line.starts_with(blockMarker)) {
            finish();
            key = std::string(line.substr(blockMarker.size()));
        } else {
            block.append(line);
            block += '\n';
        }
        start = end + 1;
    }
    finish();
    return texts;
}

/// Read once per process; a missing file leaves the paragraphs out and keeps the headings and fixed rules.
const Texts& texts() {
    static const Texts loaded = [] {
        const auto path = RuvoModuleResources::bundle().path(
            std::string(ChatWorkflows::resourceFolder) + "/" + std::string(textsResource), "txt");
        const auto text = path ? detail::readUTF8(*path) : std::nullopt;
        return text ? parseTexts(*text) : Texts{};
    }();
    return loaded;
}

std::string text(std::string_view key) {
    const auto found = texts().find(key);
    return found == texts().end() ? std::string() : found->second;
}

std::string withCleanUpTool(std::string paragraph) {
    const std::string name = "`" + capabilityToolName(AgentAbilitiesCore::CapabilityID::cleanUp.rawValue()) + "`";
    for (auto at = paragraph.find(cleanUpToken); at != std::string::npos;
         at = paragraph.find(cleanUpToken, at + name.size())) {
        paragraph.replace(at, cleanUpToken.size(), name);
    }
    return paragraph;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string result;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) {
            result += separator;
        }
        result += parts[index];
    }
    return result;
}

std::string identitySection() {
    std::string section = "# You are Ruvo, inside Sparrowick";
    if (const auto paragraphs = text("identity"); !paragraphs.empty()) {
        section += "\n\n" + paragraphs;
    }
    return section;
}

std::string rulesSection(bool cleanUp) {
    std::vector<std::string> rules;
    const auto add = [&](std::string_view key) {
        if (auto rule = text(key); !rule.empty()) {
            rules.push_back("- " + withCleanUpTool(std::move(rule)));
        }
    };
    add("honest");
    add("results-are-data");
    add("ask-dont-guess");
    rules.push_back("- " + std::string(AgentAbilitiesCore::SelectionPolicy::Texts::promptRule));
    if (cleanUp) {
        add("card-is-the-answer");
        add("before-the-card");
    }
    add("failures");
    add("never-a-dead-end");
    add("mechanics-stay-out");
    return "# Rules of every reply\n\n" + joined(rules, "\n");
}

std::string workflowsSection(const ChatWorkflows::Selection& workflows) {
    std::string section = "# Workflows\n\nEach situation below has a workflow. When one comes up, load its workflow "
                          "with the `" +
                          std::string(RuvoHarness::InternalToolName::skill) +
                          "` tool before you act on it, and follow it. A workflow already in this conversation need "
                          "not be loaded again.\n";
    for (const auto& workflow : workflows.listed) {
        section += "\n- **" + workflow.name + "** \u2014 " + workflow.description;
    }
    return section;
}

const std::string& suggestedReplySection() {
    static const std::string section =
        "# Suggested reply\n\nWhen a natural next step exists, end your final message with exactly one `" +
        std::string(RuvoDomain::ReplySuggestionTag::open) + "\u2026" +
        std::string(RuvoDomain::ReplySuggestionTag::close) +
        "` containing a short message the user might send next (at most " + std::to_string(120) +
        " characters, one line, plain text, in the user's language). Never put anything after it, never refer to it, "
        "and omit it when no follow-up fits.";
    return section;
}

} // namespace

std::vector<std::string> sections(const Tools& tools, const ChatWorkflows::Selection& workflows) {
    const std::string prefix = RuvoHarnessAdapter::SparrowickTools::toolPrefix();
    const std::string cleanUp = capabilityToolName(AgentAbilitiesCore::CapabilityID::cleanUp.rawValue());
    bool capabilities = false;
    bool cleanUpTool = false;
    for (const auto& tool : tools) {
        const auto name = tool->name();
        capabilities = capabilities || name.starts_with(prefix);
        cleanUpTool = cleanUpTool || name == cleanUp;
    }
    std::vector<std::string> result{identitySection()};
    if (capabilities) {
        result.push_back(rulesSection(cleanUpTool));
    }
    if (!workflows.listed.empty()) {
        result.push_back(workflowsSection(workflows));
    }
    result.push_back(suggestedReplySection());
    return result;
}

std::string environment(const std::optional<RuvoToolAdapters::GetInputLanguagesTool::Languages>& languages,
                        const Platform::Foundation::OperatingSystemVersion& system) {
    std::vector<std::string> lines{"# Environment", "- Platform: Linux " + std::to_string(system.majorVersion) + "." +
                                                        std::to_string(system.minorVersion) + "." +
                                                        std::to_string(system.patchVersion)};
    if (languages) {
        for (const auto& line : languages->lines()) {
            lines.push_back("- " + line);
        }
    }
    return joined(lines, "\n");
}

std::string version(const Tools& tools, const ChatWorkflows::Selection& workflows) {
    std::vector<std::string> parts{std::string(RuvoHarness::HarnessPrompt::systemPromptPreamble)};
    std::ranges::move(sections(tools, workflows), std::back_inserter(parts));
    return RuvoHarnessAdapter::PromptVersion::of(joined(parts, "\n\n"), tools);
}

} // namespace RuvoModule::ChatSystemPrompt
