#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace FolderInsightServiceAPI {

/// One of the largest parts of a folder: an anchor folder inside it.
class FolderPart {
public:
    FolderPart(std::string folderID, std::string name, std::int64_t sizeBytes, std::optional<std::string> parentName);

    [[nodiscard]] const std::string& folderID() const { return folderID_; }
    /// The last component of its path.
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }
    /// The name of the folder holding it, given only when another part of the list has the same name.
    [[nodiscard]] const std::optional<std::string>& parentName() const { return parentName_; }

    friend bool operator==(const FolderPart& a, const FolderPart& b);

private:
    std::string folderID_;
    std::string name_;
    std::int64_t sizeBytes_;
    std::optional<std::string> parentName_;
};

} // namespace FolderInsightServiceAPI
