#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace CapabilityFront {

/// Why a folder tool has no index reader; the host decides which when it builds the tools.
enum class FolderIndexReaderUnavailable { needsMacOS15, storageUnavailable };

constexpr auto rawValues(FolderIndexReaderUnavailable) {
    using R = FolderIndexReaderUnavailable;
    return std::to_array<std::pair<R, std::string_view>>(
        {{R::needsMacOS15, "needs_macos_15"}, {R::storageUnavailable, "storage_unavailable"}});
}

} // namespace CapabilityFront
