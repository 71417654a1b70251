/*
 * Turns one folder into a scan record by feeding listed entries through a `Tally`. `record` takes
 * one of two paths: an ordinary folder is listed once and its subfolders are only counted, while
 * an atomic one is walked down to its last readable folder and reports no subfolders. The tally
 * adds up counts, sizes, dates and extension buckets as files arrive, so the entries themselves
 * are not kept. Folder attributes are read after the listing and join the totals in the final
 * record.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/FolderStatReader.hpp>

#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderKey.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexPathPolicy.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/running/IndexWorkCancelled.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace CapabilityFront {

namespace {

/// The extension of a name: what follows its last dot, none for a name that starts with its only dot.
std::string_view extensionOf(std::string_view name) {
    // `archive.tar.gz` gives `gz`; `.bashrc` gives nothing because its only dot is at 0, and so
    // does `name.`, where nothing follows the dot.
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return name.substr(dot + 1);
}

std::string_view lastComponent(std::string_view path) {
    // Trailing slashes go first, or `/Apps/Foo.app/` would yield an empty name instead of
    // `Foo.app`. The size check keeps a lone `/` from being emptied.
    while (path.size() > 1 && path.ends_with('/')) {
        path.remove_suffix(1);
    }
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Running totals of one scan. The files may come from many folders, since only names and values
// are passed in, never paths.
class Tally {
public:
    void countFile(std::string_view name, const FolderFileSystem::EntryValues& values) {
        ++files_;
        // A file of unknown size still counts as a file, with 0 bytes.
        std::int64_t size = values.sizeBytes.value_or(0);
        total_ += size;
        if (values.allocatedSizeBytes) {
            allocated_ += *values.allocatedSizeBytes;
            anyAllocated_ = true;
        } else {
            // Logical sizes of files without an allocated size are kept apart. One file with 4096
            // allocated and one with only a size of 100 give 4196 in the record; if no file has an
            // allocated size, the record holds none instead of a mere sum of sizes.
            fallback_ += size;
        }
        largest_ = std::max(largest_, size);
        if (values.modifiedAt) {
            if (!newest_ || *newest_ < *values.modifiedAt) {
                newest_ = values.modifiedAt;
            }
            if (!oldest_ || *values.modifiedAt < *oldest_) {
                oldest_ = values.modifiedAt;
            }
        }
        ExtensionBucket bucket = bucketOf(extensionOf(name));
        ++histogram_[bucket];
        bytes_[static_cast<std::size_t>(bucket)] += size;
    }
    void countFolder() { ++folders_; }
    void noFolders() { folders_ = 0; }
    /// All bytes in one bucket: a bundle counts as its own kind of item.
    void bytesInto(ExtensionBucket bucket) {
        // Only the byte split changes. The histogram keeps the buckets of the files inside, and
        // the total stays the same.
        bytes_.fill(0);
        bytes_[static_cast<std::size_t>(bucket)] = total_;
    }

    FolderScanRecord record(const std::string& path, const FolderFileSystem::FolderAttributes& attributes) const {
        std::map<ExtensionBucket, std::int64_t> bytes;
        // Buckets without files are written too, with 0. The enum value is the index into
        // `bytes_`, so it must stay below that array's length.
        for (ExtensionBucket bucket : allExtensionBuckets) {
            bytes[bucket] = bytes_[static_cast<std::size_t>(bucket)];
        }
        return FolderScanRecord(path, files_, folders_, total_,
                                anyAllocated_ ? std::optional<std::int64_t>(allocated_ + fallback_) : std::nullopt,
                                largest_, newest_, oldest_, attributes.createdAt, attributes.modifiedAt, histogram_,
                                std::move(bytes));
    }

private:
    /// An extension's bucket, with the last few classified kept: the files of a folder mostly share a handful.
    ExtensionBucket bucketOf(std::string_view extension) {
        // Longer extensions do not fit the two-word key and skip the cache.
        if (extension.size() > Classified::longest) {
            return classify(extension);
        }
        // The extension zero-padded into two words, which compare with its length in three steps.
        std::array<std::uint64_t, 2> key{};
        if (!extension.empty()) {
            std::memcpy(key.data(), extension.data(), extension.size()); // no extension has no data at all
        }
        for (const Classified& known : classified_) {
            if (known.size == extension.size() && known.key[0] == key[0] && known.key[1] == key[1]) {
                return known.bucket;
            }
        }
        // Slots are replaced in turn, so a fifth distinct extension overwrites the first one kept.
        Classified& slot = classified_[next_];
        next_ = (next_ + 1) % classified_.size();
        slot.key = key;
        slot.size = extension.size();
        slot.bucket = classify(extension);
        return slot.bucket;
    }

    // An unused slot has size 16, which no cached lookup can have. Without that, the empty
    // extension, whose key is all zero, would match a fresh slot and take its default bucket
    // unclassified.
    struct Classified {
        static constexpr std::size_t longest = 15;
        std::array<std::uint64_t, 2> key{};
        /// Above `longest` while the slot is unused.
        std::size_t size = longest + 1;
        ExtensionBucket bucket = ExtensionBucket::other;
    };
    std::array<Classified, 4> classified_{};
    std::size_t next_ = 0;

    std::ptrdiff_t files_ = 0;
    std::ptrdiff_t folders_ = 0;
    std::int64_t total_ = 0;
    std::int64_t allocated_ = 0;
    std::int64_t fallback_ = 0;
    bool anyAllocated_ = false;
    std::int64_t largest_ = 0;
    std::optional<Platform::Foundation::Date> newest_;
    std::optional<Platform::Foundation::Date> oldest_;
    ExtensionHistogram histogram_;
    std::array<std::int64_t, 10> bytes_{};
};

} // namespace

std::optional<FolderScanRecord> FolderStatReader::record(const std::string& path,
                                                         const CancellationCheck& isCancelled) const {
    if (!fileSystem->isDirectory(path)) {
        return std::nullopt;
    }
    // An empty `isCancelled` means the scan cannot be cancelled.
    auto checkCancellation = [&] {
        if (isCancelled && isCancelled()) {
            throw IndexWorkCancelled();
        }
    };
    Tally tally;
    if (!policy->isAtomic(path)) {
        fileSystem->listDirectory(path, [&](std::string_view name, const FolderFileSystem::EntryValues* values) {
            checkCancellation();
            // An entry without values is passed over, counted neither as a file nor as a folder.
            if (!values) {
                return;
            }
            if (values->isDirectory) {
                tally.countFolder();
            } else {
                tally.countFile(name, *values);
            }
        });
    } else {
        // Checked up front because the walk below swallows listing errors: an unreadable root
        // would otherwise come out as a folder with no files.
        if (!fileSystem->isReadable(path)) {
            throw std::filesystem::filesystem_error("folder not readable", path,
                                                    std::make_error_code(std::errc::permission_denied));
        }
        std::vector<std::string> stack{path};
        while (!stack.empty()) {
            // Moved out before the pop, since the listing pushes subfolders onto the same stack
            // while `folder` is still in use.
            std::string folder = std::move(stack.back());
            stack.pop_back();
            try {
                fileSystem->listDirectory(folder,
                                          [&](std::string_view name, const FolderFileSystem::EntryValues* values) {
                                              checkCancellation();
                                              std::string entry = folder + "/" + std::string(name);
                                              // Tested before the push, so an excluded folder
                                              // takes its whole subtree out of the walk.
                                              if (IndexPathPolicy::isGitInternal(entry) || policy->isExcluded(entry)) {
                                                  return; // neither counted nor entered
                                              }
                                              if (!values) {
                                                  return;
                                              }
                                              if (values->isDirectory) {
                                                  stack.push_back(std::move(entry));
                                              } else {
                                                  tally.countFile(name, *values);
                                              }
                                          });
            } catch (const std::filesystem::filesystem_error&) {
                // An unreadable part of an atomic folder is passed over.
            }
        }
        tally.noFolders();
        // For a bundle, `/x/Foo.app` puts all bytes into the bucket of `app`. Other atomic folders
        // keep the split by the extensions of their files.
        if (FolderKey::hasBundleSuffix(path)) {
            tally.bytesInto(classify(extensionOf(lastComponent(path))));
        }
    }
    return tally.record(path, fileSystem->attributes(path));
}

} // namespace CapabilityFront
