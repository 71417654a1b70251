#include <Platform/Foundation/UserFolders.hpp>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace Platform::Foundation {
namespace {

std::optional<std::filesystem::path> passwordEntryHome(const passwd* entry) {
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(entry->pw_dir);
}

std::size_t passwordBufferSize() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    return size > 0 ? static_cast<std::size_t>(size) : 16384;
}

std::optional<std::filesystem::path> homeOfRealUserEntry() {
    std::vector<char> buffer(passwordBufferSize());
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) != 0) {
        return std::nullopt;
    }
    return passwordEntryHome(result);
}

std::filesystem::path xdgFolder(const UserFolders::Environment& environment, std::string_view variable,
                                const std::filesystem::path& fallback) {
    if (auto value = environment(variable); value && !value->empty() && value->front() == '/') {
        return std::filesystem::path(*value);
    }
    return fallback;
}

} // namespace

UserFolders UserFolders::current() {
    return UserFolders(
        [](std::string_view name) -> std::optional<std::string> {
            const char* value = std::getenv(std::string(name).c_str());
            return value ? std::optional<std::string>(value) : std::nullopt;
        },
        homeOfRealUserEntry());
}

UserFolders::UserFolders(const Environment& environment, std::optional<std::filesystem::path> passwordHome) {
    if (auto home = environment("HOME"); home && !home->empty()) {
        home_ = std::filesystem::path(*home);
    } else if (passwordHome && !passwordHome->empty()) {
        home_ = std::move(passwordHome);
    }
    const std::filesystem::path base = home_.value_or("/");
    dataHome_ = xdgFolder(environment, "XDG_DATA_HOME", base / ".local/share");
    configHome_ = xdgFolder(environment, "XDG_CONFIG_HOME", base / ".config");
    cacheHome_ = xdgFolder(environment, "XDG_CACHE_HOME", base / ".cache");
    stateHome_ = xdgFolder(environment, "XDG_STATE_HOME", base / ".local/state");
    if (auto dirs = environment("XDG_DATA_DIRS"); dirs && !dirs->empty()) {
        std::string_view rest = *dirs;
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const auto entry = rest.substr(0, colon);
            if (!entry.empty() && entry.front() == '/') {
                dataDirs_.emplace_back(entry);
            }
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    if (dataDirs_.empty()) {
        dataDirs_ = {"/usr/local/share", "/usr/share"};
    }
}

std::optional<std::filesystem::path> UserFolders::homeOfUser(const std::string& name) {
    std::vector<char> buffer(passwordBufferSize());
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &result) != 0) {
        return std::nullopt;
    }
    return passwordEntryHome(result);
}

std::optional<std::filesystem::path> UserFolders::homeOfRealUser() {
    return homeOfRealUserEntry();
}

} // namespace Platform::Foundation
