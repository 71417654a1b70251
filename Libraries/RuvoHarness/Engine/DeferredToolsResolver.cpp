/*
 * Splits a tool list into the tools a model may call now and those it must first find through the
 * tool search. Without a configuration, or when the configuration does not defer, every tool but
 * the search itself is callable. Otherwise a tool is callable if it is the search, is pinned, or
 * was named by an earlier search result in the transcript; the rest are listed with shortened
 * descriptions. Since unlocking is read from the transcript, a tool is locked again once the
 * result that named it is gone from there.
 */
#include <RuvoHarness/Engine/DeferredToolsResolver.hpp>

#include <RuvoHarness/Model/SharedJSONCoders.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <unordered_set>

namespace RuvoHarness {
namespace {

/// What the tool search tool answers: {"result": text, "tools": [names]}.
struct ToolSearchResult {
    std::string result;
    std::vector<std::string> tools;

    static ToolSearchResult decode(const Platform::Foundation::Decoder& decoder) {
        auto container = decoder.container();
        // Both keys are read although only the names are used later, which keeps JSON of another
        // shape from passing as a search answer.
        return ToolSearchResult{container.decode<std::string>("result"),
                                container.decode<std::vector<std::string>>("tools")};
    }
};

/// The names that the tool search results of `transcript` list; found anew every round, never stored.
std::unordered_set<std::string> unlockedNames(const std::vector<ConversationMessage>& transcript) {
    // The first pass gathers the ids of the search calls, so that the second can ignore look-alike
    // JSON from other tools.
    std::unordered_set<std::string> searchCalls;
    for (const auto& message : transcript) {
        for (const auto& block : message.content) {
            if (const auto* use = block.as<ToolUseBlock>(); use && use->name == InternalToolName::toolSearch) {
                searchCalls.insert(use->id);
            }
        }
    }
    std::unordered_set<std::string> unlocked;
    if (searchCalls.empty()) {
        return unlocked;
    }
    for (const auto& message : transcript) {
        for (const auto& block : message.content) {
            const auto* result = block.as<ToolResultBlock>();
            if (!result || !searchCalls.contains(result->toolUseId)) {
                continue;
            }
            for (const auto& part : result->blocks) {
                const auto* object = part.ifJSON();
                if (!object) {
                    continue;
                }
                try {
                    const auto text = defaultJSONEncoder().encode(*object);
                    for (auto& name : defaultJSONDecoder().decode<ToolSearchResult>(text).tools) {
                        unlocked.insert(std::move(name));
                    }
                } catch (const Platform::Core::Error&) {
                    // A result that is not a search answer unlocks nothing.
                }
            }
        }
    }
    return unlocked;
}

std::string cutDescription(const std::string& description, std::int64_t limit) {
    // Clamped before the cast, as a negative limit would otherwise become a huge unsigned one and
    // cut nothing.
    const auto characters = static_cast<std::size_t>(std::max<std::int64_t>(limit, 0));
    const std::string_view prefix = Platform::Foundation::Unicode::graphemePrefix(description, characters);
    if (prefix.size() == description.size()) {
        return description;
    }
    // The ellipsis comes on top of the limit: "Read files" at 5 gives "Read " and the ellipsis,
    // six characters. At 0 it stands alone.
    return std::string(prefix) + "\u2026";
}

} // namespace

DeferredToolsResolution DeferredToolsResolver::resolve(const std::vector<HarnessPrompt::DeferredTool>& tools,
                                                       const std::vector<ConversationMessage>& transcript) const {
    DeferredToolsResolution resolution;
    // The count covers the whole list, including the search tool if it is there.
    if (!config_ || !config_->shouldDefer(static_cast<std::int64_t>(tools.size()))) {
        for (const auto& tool : tools) {
            // With nothing deferred there is nothing to search for.
            if (tool.name != InternalToolName::toolSearch) {
                resolution.callableToolNames.insert(tool.name);
            }
        }
        return resolution;
    }
    resolution.isDeferringActive = true;
    const auto unlocked = unlockedNames(transcript);
    for (const auto& tool : tools) {
        if (tool.name == InternalToolName::toolSearch || config_->isPinned(tool.name) || unlocked.contains(tool.name)) {
            resolution.callableToolNames.insert(tool.name);
        } else {
            resolution.searchableTools.push_back(
                {tool.name, cutDescription(tool.description, config_->catalogDescriptionLimit())});
        }
    }
    return resolution;
}

} // namespace RuvoHarness
