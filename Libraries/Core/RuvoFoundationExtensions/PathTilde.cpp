/*
 * Converts paths to and from their `~` form by text alone, without checking that they exist. The
 * overloads without a home look up the current user's and leave the work to the others. A home
 * loses its trailing slashes first, because the rest of the path brings its own leading slash.
 */
#include <RuvoFoundationExtensions/PathTilde.hpp>

#include <Platform/Foundation/UserFolders.hpp>

namespace RuvoFoundationExtensions {
namespace {

// Keeps a lone "/", so the root never becomes an empty path.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

} // namespace

std::string abbreviatingWithTilde(std::string_view path) {
    const auto home = Platform::Foundation::UserFolders::current().home();
    return home ? abbreviatingWithTilde(path, *home) : std::string(path);
}

std::string abbreviatingWithTilde(std::string_view path, const std::filesystem::path& home) {
    const std::string homePath = withoutTrailingSlashes(home.string());
    // Only whole leading components match: "/home/adam" is not inside "/home/ada".
    if (homePath.empty() || homePath == "/" || !path.starts_with(homePath)) {
        return std::string(path);
    }
    std::string_view rest = path.substr(homePath.size());
    if (!rest.empty() && rest.front() != '/') {
        return std::string(path);
    }
    // With home `/home/ada`, `/home/ada/x` gives `~/x` and the home itself gives `~`.
    return "~" + std::string(rest);
}

std::string expandingWithTilde(std::string_view path) {
    // Without a home only "~user" forms can be expanded.
    return expandingWithTilde(path,
                              Platform::Foundation::UserFolders::current().home().value_or(std::filesystem::path()));
}

std::string expandingWithTilde(std::string_view path, const std::filesystem::path& home) {
    if (!path.starts_with('~')) {
        return std::string(path);
    }
    const std::size_t slash = path.find('/');
    // `~bob/x` splits into user `bob` and rest `/x`; `~/x` has an empty user, which means the
    // given home.
    const std::string_view user = path.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
    std::filesystem::path base = home;
    if (user.empty() && base.empty()) {
        return std::string(path);
    }
    // A named user's home replaces the given one; when that user has no known home, the path comes
    // back unchanged.
    if (!user.empty()) {
        auto userHome = Platform::Foundation::UserFolders::homeOfUser(std::string(user));
        if (!userHome) {
            return std::string(path);
        }
        base = *userHome;
    }
    std::string expanded = withoutTrailingSlashes(base.string());
    // With the root as home, `~/x` must become `/x`, not `//x`; a plain `~` still gives `/`.
    if (expanded == "/" && !rest.empty()) {
        expanded.clear();
    }
    return expanded + std::string(rest);
}

} // namespace RuvoFoundationExtensions
