#pragma once

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace Platform::SQLite::Testing {

/// In a forked case: leaves `file`'s folder at 0500, so that its user may write the file but no journal beside it.
/// As root, whom modes do not bind, the case first becomes uid 65534, owning both. Ends the process with status 2
/// when it cannot.
inline void refuseJournalsBeside(const std::filesystem::path& file) {
    constexpr uid_t nobody = 65534;
    const auto folder = file.parent_path();
    if (::geteuid() == 0 &&
        (::chown(file.c_str(), nobody, nobody) != 0 || ::chown(folder.c_str(), nobody, nobody) != 0 ||
         ::setresgid(nobody, nobody, nobody) != 0 || ::setresuid(nobody, nobody, nobody) != 0)) {
        std::_Exit(2);
    }
    if (::chmod(folder.c_str(), 0500) != 0) {
        std::_Exit(2);
    }
}

} // namespace Platform::SQLite::Testing
