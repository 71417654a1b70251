/*
 * Finds the home folder by looking up the effective user's name first and falling back to the
 * current environment's folder.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/database/RealHomeDirectory.hpp>

#include <Platform/Foundation/UserFolders.hpp>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace CapabilityFront {

std::string realHomeDirectoryPath() {
    using Platform::Foundation::UserFolders;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no limit to report, hence the fallback size. The strings in
    // entry point into this buffer, so it must outlive them.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name) {
        if (auto home = UserFolders::homeOfUser(found->pw_name); home && !home->empty()) {
            return home->string();
        }
    }
    return UserFolders::current().home().value_or(std::filesystem::path()).string();
}

} // namespace CapabilityFront
