#include <RuvoModule/Workflows/ChatWorkflow.hpp>

#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>
#include <RuvoHarnessAdapter/Tools/SparrowickTools.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>

namespace RuvoModule {
namespace {

using AgentAbilitiesCore::CapabilityCatalog;
using AgentAbilitiesCore::CapabilityID;

constexpr std::array<std::string_view, 7> shippedNames = {"recommendations", "guided-cleanup", "review-and-clean",
                                                          "after-clean",     "not-supported",  "understand-a-folder",
                                                          "battery"};

constexpr std::string_view delimiter = "---";
constexpr std::string_view placeholderOpen = "{{tool:";
constexpr std::string_view placeholderClose = "}}";

std::string_view trimmedOfSpacesAndTabs(std::string_view text) {
    return Platform::Foundation::Unicode::trimming(text,
                                                   [](char32_t scalar) { return scalar == ' ' || scalar == '\t'; });
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            result.push_back(text.substr(start));
            return result;
        }
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool isNameCharacter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9') || character == '_';
}

struct Placeholder {
    std::size_t begin;
    std::size_t end;
    std::string_view name;
};

/// The matches of `\{\{tool:([a-z0-9_]+)\}\}`, leftmost first and never overlapping, as a regular expression
/// search finds them.
std::vector<Placeholder> placeholders(std::string_view text) {
    std::vector<Placeholder> found;
    std::size_t from = 0;
    while ((from = text.find(placeholderOpen, from)) != std::string_view::npos) {
        const std::size_t nameBegin = from + placeholderOpen.size();
        std::size_t nameEnd = nameBegin;
        while (nameEnd < text.size() && isNameCharacter(text[nameEnd])) {
            ++nameEnd;
        }
        if (nameEnd > nameBegin && text.substr(nameEnd).starts_with(placeholderClose)) {
            found.push_back({from, nameEnd + placeholderClose.size(), text.substr(nameBegin, nameEnd - nameBegin)});
            from = nameEnd + placeholderClose.size();
        } else {
            ++from;
        }
    }
    return found;
}

std::string rewritten(std::string_view text, const std::unordered_set<std::string>& enabled) {
    std::string result;
    std::size_t copied = 0;
    for (const auto& placeholder : placeholders(text)) {
        if (!enabled.contains(std::string(placeholder.name))) {
            continue;
        }
        result.append(text.substr(copied, placeholder.begin - copied));
        result += '`';
        result += capabilityToolName(placeholder.name);
        result += '`';
        copied = placeholder.end;
    }
    result.append(text.substr(copied));
    return result;
}

} // namespace

std::optional<std::string> detail::readUTF8(const std::filesystem::path& path) noexcept {
    try {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            return std::nullopt;
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            return std::nullopt;
        }
        std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (file.bad() || !Platform::Foundation::isValidUTF8(text)) {
            return std::nullopt;
        }
        return text;
    } catch (const std::exception&) {
        // A read error of the stream buffer surfaces as an exception; the file is then as good as missing.
        return std::nullopt;
    }
}

std::string capabilityToolName(std::string_view identifier) {
    return RuvoHarnessAdapter::SparrowickTools::toolPrefix() + std::string(identifier);
}

std::optional<ChatWorkflow> ChatWorkflow::parse(std::string_view text, const CapabilityCatalog& catalog) {
    const auto all = lines(text);
    if (all.size() < 2 || all[0] != delimiter) {
        return std::nullopt;
    }
    std::size_t closing = 1;
    while (closing < all.size() && all[closing] != delimiter) {
        ++closing;
    }
    if (closing == all.size()) {
        return std::nullopt;
    }

    std::map<std::string, std::string, std::less<>> frontMatter;
    for (std::size_t index = 1; index < closing; ++index) {
        const auto colon = all[index].find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        frontMatter[std::string(trimmedOfSpacesAndTabs(all[index].substr(0, colon)))] =
            std::string(trimmedOfSpacesAndTabs(all[index].substr(colon + 1)));
    }
    const auto value = [&](std::string_view key) -> const std::string* {
        const auto found = frontMatter.find(key);
        return found == frontMatter.end() ? nullptr : &found->second;
    };
    const auto* name = value("name");
    const auto* description = value("description");
    const auto* activation = value("activation");
    if (name == nullptr || name->empty() || description == nullptr || description->empty() ||
        (activation != nullptr && *activation != "model") || value("otherwise") != nullptr) {
        return std::nullopt;
    }

    std::string body;
    for (std::size_t index = closing + 1; index < all.size(); ++index) {
        if (index > closing + 1) {
            body += '\n';
        }
        body.append(all[index]);
    }
    body = std::string(Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(body));

    ChatWorkflow workflow{.name = *name, .description = {}, .body = {}, .tools = {}};
    const std::string searched = *description + "\n" + body;
    for (const auto& placeholder : placeholders(searched)) {
        if (auto id = CapabilityID::make(placeholder.name)) {
            workflow.tools.insert(std::move(*id));
        }
    }
    std::unordered_set<std::string> enabled;
    for (const auto& descriptor : catalog.enabledDescriptors()) {
        enabled.insert(descriptor.id.rawValue());
    }
    workflow.description = rewritten(*description, enabled);
    workflow.body = rewritten(body, enabled);
    return workflow;
}

std::span<const std::string_view> ChatWorkflows::names() {
    return shippedNames;
}

ChatWorkflows ChatWorkflows::load(const Platform::Foundation::Bundle& bundle, std::span<const std::string_view> names,
                                  const CapabilityCatalog& catalog) {
    ChatWorkflows workflows;
    for (const auto name : names) {
        const auto path = bundle.path(std::string(resourceFolder) + "/" + std::string(name), "md");
        if (!path) {
            continue;
        }
        const auto text = detail::readUTF8(*path);
        if (!text) {
            continue;
        }
        if (auto workflow = ChatWorkflow::parse(*text, catalog)) {
            workflows.all.push_back(std::move(*workflow));
        }
    }
    return workflows;
}

ChatWorkflows::Selection ChatWorkflows::selection(const std::set<std::string>& disabled,
                                                  const std::set<std::string>& availableTools) const {
    Selection selection;
    for (const auto& workflow : all) {
        if (disabled.contains(workflow.name)) {
            continue;
        }
        const bool available = std::ranges::all_of(workflow.tools, [&](const CapabilityID& id) {
            return availableTools.contains(capabilityToolName(id.rawValue()));
        });
        if (available) {
            selection.listed.push_back(workflow);
        }
    }
    return selection;
}

RuvoHarness::SkillRegistry ChatWorkflows::Selection::skillRegistry() const {
    RuvoHarness::SkillRegistry registry;
    for (const auto& workflow : listed) {
        // Of two workflows of one name, the first listed is the one kept, as `skill(named:)` answers it.
        registry.registerSkill(*skill(workflow.name));
    }
    return registry;
}

std::optional<RuvoHarness::SkillDefinition> ChatWorkflows::Selection::skill(std::string_view named) const {
    for (const auto& workflow : listed) {
        if (workflow.name == named) {
            return RuvoHarness::SkillDefinition{.name = workflow.name,
                                                .description = workflow.description,
                                                .content = workflow.body,
                                                .source = "sparrowick",
                                                .path = std::nullopt};
        }
    }
    return std::nullopt;
}

} // namespace RuvoModule
