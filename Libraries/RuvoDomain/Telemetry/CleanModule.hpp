#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace RuvoDomain {

/// The host cleaner module that a cleanup belonged to. Telemetry reporters write the raw values verbatim.
enum class CleanModule { junkCleanup, applications, heapView, performance, spanView, other };

constexpr auto rawValues(CleanModule) {
    return std::to_array<std::pair<CleanModule, std::string_view>>({
        {CleanModule::junkCleanup, "junk_cleanup"},
        {CleanModule::applications, "applications"},
        {CleanModule::heapView, "heap_view"},
        {CleanModule::performance, "performance"},
        {CleanModule::spanView, "span_view"},
        {CleanModule::other, "other"},
    });
}

/// Every case, in declaration order.
inline constexpr std::array allCleanModules{CleanModule::junkCleanup, CleanModule::applications, CleanModule::heapView,
                                            CleanModule::performance, CleanModule::spanView,     CleanModule::other};

/// The module of a confirmation card's module word ("junkCleanup", "heapView", ...: camel case, unlike the raw
/// values); no word or any other word gives `other`.
[[nodiscard]] CleanModule cleanModule(std::optional<std::string_view> cardModule);

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::CleanModule> {
    std::size_t operator()(RuvoDomain::CleanModule value) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(value));
    }
};
