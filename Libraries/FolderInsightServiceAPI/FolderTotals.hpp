/*
 * Pairs a folder's size with the date of its last change, as a small value without setters.
 */
#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace FolderInsightServiceAPI {

/// Size and last change of a folder found by name.
class FolderTotals {
public:
    FolderTotals(std::int64_t sizeBytes, std::optional<Platform::Foundation::Date> lastChangedAt);

    [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }
    // May be empty even though the size is always there. The reference points into this object and
    // ends with it.
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& lastChangedAt() const { return lastChangedAt_; }

    friend bool operator==(const FolderTotals& a, const FolderTotals& b);

private:
    std::int64_t sizeBytes_;
    std::optional<Platform::Foundation::Date> lastChangedAt_;
};

} // namespace FolderInsightServiceAPI
