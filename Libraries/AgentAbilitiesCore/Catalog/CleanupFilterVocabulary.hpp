#pragma once

#include <AgentAbilitiesCore/Catalog/CleanupTreeKind.hpp>

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The filters that narrow the rows of a cleanup tree, and the values each tree kind accepts for them.
namespace AgentAbilitiesCore::CleanupFilterVocabulary {

/// A filter key; keys travel as their raw values.
enum class Key { group, category, unused, suspicious, store, vendor, plugins, kind, tile, sizeClass, accessDate, app };

constexpr auto rawValues(Key) {
    return std::to_array<std::pair<Key, std::string_view>>({
        {Key::group, "group"},
        {Key::category, "category"},
        {Key::unused, "unused"},
        {Key::suspicious, "suspicious"},
        {Key::store, "store"},
        {Key::vendor, "vendor"},
        {Key::plugins, "plugins"},
        {Key::kind, "kind"},
        {Key::tile, "tile"},
        {Key::sizeClass, "size_class"},
        {Key::accessDate, "access_date"},
        {Key::app, "app"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allKeys{Key::group, Key::category,  Key::unused,     Key::suspicious,
                                    Key::store, Key::vendor,    Key::plugins,    Key::kind,
                                    Key::tile,  Key::sizeClass, Key::accessDate, Key::app};

/// An on/off filter, whose only allowed value is "true".
[[nodiscard]] constexpr bool isSwitch(Key key) {
    return key == Key::unused || key == Key::suspicious || key == Key::plugins;
}

/// The keys a tree of `kind` accepts, each with its values in order; empty for a kind without filters.
[[nodiscard]] const std::map<Key, std::vector<std::string>>& allowed(CleanupTreeKind kind);

/// Every value any tree kind accepts for `key`, first seen first, walking the kinds in case order.
[[nodiscard]] const std::vector<std::string>& values(Key key);

} // namespace AgentAbilitiesCore::CleanupFilterVocabulary

template <> struct std::hash<AgentAbilitiesCore::CleanupFilterVocabulary::Key> {
    std::size_t operator()(AgentAbilitiesCore::CleanupFilterVocabulary::Key value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
