/*
 * Gathers the prompt text and the name, description and encoded schema of the tools into one
 * buffer, then hashes it and keeps the leading digits.
 */
#include <RuvoHarnessAdapter/Tools/PromptVersion.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>

#include <Platform/Foundation/SHA256.hpp>

#include <algorithm>
#include <exception>

namespace RuvoHarnessAdapter::PromptVersion {

std::string of(std::string_view text, const std::vector<std::shared_ptr<const RuvoHarness::BaseTool>>& tools) {
    struct Entry {
        std::string name;
        const RuvoHarness::BaseTool* tool;
    };
    std::vector<Entry> entries;
    entries.reserve(tools.size());
    for (const auto& tool : tools) {
        entries.push_back({tool->name(), tool.get()});
    }
    // Sorting by name keeps the digest free of the order of differently named tools; tools with
    // equal names stay in their given order.
    std::ranges::stable_sort(entries, {}, &Entry::name);

    // The digest unit is one-shot, so the fed bytes are gathered first.
    std::string input(text);
    for (const auto& entry : entries) {
        // The NUL bytes mark where fields end: name "ab" with description "c" feeds other bytes
        // than "a" with "bc".
        input.push_back('\0');
        input += entry.name;
        input.push_back('\0');
        input += entry.tool->description();
        input.push_back('\0');
        try {
            input += RuvoHarness::defaultJSONEncoder().encode(entry.tool->inputSchema());
        } catch (const std::exception&) {
            // An unwritable schema adds nothing.
        }
    }
    return Platform::Foundation::SHA256::hexDigest(input).substr(0, length);
}

} // namespace RuvoHarnessAdapter::PromptVersion
