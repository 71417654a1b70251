/*
 * Lets a test make chosen folders unreadable, make their listings throw or drop sizes from their
 * entries, while everything else still comes from the real disk. The test fills the public fields,
 * and the overrides read them on every call, so a change takes effect at the next one. writeFile
 * lays down the files such a test then scans.
 */
#pragma once

#include <CapabilityFront/FolderIntelligenceIndexing/FolderFileSystem.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

namespace CapabilityFront::Testing {

/// The real file system with faults on demand: unreadable folders, failing listings, entries without sizes.
class FaultyFileSystem : public FolderFileSystem {
public:
    // Folder paths, matched as exact strings. A path in here fails both the readability test and
    // the listing.
    std::set<std::string> unreadable;
    std::set<std::string> failingListings;
    bool reportsAllocatedSizes = true;
    /// Files (by name) whose allocated size is not reported.
    std::set<std::string> withoutAllocatedSize;
    std::set<std::string> withoutSize;

    [[nodiscard]] bool isReadable(const std::string& path) const override {
        return !unreadable.contains(path) && FolderFileSystem::isReadable(path);
    }
    void listDirectory(const std::string& path, const EntryVisitor& visit) const override {
        if (failingListings.contains(path) || unreadable.contains(path)) {
            throw std::filesystem::filesystem_error("cannot list folder", path,
                                                    std::make_error_code(std::errc::permission_denied));
        }
        FolderFileSystem::listDirectory(path, [&](std::string_view name, const EntryValues* values) {
            if (!values) {
                visit(name, nullptr);
                return;
            }
            // The values arrive const, so the faults go into a copy. It lives only for this visit,
            // so a visitor must not keep the pointer.
            EntryValues changed = *values;
            if (!reportsAllocatedSizes || withoutAllocatedSize.contains(std::string(name))) {
                changed.allocatedSizeBytes.reset();
            }
            if (withoutSize.contains(std::string(name))) {
                changed.sizeBytes.reset();
            }
            visit(name, &changed);
        });
    }
};

// Creates missing parent folders first, because an ofstream does not, and replaces a file that
// already exists.
inline void writeFile(const std::filesystem::path& path, std::size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << std::string(size, 'x');
}

} // namespace CapabilityFront::Testing
