/*
 * Finds in-memory files by name with a binary search over a list sorted once, in the constructor.
 * data() relies on that order and names() passes it on. The views handed out point into the
 * storage behind the given resources, not into this set.
 */
#include <Platform/Foundation/EmbeddedResources.hpp>

#include <algorithm>
#include <string>

namespace Platform::Foundation {

EmbeddedResources::EmbeddedResources(std::span<const EmbeddedResource> resources)
    : sorted_(resources.begin(), resources.end()) {
    std::ranges::sort(sorted_, {}, &EmbeddedResource::name);
}

std::optional<std::string_view> EmbeddedResources::data(std::string_view name, std::string_view extension) const {
    std::string fileName(name);
    if (!extension.empty()) {
        fileName.append(".").append(extension);
    }
    // The search gives the first name not below `fileName`, which can be another one: "b.json"
    // among "a.json" and "c.json" lands on "c.json", hence the comparison that follows.
    const auto found = std::ranges::lower_bound(sorted_, std::string_view(fileName), {}, &EmbeddedResource::name);
    if (found == sorted_.end() || found->name != fileName) {
        return std::nullopt;
    }
    return found->bytes;
}

std::vector<std::string_view> EmbeddedResources::names() const {
    std::vector<std::string_view> names;
    names.reserve(sorted_.size());
    std::ranges::transform(sorted_, std::back_inserter(names), &EmbeddedResource::name);
    return names;
}

std::vector<std::string_view> EmbeddedResources::topLevelNames(std::string_view extension) const {
    const std::string ending = std::string(".").append(extension);
    std::vector<std::string_view> names;
    for (const auto& resource : sorted_) {
        const auto name = resource.name;
        // The strict size test skips a resource named just ".json", which would leave an empty
        // name.
        if (name.size() > ending.size() && name.ends_with(ending) && name.find('/') == std::string_view::npos) {
            names.push_back(name.substr(0, name.size() - ending.size()));
        }
    }
    // Dropping the ending can change the order ("a-b.json" sorts before "a.json").
    std::ranges::sort(names);
    return names;
}

} // namespace Platform::Foundation
