#include <RuvoPersistence/Store/FileAtPath.hpp>
#include <RuvoPersistence/Store/KeptWrites.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/PrivateFolder.hpp>
#include <Platform/Foundation/UserFolders.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace RuvoPersistence::Store {

SpillFolders SpillFolders::current(const std::filesystem::path& database) {
    SpillFolders folders;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        folders.runtime = runtime;
    }
    folders.state = Platform::Foundation::UserFolders::current().stateHome();
    std::error_code ignored;
    const std::string whole = std::filesystem::absolute(database, ignored).lexically_normal().string();
    std::uint64_t hash = 14695981039346656037ULL; // FNV-1a: the same name at every start, whatever the build
    for (const char c : whole) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    folders.databaseName = std::string(hex) + ".pending.sqlite";
    return folders;
}

SpillPlace SpillFolders::place(const std::filesystem::path& database) const {
    std::string why;
    const auto inside = [&](const std::filesystem::path& base) -> std::optional<std::filesystem::path> {
        const auto folder = base / "RuvoChat";
        try {
            Platform::Foundation::makePrivateFolders(folder);
        } catch (...) {
            why += "; " + folder.string() + " cannot be made: " + Platform::Core::describe(std::current_exception());
            return std::nullopt;
        }
        if (const auto wrong = notPrivate(folder)) {
            why += "; " + folder.string() + " is not the user's alone: " + *wrong;
            return std::nullopt;
        }
        return folder / databaseName;
    };
    if (!runtime) {
        why = "XDG_RUNTIME_DIR is not set";
    } else if (const auto wrong = notPrivate(*runtime)) {
        why = "XDG_RUNTIME_DIR " + runtime->string() + " is not the user's alone: " + *wrong;
    } else if (auto file = inside(*runtime)) {
        return {std::move(file), {}};
    }
    const auto stateDevice = nearestFolderDevice(state);
    if (!stateDevice) {
        why += "; " + state.string() + " cannot be looked at";
    } else if (stateDevice == nearestFolderDevice(database.parent_path())) {
        why += "; " + state.string() + " is on the database's file system";
    } else if (auto file = inside(state)) {
        return {std::move(file), {}};
    }
    return {std::nullopt, why.starts_with("; ") ? why.substr(2) : why};
}

std::string keepView(Database& view, const std::filesystem::path& spill) {
    const std::filesystem::path partial = spill.string() + ".partial";
    std::error_code ignored;
    try {
        std::filesystem::remove(partial, ignored);
        Platform::Foundation::makePrivateFile(partial);
        view.backup(*Database::open(partial));
        std::filesystem::rename(partial, spill);
        return {};
    } catch (...) {
        std::filesystem::remove(partial, ignored);
        return spill.string() + " cannot be written: " + Platform::Core::describe(std::current_exception());
    }
}

} // namespace RuvoPersistence::Store
