/*
 * Gathers index-wide totals with two lists, the folders and the parents that enclose them, into
 * one read-only value. The lists are linked by identifier, not by pointer, so copying or moving
 * the overview leaves the links intact. Accessors hand out the lists by reference, which stays
 * valid only as long as the overview itself.
 */
#pragma once

#include <FolderInsightServiceAPI/OverviewFolder.hpp>
#include <FolderInsightServiceAPI/OverviewParent.hpp>
#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace FolderInsightServiceAPI {

/// The index's folders over one activity window.
class IndexOverview {
public:
    // Size, file count and uncounted size are neighbouring integers that convert silently, so
    // their order at the call matters.
    IndexOverview(std::optional<Platform::Foundation::Date> observedSince, std::int64_t coveredSizeBytes,
                  std::ptrdiff_t coveredFileCount, std::int64_t uncountedSizeBytes, bool hasLineage,
                  std::vector<OverviewFolder> folders, std::vector<OverviewParent> parents);

    [[nodiscard]] const std::optional<Platform::Foundation::Date>& observedSince() const { return observedSince_; }
    [[nodiscard]] std::int64_t coveredSizeBytes() const { return coveredSizeBytes_; }
    [[nodiscard]] std::ptrdiff_t coveredFileCount() const { return coveredFileCount_; }
    /// Anchor folders left out because they lie in protected folders.
    [[nodiscard]] std::int64_t uncountedSizeBytes() const { return uncountedSizeBytes_; }
    [[nodiscard]] bool hasLineage() const { return hasLineage_; }
    /// Largest first, equal sizes in anchor path order.
    [[nodiscard]] const std::vector<OverviewFolder>& folders() const { return folders_; }
    // An OverviewFolder refers to its nearest entry here through parentFolderID(); a folder with
    // that optional empty names none.
    [[nodiscard]] const std::vector<OverviewParent>& parents() const { return parents_; }

    friend bool operator==(const IndexOverview& a, const IndexOverview& b);

private:
    std::optional<Platform::Foundation::Date> observedSince_;
    std::int64_t coveredSizeBytes_;
    std::ptrdiff_t coveredFileCount_;
    std::int64_t uncountedSizeBytes_;
    bool hasLineage_;
    std::vector<OverviewFolder> folders_;
    std::vector<OverviewParent> parents_;
};

} // namespace FolderInsightServiceAPI
