/*
 * Maps the camel-case module word of a confirmation card to a `CleanModule` by a linear search
 * through a fixed table.
 */
#include <RuvoDomain/Telemetry/CleanModule.hpp>

#include <array>
#include <utility>

namespace RuvoDomain {

CleanModule cleanModule(std::optional<std::string_view> cardModule) {
    static constexpr std::array words{
        std::pair{std::string_view("junkCleanup"), CleanModule::junkCleanup},
        std::pair{std::string_view("applications"), CleanModule::applications},
        std::pair{std::string_view("heapView"), CleanModule::heapView},
        std::pair{std::string_view("performance"), CleanModule::performance},
        std::pair{std::string_view("spanView"), CleanModule::spanView},
    };
    // The comparison is exact and case-sensitive: "junkCleanup" gives `junkCleanup`, while the raw
    // value "junk_cleanup" falls through to `other`.
    if (cardModule) {
        for (const auto& [word, module] : words) {
            if (word == *cardModule) {
                return module;
            }
        }
    }
    return CleanModule::other;
}

} // namespace RuvoDomain
