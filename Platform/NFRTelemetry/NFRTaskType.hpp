#pragma once

#include <string_view>

namespace Platform::NFRTelemetry {

/// A phase of a scan pipeline whose start and finish are reported.
enum class NFRTaskType {
    cache,
    listing,
    details,
};

/// "cache", "listing", "details".
[[nodiscard]] constexpr std::string_view name(NFRTaskType type) {
    switch (type) {
    case NFRTaskType::cache:
        return "cache";
    case NFRTaskType::listing:
        return "listing";
    case NFRTaskType::details:
        return "details";
    }
    return "";
}

} // namespace Platform::NFRTelemetry
