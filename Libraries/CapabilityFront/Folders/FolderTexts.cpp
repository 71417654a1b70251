/*
 * Builds the short text pieces that folder answers are assembled from: numbers, sizes, days,
 * quoted names, table rows and the sentence on related tools. Most functions are independent and
 * keep no state. The related-tool sentence is the exception: a lookup from identifier to catalog
 * capability is built first, the tools are then resolved against it, and the ones that resolve are
 * joined into one sentence. User-chosen names are escaped here, but table cells are taken as they
 * come.
 */
#include <CapabilityFront/Folders/FolderTexts.hpp>

#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>

#include <AgentAbilitiesCore/Definitions/FolderTool.hpp>
#include <AgentAbilitiesCore/Definitions/SparrowickToolDefinitions.hpp>
#include <AgentAbilitiesCore/ResultSchema/Folders.hpp>

#include <array>
#include <cmath>
#include <cstdio>

namespace CapabilityFront::FolderTexts {

std::string countText(std::int64_t n) {
    const std::string digits = std::to_string(n);
    // The sign is skipped in the text rather than by negating n, so the smallest 64-bit value,
    // which has no positive counterpart, works too.
    const std::size_t start = n < 0 ? 1 : 0;
    const std::size_t length = digits.size() - start;
    std::string out = digits.substr(0, start);
    out.reserve(digits.size() + length / 3);
    for (std::size_t i = 0; i < length; ++i) {
        // A comma goes in where the digits still to come are a multiple of three. For 1234567 that
        // is at i = 1 (six left) and i = 4 (three left), giving 1,234,567. The test on i keeps 123
        // from becoming ,123.
        if (i > 0 && (length - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(digits[start + i]);
    }
    return out;
}

std::string sizeWords(std::int64_t bytes) {
    if (bytes < 1000) {
        return std::to_string(bytes) + " B";
    }
    static constexpr std::array<const char*, 4> units{"KB", "MB", "GB", "TB"};
    double x = static_cast<double>(bytes) / 1000;
    std::size_t unit = 0;
    // Tests the value as it will be printed, rounded to one decimal. 999,960 bytes is 999.96 KB,
    // which rounds to 1000.0, so it moves on and prints as 1.0 MB instead of 1000.0 KB. The first
    // condition stops at TB, where larger numbers simply grow.
    while (unit + 1 < units.size() && std::round(x * 10) / 10 >= 1000) {
        x /= 1000;
        ++unit;
    }
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.1f %s", x, units[unit]);
    return buffer.data();
}

std::string uncountedNote(std::int64_t bytes) {
    if (bytes <= 0) {
        return {};
    }
    return "Not counted: " + sizeWords(bytes) + " in protected folders; counting them needs Full Disk Access.";
}

std::string dayText(Platform::Foundation::Date date) {
    return AgentAbilitiesCore::ResultSchemaV2::Folders::dayText(date);
}

namespace {

void appendQuoted(std::string& out, std::string_view name) {
    out.push_back('"');
    // Quotes are backslashed on the already escaped text, so the backslashes added here do not
    // pass through the Markdown escaping again.
    for (const char c : markdownEscaped(name)) {
        if (c == '"') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    out.push_back('"');
}

} // namespace

std::string quotedFolderName(std::string_view name, const std::optional<std::string>& parent) {
    std::string out;
    appendQuoted(out, name);
    if (parent) {
        out += " in ";
        appendQuoted(out, *parent);
    }
    return out;
}

RelatedCapabilities::RelatedCapabilities(const AgentAbilitiesCore::CapabilityCatalog& catalog) {
    using AgentAbilitiesCore::SparrowickToolDefinitions;
    // Only an identifier the catalog holds or a table row replaces can have a replacement.
    std::vector<AgentAbilitiesCore::CapabilityID> candidates;
    for (const auto& descriptor : catalog.descriptors()) {
        candidates.push_back(descriptor.id);
    }
    for (const auto& row : SparrowickToolDefinitions::all()) {
        candidates.push_back(row.id);
        candidates.insert(candidates.end(), row.replaces.begin(), row.replaces.end());
    }
    for (const auto& id : candidates) {
        // The same identifier can come from the catalog, a table row and a replaces list. Once it
        // has an entry, later copies are skipped; one without a replacement gets no entry, which
        // the lookup later reports as none.
        if (!replacements_.contains(id.rawValue())) {
            if (auto replacement = SparrowickToolDefinitions::replacement(id, catalog)) {
                replacements_.emplace(id.rawValue(), std::move(*replacement));
            }
        }
    }
}

std::optional<AgentAbilitiesCore::CapabilityID> RelatedCapabilities::replacement(std::string_view id) const {
    // The map's transparent comparison lets a string_view be looked up without building a string
    // first.
    if (const auto found = replacements_.find(id); found != replacements_.end()) {
        return found->second;
    }
    return std::nullopt;
}

std::vector<NamedRelated> namedRelated(std::span<const RelatedTool> related, const RelatedCapabilities& capabilities) {
    std::vector<NamedRelated> named;
    named.reserve(related.size());
    for (const RelatedTool& tool : related) {
        if (const auto* module = std::get_if<RelatedTool::Target::Module>(&tool.target().value())) {
            named.push_back({module->name, tool.reason()});
            continue;
        }
        // Modules were handled above, so the target must hold a tool here; std::get throws for any
        // other case.
        const auto& id = std::get<RelatedTool::Target::Tool>(tool.target().value()).name;
        if (auto replacement = capabilities.replacement(id)) {
            named.push_back({std::move(*replacement), tool.reason()});
        }
    }
    return named;
}

std::string relatedSentence(std::span<const RelatedTool> related, const AgentAbilitiesCore::CleanupToolNames& toolNames,
                            const AgentAbilitiesCore::CapabilityCatalog& catalog, AgentAbilitiesCore::ToolHost host) {
    // Works the lookup out anew on each call. Code that writes many sentences for one catalog
    // should build it once and use the other overload.
    return relatedSentence(related, toolNames, RelatedCapabilities(catalog), host);
}

std::string relatedSentence(std::span<const RelatedTool> related, const AgentAbilitiesCore::CleanupToolNames& toolNames,
                            const RelatedCapabilities& capabilities, AgentAbilitiesCore::ToolHost host) {
    const auto named = namedRelated(related, capabilities);
    if (named.empty()) {
        return {};
    }
    // Starts with a space so that the sentence can be appended straight after another one.
    std::string out = " Related: ";
    bool first = true;
    for (const NamedRelated& entry : named) {
        if (!first) {
            out += "; ";
        }
        first = false;
        if (const auto* module = std::get_if<std::string>(&entry.target)) {
            out += AgentAbilitiesCore::FolderTool::Texts::relatedModule(markdownEscaped(*module), host);
        } else {
            out += toolNames.name(std::get<AgentAbilitiesCore::CapabilityID>(entry.target));
        }
        out += " (";
        out += markdownEscaped(entry.reason);
        out += ")";
    }
    out += ".";
    return out;
}

std::string tableLine(std::span<const std::string> cells) {
    std::string out = "| ";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            out += " | ";
        }
        // Cells are not escaped here: a "|" or line break inside one would split the row, so the
        // caller escapes free text first.
        out += cells[i];
    }
    out += " |";
    return out;
}

} // namespace CapabilityFront::FolderTexts
