#include <RuvoHarness/Tools/TextFiles.hpp>

#include <Platform/Foundation/JSONWriter.hpp>

#include <fmt/format.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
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
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

} // namespace

std::expected<std::string, std::string> readBytes(const std::filesystem::path& path) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        return std::unexpected(systemError(errno));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return std::unexpected(systemError(EISDIR));
    }
    std::string bytes;
    if (info.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(systemError(errno));
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
}

std::expected<std::string, std::string> readUTF8(const std::filesystem::path& path) {
    auto bytes = readBytes(path);
    if (bytes && !Platform::Foundation::isValidUTF8(*bytes)) {
        return std::unexpected(std::string("The file is not valid UTF-8 text"));
    }
    return bytes;
}

std::expected<void, std::string> writeAtomically(const std::filesystem::path& path, std::string_view bytes) {
    // A new name beside the file, made with the usual permissions (the kernel applies the umask); a file being
    // replaced keeps its own.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::uint64_t suffix = 0;
        if (::getrandom(&suffix, sizeof suffix, 0) != sizeof suffix) {
            suffix = static_cast<std::uint64_t>(::getpid()) * 1000 + static_cast<std::uint64_t>(attempt);
        }
        temporary = (path.parent_path() / fmt::format(".{}.{:016x}", path.filename().string(), suffix)).string();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return std::unexpected(systemError(errno));
        }
    }
    Descriptor file(fd);
    if (file.get() < 0) {
        return std::unexpected(systemError(EEXIST));
    }
    auto fail = [&](int error) -> std::expected<void, std::string> {
        ::unlink(temporary.c_str());
        return std::unexpected(systemError(error));
    };
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        ::fchmod(file.get(), existing.st_mode & 07777);
    }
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
    if (::fsync(file.get()) != 0 || file.close() != 0) {
        return fail(errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail(errno);
    }
    return {};
}

} // namespace RuvoHarness::TextFiles
