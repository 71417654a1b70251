#include <CapabilityFront/FolderIntelligenceIndexing/FolderFileSystem.hpp>

#include <Platform/Concurrency/ConcurrentExecutor.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace CapabilityFront {

namespace {

Platform::Foundation::Date date(std::int64_t seconds, std::int64_t nanoseconds) {
    return Platform::Foundation::Date::fromTimeIntervalSince1970(static_cast<double>(seconds) +
                                                                 static_cast<double>(nanoseconds) / 1e9);
}

[[noreturn]] void fail(const char* what, const std::string& path, int code) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(code, std::generic_category()));
}

/// The entries of one part of a listing, statted by the listing thread with a few pool threads beside it: the
/// reading is nearly all system calls, and those on one folder's entries run side by side in the kernel. Each
/// thread takes the next entry not yet taken; a helper that starts after all were taken does nothing, so the
/// folder's descriptor is not used once `statAll` has returned.
class StatBatch : public std::enable_shared_from_this<StatBatch> {
public:
    struct Entry {
        std::string name;
        bool read;
        FolderFileSystem::EntryValues values;
    };
    /// Entries per batch: bounds the names held and how long a cancellation waits for the statting.
    static constexpr std::size_t capacity = 1024;

    explicit StatBatch(int folder) : folder_(folder) { entries.reserve(capacity); }

    void statAll() {
        const std::size_t threads = std::min(maximumThreads, entries.size() / entriesPerThread);
        for (std::size_t helper = 1; helper < threads; ++helper) {
            Platform::Concurrency::ConcurrentExecutor::shared(Platform::Concurrency::QualityOfService::utility)
                .enqueue([batch = shared_from_this()] { batch->statTaken(); });
        }
        statTaken();
        for (std::size_t done = done_.load(std::memory_order_acquire); done != entries.size();
             done = done_.load(std::memory_order_acquire)) {
            done_.wait(done, std::memory_order_acquire);
        }
    }

    std::vector<Entry> entries;

private:
    static constexpr std::size_t maximumThreads = 4;
    static constexpr std::size_t entriesPerThread = 128;

    void statTaken() {
        std::size_t finished = 0;
        for (std::size_t index = next_.fetch_add(1, std::memory_order_relaxed); index < entries.size();
             index = next_.fetch_add(1, std::memory_order_relaxed)) {
            stat(entries[index]);
            ++finished;
        }
        if (finished > 0 && done_.fetch_add(finished, std::memory_order_acq_rel) + finished == entries.size()) {
            done_.notify_all();
        }
    }

    void stat(Entry& entry) const {
        struct stat status {};
        if (::fstatat(folder_, entry.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            return;
        }
        entry.read = true;
        entry.values.isDirectory = S_ISDIR(status.st_mode);
        entry.values.isSymbolicLink = S_ISLNK(status.st_mode);
        entry.values.sizeBytes = static_cast<std::int64_t>(status.st_size);
        entry.values.allocatedSizeBytes = static_cast<std::int64_t>(status.st_blocks) * 512;
        entry.values.modifiedAt = date(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    }

    const int folder_;
    std::atomic<std::size_t> next_ = 0;
    std::atomic<std::size_t> done_ = 0;
};

} // namespace

bool FolderFileSystem::isDirectory(const std::string& path) const {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool FolderFileSystem::isReadable(const std::string& path) const {
    return ::access(path.c_str(), R_OK) == 0;
}

void FolderFileSystem::listDirectory(const std::string& path, const EntryVisitor& visit) const {
    int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        fail("cannot list folder", path, errno);
    }
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        int code = errno;
        ::close(folder);
        fail("cannot list folder", path, code);
    }
    struct Closer {
        DIR* listing;
        ~Closer() { ::closedir(listing); }
    } closer{listing};
    std::shared_ptr<StatBatch> batch;
    const auto visitBatch = [&] {
        batch->statAll();
        for (StatBatch::Entry& entry : batch->entries) {
            visit(entry.name, entry.read ? &entry.values : nullptr);
        }
        batch.reset();
    };
    while (const dirent* entry = ::readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        if (!batch) {
            batch = std::make_shared<StatBatch>(folder);
        }
        batch->entries.push_back({std::string(name), false, {}});
        if (batch->entries.size() == StatBatch::capacity) {
            visitBatch();
        }
    }
    if (batch) {
        visitBatch();
    }
}

FolderFileSystem::FolderAttributes FolderFileSystem::attributes(const std::string& path) const {
    struct statx status {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &status) != 0) {
        fail("cannot read folder attributes", path, errno);
    }
    FolderAttributes attributes;
    if (status.stx_mask & STATX_BTIME) {
        attributes.createdAt = date(status.stx_btime.tv_sec, status.stx_btime.tv_nsec);
    }
    if (status.stx_mask & STATX_MTIME) {
        attributes.modifiedAt = date(status.stx_mtime.tv_sec, status.stx_mtime.tv_nsec);
    }
    return attributes;
}

bool FolderFileSystem::hasVanished(const std::string& path) const {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT || errno == ENOTDIR;
    }
    return !S_ISDIR(status.st_mode);
}

} // namespace CapabilityFront
