#pragma once

#include <Platform/FileKeeper/FileAttributes.hpp>
#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/Date.hpp>
#include <Platform/Foundation/URL.hpp>

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace Platform::FileKeeper {

/// Synchronous file-system questions and changes. Operations that can fail report the failure by their result and,
/// when `error` is given, store a `FileKeeperError` there.
class FileKeeperServiceType {
public:
    virtual ~FileKeeperServiceType() = default;

    /// The names of every entry, hidden ones included, in no promised order.
    [[nodiscard]] virtual std::optional<std::vector<std::string>>
    contentsOfDirectoryAtPath(const std::string& path, std::exception_ptr* error = nullptr) const = 0;
    /// Whether an item exists; a symbolic link is followed.
    [[nodiscard]] virtual bool fileExistsAtPath(const std::string& path) const = 0;
    /// As above, and `*isDirectory` tells whether it is a folder.
    [[nodiscard]] virtual bool fileExistsAtPath(const std::string& path, bool* isDirectory) const = 0;
    [[nodiscard]] virtual bool isFileDirectoryAtPath(const std::string& path) const = 0;
    [[nodiscard]] virtual bool isProtectedFolderAtPath(const std::string& path) const = 0;
    [[nodiscard]] virtual std::optional<Foundation::Date> modificationDateAtPath(const std::string& path) const = 0;
    /// The item itself: a symbolic link is not followed.
    [[nodiscard]] virtual std::optional<FileAttributes>
    attributesOfItemAtPath(const std::string& path, std::exception_ptr* error = nullptr) const = 0;

    virtual bool createDirectoryAt(const Foundation::URL& url, bool withIntermediateDirectories,
                                   std::exception_ptr* error = nullptr) = 0;
    [[nodiscard]] virtual std::optional<Foundation::Data> dataAt(const Foundation::URL& url,
                                                                 std::exception_ptr* error = nullptr) const = 0;
    /// Removes the item and, for a folder, everything inside it; links are removed, never followed.
    virtual bool removeItemAt(const Foundation::URL& url, std::exception_ptr* error = nullptr) = 0;
    /// Fails when `destination` already exists.
    virtual bool moveItemAt(const Foundation::URL& source, const Foundation::URL& destination,
                            std::exception_ptr* error = nullptr) = 0;
};

} // namespace Platform::FileKeeper
