/*
 * Reads whole files, by mapping them or into a buffer, and replaces files through a temporary one
 * renamed into place. Both `MappedFile::open` forms and `readBytes` start with `openRegular`,
 * which judges the open descriptor and hands it back for a `Descriptor` to close. The buffered
 * paths then go through `readAll`, and `readUTF8` adds a check on top of `readBytes`. Failures
 * travel as text in `std::expected`, so `errno` is read before another system call can change it.
 */
#include <RuvoHarness/Tools/TextFiles.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RuvoHarness::TextFiles {

namespace {

std::string systemError(int error) {
    return std::strerror(error);
}

/// Closes the descriptor it holds.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int get() const { return fd_; }
    /// Closes now and reports the close's own error.
    [[nodiscard]] int close() {
        const int result = ::close(fd_);
        // The destructor must not close this number again: the system may already have given it to
        // a file opened by another thread.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

/// Opens `path` for reading without blocking and checks on the descriptor what it is, so a file swapped after a
/// caller looked at it is judged as it now is.
std::expected<std::uint64_t, std::string> openRegular(const std::filesystem::path& path, std::uint64_t maxBytes,
                                                      int& fd) {
    // `fd` is set before the checks and stays open when one fails, so each caller wraps it in a
    // `Descriptor` before looking at the result.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::unexpected(systemError(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return std::unexpected(systemError(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return std::unexpected(systemError(EISDIR));
    }
    if (!S_ISREG(info.st_mode)) {
        return std::unexpected(std::string("not a regular file"));
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > maxBytes) {
        return std::unexpected(tooLargeDescription(size, maxBytes));
    }
    return size;
}

/// Reads `fd` to its end into `bytes` (its capacity reused), expecting `size` bytes: one byte more is asked for, so a
/// file that grew since is seen, and the whole is held to `maxBytes`.
std::expected<void, std::string> readAll(int fd, std::uint64_t size, std::uint64_t maxBytes, std::string& bytes) {
    // One more than the largest accepted length; capping `maxBytes` at SIZE_MAX - 1 first keeps
    // the addition from wrapping to 0 when there is no limit.
    const auto limit = static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes, SIZE_MAX - 1)) + 1;
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, limit - 1)) + 1);
    std::size_t filled = 0;
    for (;;) {
        // A full buffer means more bytes arrived than expected. With `size` 10 and `maxBytes` 15
        // the buffer starts at 11 and grows to 16, not 22; once 16 bytes fill it, the file is over
        // the limit.
        if (filled == bytes.size()) {
            if (filled > maxBytes) {
                return std::unexpected(tooLargeDescription(filled, maxBytes));
            }
            bytes.resize(std::min(bytes.size() * 2, limit));
        }
        const ssize_t count = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(systemError(errno));
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    if (filled > maxBytes) {
        return std::unexpected(tooLargeDescription(filled, maxBytes));
    }
    bytes.resize(filled);
    return {};
}

} // namespace

// The source is left empty with `mapped_` false, so a mapping is released by one owner only.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this test a self-move would unmap the bytes and then go on pointing at them.
    if (this != &other) {
        if (mapped_) {
            ::munmap(data_, size_);
        }
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

MappedFile::~MappedFile() {
    if (mapped_) {
        ::munmap(data_, size_);
    }
}

std::expected<MappedFile, std::string> MappedFile::open(const std::filesystem::path& path, std::uint64_t maxBytes) {
    int fd = -1;
    const auto size = openRegular(path, maxBytes, fd);
    const Descriptor file(fd);
    if (!size) {
        return std::unexpected(size.error());
    }
    // `mmap` refuses a length of 0, so an empty file becomes an empty view with nothing to unmap.
    if (*size == 0) {
        return MappedFile();
    }
    if (*size > std::numeric_limits<std::size_t>::max()) {
        return std::unexpected(tooLargeDescription(*size, std::numeric_limits<std::size_t>::max()));
    }
    const auto length = static_cast<std::size_t>(*size);
    // The mapping outlives the descriptor, which `file` closes on return.
    void* data = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, file.get(), 0);
    if (data == MAP_FAILED) {
        return std::unexpected(systemError(errno));
    }
    ::madvise(data, length, MADV_SEQUENTIAL);
    return MappedFile(data, length, true);
}

std::expected<MappedFile, std::string> MappedFile::open(const std::filesystem::path& path, std::uint64_t maxBytes,
                                                        std::string& scratch, std::size_t scratchLimit) {
    int fd = -1;
    const auto size = openRegular(path, maxBytes, fd);
    const Descriptor file(fd);
    if (!size) {
        return std::unexpected(size.error());
    }
    // The path is opened afresh and checked again, so the mapped file is judged on its own
    // descriptor.
    if (*size > scratchLimit) {
        return open(path, maxBytes);
    }
    if (auto read = readAll(file.get(), *size, maxBytes, scratch); !read) {
        return std::unexpected(read.error());
    }
    // The view borrows `scratch`; `mapped_` false keeps the destructor from unmapping it. The
    // length is what was read, which can differ from the size seen at opening.
    return MappedFile(scratch.empty() ? nullptr : scratch.data(), scratch.size(), false);
}

std::string tooLargeDescription(std::uint64_t size, std::uint64_t maxBytes) {
    return fmt::format("the file is {} bytes, over the limit of {} bytes", size, maxBytes);
}

std::expected<std::string, std::string> readBytes(const std::filesystem::path& path, std::uint64_t maxBytes) {
    int fd = -1;
    const auto size = openRegular(path, maxBytes, fd);
    const Descriptor file(fd);
    if (!size) {
        return std::unexpected(size.error());
    }
    std::string bytes;
    if (auto read = readAll(file.get(), *size, maxBytes, bytes); !read) {
        return std::unexpected(read.error());
    }
    return bytes;
}

std::expected<std::string, std::string> readUTF8(const std::filesystem::path& path, std::uint64_t maxBytes) {
    auto bytes = readBytes(path, maxBytes);
    if (bytes && !Platform::Foundation::isValidUTF8(*bytes)) {
        return std::unexpected(std::string("The file is not valid UTF-8 text"));
    }
    return bytes;
}

std::expected<void, std::string> writeAtomically(const std::filesystem::path& requested, std::string_view bytes) {
    // Through a link, the file it leads to is replaced beside itself; replacing the link would leave its target as
    // it was.
    std::filesystem::path path = requested;
    struct stat link {};
    if (::lstat(requested.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // `realpath` allocates its result with `malloc`, hence `free` as the deleter. It follows a
        // chain of links to the final file.
        std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(requested.c_str(), nullptr), &std::free);
        if (!resolved) {
            const int error = errno;
            if (error != ENOENT) {
                return std::unexpected(systemError(error));
            }
            std::error_code ignored;
            return std::unexpected("the link's target " + std::filesystem::read_symlink(requested, ignored).string() +
                                   " does not exist");
        }
        path = resolved.get();
    }
    // A new name beside the file, made with the usual permissions (the kernel applies the umask); a file being
    // replaced keeps its own.
    std::string temporary;
    int fd = -1;
    // A name already taken is the one failure that leads to another try, with a new suffix; other
    // errors end the write at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::uint64_t suffix = 0;
        if (::getrandom(&suffix, sizeof suffix, 0) != sizeof suffix) {
            // Without random bytes the suffix still differs between attempts: process 4321 on
            // attempt 2 gives 4321002.
            suffix = static_cast<std::uint64_t>(::getpid()) * 1000 + static_cast<std::uint64_t>(attempt);
        }
        // A suffix of 255 for `notes.txt` gives `.notes.txt.00000000000000ff`. Staying in the same
        // folder matters because `rename` can't cross file systems.
        temporary = (path.parent_path() / fmt::format(".{}.{:016x}", path.filename().string(), suffix)).string();
        // O_EXCL makes the open fail on an existing name, a link included, so no other file is
        // overwritten.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return std::unexpected(systemError(errno));
        }
    }
    Descriptor file(fd);
    if (file.get() < 0) {
        return std::unexpected(systemError(EEXIST));
    }
    // Takes the error as an argument, so `errno` is read before `unlink` can change it.
    auto fail = [&](int error) -> std::expected<void, std::string> {
        ::unlink(temporary.c_str());
        return std::unexpected(systemError(error));
    };
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        ::fchmod(file.get(), existing.st_mode & 07777);
    }
    // `write` may take fewer bytes than asked, so each round goes on from what was written; empty
    // `bytes` leave an empty file.
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t count = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        written += static_cast<std::size_t>(count);
    }
    // The data must reach the disk before the name does, or a crash could leave the final name on
    // an incomplete file. Closing is checked too, as some file systems report write errors only
    // then.
    if (::fsync(file.get()) != 0 || file.close() != 0) {
        return fail(errno);
    }
    // Whoever opens `path` finds either the old file or the whole new one.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail(errno);
    }
    return {};
}

} // namespace RuvoHarness::TextFiles
