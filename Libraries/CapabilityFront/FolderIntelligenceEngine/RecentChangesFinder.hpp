#pragma once

#include <CapabilityFront/FolderIntelligenceEngine/RecentChanges.hpp>
#include <FolderInsightServiceAPI/IndexOverview.hpp>
#include <Platform/Foundation/Date.hpp>

#include <cstddef>

/// Tells where files were written lately; the overview's activity window already covers the days asked for.
namespace CapabilityFront::RecentChangesFinder {

[[nodiscard]] RecentChanges find(const FolderInsightServiceAPI::IndexOverview& overview, std::ptrdiff_t days,
                                 Platform::Foundation::Date now);

} // namespace CapabilityFront::RecentChangesFinder
