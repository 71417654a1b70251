/*
 * Holds the values of one parent folder, set at construction and afterwards only read through
 * const accessors. Larger fields are handed out as references into the object, while the counts
 * come back as copies. The figures are kept as passed in; nothing here derives them or checks them
 * against each other.
 */
#pragma once

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace FolderInsightServiceAPI {

/// An anchor folder holding other anchor folders, with the figures of its own folders.
class OverviewParent {
public:
    OverviewParent(std::string folderID, std::string displayName, std::string parentName, std::ptrdiff_t childCount,
                   std::optional<Platform::Foundation::Date> ownNewestFileModifiedAt,
                   std::optional<Platform::Foundation::Date> ownLastActivityAt, std::int64_t ownEvents,
                   std::optional<std::string> parentFolderID);

    // The reference is valid only as long as this record lives; copy the text to keep it longer.
    [[nodiscard]] const std::string& folderID() const { return folderID_; }
    [[nodiscard]] const std::string& displayName() const { return displayName_; }
    [[nodiscard]] const std::string& parentName() const { return parentName_; }
    [[nodiscard]] std::ptrdiff_t childCount() const { return childCount_; }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& ownNewestFileModifiedAt() const {
        return ownNewestFileModifiedAt_;
    }
    [[nodiscard]] const std::optional<Platform::Foundation::Date>& ownLastActivityAt() const {
        return ownLastActivityAt_;
    }
    [[nodiscard]] std::int64_t ownEvents() const { return ownEvents_; }
    [[nodiscard]] const std::optional<std::string>& parentFolderID() const { return parentFolderID_; }

    // A friend because it reads the private fields directly; C++20 also derives != from it.
    friend bool operator==(const OverviewParent& a, const OverviewParent& b);

private:
    std::string folderID_;
    std::string displayName_;
    std::string parentName_;
    std::ptrdiff_t childCount_;
    std::optional<Platform::Foundation::Date> ownNewestFileModifiedAt_;
    std::optional<Platform::Foundation::Date> ownLastActivityAt_;
    std::int64_t ownEvents_;
    std::optional<std::string> parentFolderID_;
};

} // namespace FolderInsightServiceAPI
