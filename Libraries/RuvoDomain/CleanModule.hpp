#pragma once

#include <RuvoDomain/RawValueEnumeration.hpp>

#include <optional>
#include <string_view>

namespace RuvoDomain {

/// The host cleaner module that a cleanup belonged to. Telemetry reporters write the raw values verbatim.
enum class CleanModule { junkCleanup, applications, heapView, performance, spanView, other };

template <> struct RawValues<CleanModule> {
    static constexpr std::array cases{
        std::pair{CleanModule::junkCleanup, std::string_view("junk_cleanup")},
        std::pair{CleanModule::applications, std::string_view("applications")},
        std::pair{CleanModule::heapView, std::string_view("heap_view")},
        std::pair{CleanModule::performance, std::string_view("performance")},
        std::pair{CleanModule::spanView, std::string_view("span_view")},
        std::pair{CleanModule::other, std::string_view("other")},
    };
};

/// The module of a confirmation card's module word ("junkCleanup", "heapView", ...: camel case, unlike the raw
/// values); no word or any other word gives `other`.
[[nodiscard]] CleanModule cleanModule(std::optional<std::string_view> cardModule);

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::CleanModule> {
    std::size_t operator()(RuvoDomain::CleanModule value) const noexcept { return RuvoDomain::rawValueHash(value); }
};
