/*
 * Keeps an agent's tools in a map sorted by name, behind one mutex. Calls into a tool happen on
 * either side of the lock: registration asks for names before taking it, while schema and search
 * requests first copy shared pointers out under it. The mutex is not recursive, so a tool that
 * called back into the registry while the lock was held would deadlock. The copied pointers also
 * keep a tool alive if it is unregistered in the meantime.
 */
#include <RuvoHarness/Tools/ToolRegistry.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>

namespace RuvoHarness {

ToolRegistry::ToolRegistry(const Tools& tools) {
    registerTools(tools);
}

void ToolRegistry::registerTool(std::shared_ptr<const BaseTool> tool) {
    registerTools({std::move(tool)});
}

void ToolRegistry::registerTools(const Tools& tools) {
    std::vector<std::pair<std::string, std::shared_ptr<const BaseTool>>> named;
    named.reserve(tools.size());
    // Names are gathered first, so if one throws the map is still untouched. No pointer may be
    // null here, since name() is called through each.
    for (const auto& tool : tools) {
        named.emplace_back(tool->name(), tool);
    }
    std::lock_guard guard(lock_);
    for (auto& [name, tool] : named) {
        tools_.insert_or_assign(std::move(name), std::move(tool));
    }
}

void ToolRegistry::unregister(const std::string& name) {
    std::lock_guard guard(lock_);
    tools_.erase(name);
}

void ToolRegistry::unregisterPrefix(const std::string& prefix) {
    std::lock_guard guard(lock_);
    std::erase_if(tools_, [&](const auto& entry) { return entry.first.starts_with(prefix); });
}

std::shared_ptr<const BaseTool> ToolRegistry::get(const std::string& name) {
    std::lock_guard guard(lock_);
    const auto found = tools_.find(name);
    return found == tools_.end() ? nullptr : found->second;
}

ToolRegistry::Tools ToolRegistry::list() {
    std::lock_guard guard(lock_);
    // Byte order of UTF-8 is code-point order, which the map keeps.
    Tools result;
    result.reserve(tools_.size());
    for (const auto& [name, tool] : tools_) {
        result.push_back(tool);
    }
    return result;
}

std::vector<JSONValue> ToolRegistry::apiSchemas(const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<const BaseTool>> found;
    {
        std::lock_guard guard(lock_);
        for (const auto& name : names) {
            // A skipped name leaves no gap, so the result can be shorter than names and must not
            // be matched to it by index: a, x, a with x unknown gives two schemas.
            if (const auto entry = tools_.find(name); entry != tools_.end()) {
                found.push_back(entry->second);
            }
        }
    }
    std::vector<JSONValue> schemas;
    schemas.reserve(found.size());
    for (const auto& tool : found) {
        schemas.push_back(tool->apiSchema());
    }
    return schemas;
}

std::size_t ToolRegistry::toolCount() {
    std::lock_guard guard(lock_);
    return tools_.size();
}

std::vector<std::string> ToolRegistry::search(const std::vector<std::string>& terms) {
    if (terms.empty()) {
        return {};
    }
    std::vector<std::string> lowered;
    lowered.reserve(terms.size());
    for (const auto& term : terms) {
        lowered.push_back(Platform::Foundation::Unicode::lowercased(term));
    }
    std::vector<std::pair<std::string, std::shared_ptr<const BaseTool>>> snapshot;
    {
        std::lock_guard guard(lock_);
        snapshot.assign(tools_.begin(), tools_.end());
    }
    // The snapshot is in name order already, so the matches are too.
    std::vector<std::string> names;
    for (const auto& [key, tool] : snapshot) {
        const std::string name = Platform::Foundation::Unicode::lowercased(key);
        const std::string description = Platform::Foundation::Unicode::lowercased(tool->description());
        // One matching term is enough, and it may sit anywhere inside the text; an empty term
        // matches every tool.
        const bool matches = std::any_of(lowered.begin(), lowered.end(), [&](const std::string& term) {
            return name.find(term) != std::string::npos || description.find(term) != std::string::npos;
        });
        if (matches) {
            // The key goes out as registered, not lower-cased, so that get() finds it.
            names.push_back(key);
        }
    }
    return names;
}

} // namespace RuvoHarness
