/*
 * Stores and compares a folder's size and optional last change.
 */
#include <FolderInsightServiceAPI/FolderTotals.hpp>

#include <Platform/Foundation/ValueEquality.hpp>

#include <utility>

namespace FolderInsightServiceAPI {

FolderTotals::FolderTotals(std::int64_t sizeBytes, std::optional<Platform::Foundation::Date> lastChangedAt)
    : sizeBytes_(sizeBytes), lastChangedAt_(std::move(lastChangedAt)) {}

// Both fields must match; the cheap size test runs first and ends the comparison when it fails.
bool operator==(const FolderTotals& a, const FolderTotals& b) {
    return Platform::Foundation::valuesEqual(a.sizeBytes_, b.sizeBytes_) &&
           Platform::Foundation::valuesEqual(a.lastChangedAt_, b.lastChangedAt_);
}

} // namespace FolderInsightServiceAPI
