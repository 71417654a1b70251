/*
 * Reads flags off a path's text without touching the disk. One pass over the components sets
 * depth, hidden and bundle flags; the remaining flags are substring tests on the whole path, all
 * but the container test on a lowercased copy.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/Blake2b.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderKey.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/StaticPathFeatures.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <initializer_list>

namespace CapabilityFront {
namespace {

bool containsAny(std::string_view text, std::initializer_list<std::string_view> needles) {
    return std::ranges::any_of(needles, [&](std::string_view needle) { return text.contains(needle); });
}

} // namespace

StaticPathFeatures::StaticPathFeatures(std::string path) : path(std::move(path)) {
    // The parameter of the same name has been moved from, so the member has to be read through
    // `this->path`.
    std::string_view rest = this->path;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (component.empty()) {
            continue;
        }
        ++depth;
        // One hidden component anywhere marks the whole path, so "/a/.git/b" is hidden although
        // its last name is not.
        isHiddenPath = isHiddenPath || component.front() == '.';
        const auto dot = component.rfind('.');
        const std::string_view extension = dot == std::string_view::npos ? component : component.substr(dot + 1);
        // The suffixes are compared without their first character because `extension` starts after
        // the dot.
        isBundlePath = isBundlePath || std::ranges::any_of(FolderKey::bundleSuffixes, [&](std::string_view suffix) {
                           return suffix.substr(1) == extension;
                       });
    }
    isContainerPath = this->path.contains("/Containers/");
    const std::string lower = Platform::Foundation::Unicode::lowercased(this->path);
    // The needles match inside longer words too: "Templates" sets `hasTmp` and "Catalog" sets
    // `hasLog`.
    hasCache = containsAny(lower, {"cache", "caches"});
    hasTmp = containsAny(lower, {"tmp", "temp"});
    hasLog = containsAny(lower, {"log", "logs"});
    hasDbOrStore = containsAny(lower, {".db", "database", "store"});
    hasPreferences = containsAny(lower, {"preferences", "prefs"});
    hasFramework = containsAny(lower, {"framework", "frameworks"});
}

// "/a/b//" hashes "b", the same as "/a/b"; a path of slashes alone hashes the empty name.
std::string StaticPathFeatures::nameHash() const {
    std::string_view trimmed = path;
    while (!trimmed.empty() && trimmed.back() == '/') {
        trimmed.remove_suffix(1);
    }
    const auto slash = trimmed.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
    return "n_" + Blake2b::hexDigest(name, 8);
}

} // namespace CapabilityFront
