#pragma once

#include <sys/types.h>

#include <cstddef>
#include <expected>
#include <functional>
#include <string>

namespace Platform::ProcessIdentity {

/// Which file an executable is: its device and inode. A copied, rebuilt or replaced binary is another file.
struct ExecutableIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    /// The file at `path` (symbolic links followed); the error is the `errno` of the open or the stat.
    [[nodiscard]] static std::expected<ExecutableIdentity, int> of(const std::string& path);
    /// The file an open descriptor refers to.
    [[nodiscard]] static std::expected<ExecutableIdentity, int> ofDescriptor(int descriptor);

    friend bool operator==(const ExecutableIdentity&, const ExecutableIdentity&) = default;
};

} // namespace Platform::ProcessIdentity

template <> struct std::hash<Platform::ProcessIdentity::ExecutableIdentity> {
    std::size_t operator()(const Platform::ProcessIdentity::ExecutableIdentity& identity) const noexcept {
        return std::hash<unsigned long long>{}(identity.device) * 31 + std::hash<unsigned long long>{}(identity.inode);
    }
};
