#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace FolderInsightServiceAPI {

/// One direct child folder.
class ChildFolder {
public:
    ChildFolder(std::optional<std::string> folderID, std::string name, std::int64_t sizeBytes, std::ptrdiff_t fileCount,
                std::optional<std::string> parentName);

    /// Given only when the index holds the child as an anchor folder of its own.
    [[nodiscard]] const std::optional<std::string>& folderID() const { return folderID_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] std::int64_t sizeBytes() const { return sizeBytes_; }
    [[nodiscard]] std::ptrdiff_t fileCount() const { return fileCount_; }
    /// Given only when another listed child has the same name.
    [[nodiscard]] const std::optional<std::string>& parentName() const { return parentName_; }

    friend bool operator==(const ChildFolder& a, const ChildFolder& b);

private:
    std::optional<std::string> folderID_;
    std::string name_;
    std::int64_t sizeBytes_;
    std::ptrdiff_t fileCount_;
    std::optional<std::string> parentName_;
};

} // namespace FolderInsightServiceAPI
