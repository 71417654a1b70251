/*
 * Finds the real spelling of a path by comparing normalized names within its last folder; the
 * folders above it are taken as written.
 */
#include <RuvoFoundationExtensions/FileNameRepair.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <system_error>

namespace RuvoFoundationExtensions {

std::filesystem::path resolvingExistingFileWhitespace(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        return path;
    }
    // A trailing slash leaves a path without a file name, so `docs/a.txt/` is looked up as
    // `docs/a.txt`.
    const std::filesystem::path named = path.has_filename() ? path : path.parent_path();
    if (!named.has_filename()) {
        return path;
    }
    const std::string wanted = Platform::Foundation::Unicode::compatibilityComposition(named.filename().string());
    // A bare file name has an empty parent, which cannot be listed; the current folder is listed
    // instead, and the result stays a bare name.
    std::filesystem::directory_iterator entries(named.parent_path().empty() ? "." : named.parent_path(), error);
    if (error) {
        return path;
    }
    for (auto entry = std::filesystem::begin(entries); entry != std::filesystem::end(entries); entry.increment(error)) {
        if (error) {
            return path;
        }
        const std::string name = entry->path().filename().string();
        if (Platform::Foundation::Unicode::compatibilityComposition(name) == wanted) {
            return named.parent_path() / name;
        }
    }
    return path;
}

} // namespace RuvoFoundationExtensions
