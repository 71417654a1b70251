/*
 * Replaces a file in one step: the bytes go to a uniquely named sibling, are flushed with fsync,
 * and only then take over the real name through rename. Sharing a folder keeps both names on one
 * filesystem, which rename needs.
 */
#include <RuvoHarness/Sessions/AtomicFileWrite.hpp>

#include <RuvoHarness/Sessions/SessionFileError.hpp>

#include <Platform/Foundation/UUID.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace RuvoHarness {
namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // write may take fewer bytes than asked: if 4 of 10 go out, the next round starts at the
        // fifth.
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

} // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
    const std::filesystem::path temporary = path.parent_path() / ("." + path.filename().string() + ".tmp-" +
                                                                  Platform::Foundation::UUID::random().uuidString());
    // O_EXCL makes open fail rather than reuse a file that already has this name.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        throw SessionFileError("create", temporary, lastError());
    }
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // errno is read before close, which could overwrite it; the first failure is the one reported.
    std::error_code error = written ? std::error_code() : lastError();
    if (::close(fd) != 0 && written) {
        written = false;
        error = lastError();
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = lastError();
    }
    if (!written) {
        ::unlink(temporary.c_str());
        throw SessionFileError("write", path, error);
    }
}

} // namespace RuvoHarness
