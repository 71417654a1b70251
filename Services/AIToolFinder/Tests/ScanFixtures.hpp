#pragma once

#include "FixtureHome.hpp"

#include <Platform/FileKeeper/DirectoryURLProvider.hpp>
#include <Platform/FileKeeper/FileKeeperServiceType.hpp>
#include <Platform/FileKeeper/FileSizingServiceType.hpp>

#include <algorithm>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace AIToolFinder::Testing {

/// The real file manager of a fixture home, listing folders in reverse name order (so that "listing order" and
/// "sorted" differ), recording the folders listed, and calling `onQuery` before every question about a path.
class FixtureFileManager final : public Platform::FileKeeper::FileKeeperServiceType,
                                 public Platform::FileKeeper::DirectoryURLProvider {
public:
    explicit FixtureFileManager(std::shared_ptr<Platform::FileKeeper::LinuxFileKeeperService> files)
        : files_(std::move(files)) {}

    /// Called with each queried path; may throw to stand for a failing file manager.
    std::function<void(const std::string& path)> onQuery;
    /// Paths whose attributes name another user as the owner, as another user's item in a shared folder would (only
    /// root could make one on disk).
    std::set<std::string> ownedByAnotherUser;

    [[nodiscard]] std::vector<std::string> listedFolders() const {
        std::lock_guard lock(mutex_);
        return listed_;
    }

    [[nodiscard]] std::optional<std::vector<std::string>>
    contentsOfDirectoryAtPath(const std::string& path, std::exception_ptr* error = nullptr) const override {
        query(path);
        {
            std::lock_guard lock(mutex_);
            listed_.push_back(path);
        }
        auto names = files_->contentsOfDirectoryAtPath(path, error);
        if (names) {
            std::ranges::sort(*names, std::greater<>());
        }
        return names;
    }
    [[nodiscard]] bool fileExistsAtPath(const std::string& path) const override {
        query(path);
        return files_->fileExistsAtPath(path);
    }
    [[nodiscard]] bool fileExistsAtPath(const std::string& path, bool* isDirectory) const override {
        query(path);
        return files_->fileExistsAtPath(path, isDirectory);
    }
    [[nodiscard]] bool isFileDirectoryAtPath(const std::string& path) const override {
        query(path);
        return files_->isFileDirectoryAtPath(path);
    }
    [[nodiscard]] bool isProtectedFolderAtPath(const std::string& path) const override {
        return files_->isProtectedFolderAtPath(path);
    }
    [[nodiscard]] std::optional<Platform::Foundation::Date>
    modificationDateAtPath(const std::string& path) const override {
        return files_->modificationDateAtPath(path);
    }
    [[nodiscard]] std::optional<Platform::FileKeeper::FileAttributes>
    attributesOfItemAtPath(const std::string& path, std::exception_ptr* error = nullptr) const override {
        query(path);
        auto attributes = files_->attributesOfItemAtPath(path, error);
        if (attributes && ownedByAnotherUser.contains(path)) {
            attributes->ownerAccountID = ::getuid() + 1;
        }
        return attributes;
    }
    bool createDirectoryAt(const Platform::Foundation::URL& url, bool withIntermediateDirectories,
                           std::exception_ptr* error = nullptr) override {
        return files_->createDirectoryAt(url, withIntermediateDirectories, error);
    }
    [[nodiscard]] std::optional<Platform::Foundation::Data> dataAt(const Platform::Foundation::URL& url,
                                                                   std::exception_ptr* error = nullptr) const override {
        return files_->dataAt(url, error);
    }
    bool removeItemAt(const Platform::Foundation::URL& url, std::exception_ptr* error = nullptr) override {
        return files_->removeItemAt(url, error);
    }
    bool moveItemAt(const Platform::Foundation::URL& source, const Platform::Foundation::URL& destination,
                    std::exception_ptr* error = nullptr) override {
        return files_->moveItemAt(source, destination, error);
    }
    [[nodiscard]] std::optional<Platform::Foundation::URL>
    realHomeDirectory(std::exception_ptr* error = nullptr) const override {
        return files_->realHomeDirectory(error);
    }

private:
    void query(const std::string& path) const {
        if (onQuery) {
            onQuery(path);
        }
    }

    std::shared_ptr<Platform::FileKeeper::LinuxFileKeeperService> files_;
    mutable std::mutex mutex_;
    mutable std::vector<std::string> listed_; // guarded by mutex_
};

/// Answers the item's path length as its size and records each sized path; `onSize` runs first.
class CountingSizer final : public Platform::FileKeeper::FileSizingServiceType {
public:
    std::function<void(const Platform::FileKeeper::SWCancellationFlag&)> onSize;

    [[nodiscard]] std::uint64_t byteSizeAtURL(const Platform::Foundation::URL& url,
                                              const Platform::FileKeeper::SWCancellationFlag& flag) const override {
        if (onSize) {
            onSize(flag);
        }
        std::lock_guard lock(mutex_);
        sized_.push_back(url.path());
        return url.path().size();
    }
    [[nodiscard]] std::vector<std::string> sized() const {
        std::lock_guard lock(mutex_);
        return sized_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::vector<std::string> sized_; // guarded by mutex_
};

} // namespace AIToolFinder::Testing
