#include <Platform/Foundation/MIMETypeHierarchy.hpp>

#include <Platform/Foundation/UserFolders.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Platform::Foundation {
namespace {

std::string lowercasedASCII(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
    return result;
}

/// Calls `visit(first, second)` for every line of two blank-separated fields.
template <typename Visitor> void forEachPair(const std::filesystem::path& file, Visitor visit) {
    std::ifstream stream(file);
    std::string line;
    while (std::getline(stream, line)) {
        std::istringstream fields(line);
        std::string first;
        std::string second;
        if (fields >> first >> second && first.front() != '#') {
            visit(lowercasedASCII(first), lowercasedASCII(second));
        }
    }
}

std::vector<std::filesystem::path> systemDatabaseFolders() {
    std::vector<std::filesystem::path> folders{UserFolders::current().dataHome() / "mime"};
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string_view dirs = (dataDirs != nullptr && dataDirs[0] != '\0') ? dataDirs : "/usr/local/share:/usr/share";
    while (!dirs.empty()) {
        auto colon = dirs.find(':');
        auto dir = dirs.substr(0, colon);
        if (!dir.empty() && dir.front() == '/') {
            folders.push_back(std::filesystem::path(dir) / "mime");
        }
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    return folders;
}

} // namespace

MIMETypeHierarchy MIMETypeHierarchy::load(const std::vector<std::filesystem::path>& folders) {
    MIMETypeHierarchy hierarchy;
    for (const auto& folder : folders) {
        forEachPair(folder / "aliases",
                    [&](std::string alias, std::string type) { hierarchy.aliases_.try_emplace(alias, type); });
        forEachPair(folder / "subclasses", [&](std::string type, std::string parent) {
            auto& parents = hierarchy.parents_[type];
            if (std::find(parents.begin(), parents.end(), parent) == parents.end()) {
                parents.push_back(std::move(parent));
            }
        });
    }
    return hierarchy;
}

const MIMETypeHierarchy& MIMETypeHierarchy::system() {
    static const MIMETypeHierarchy hierarchy = load(systemDatabaseFolders());
    return hierarchy;
}

std::string MIMETypeHierarchy::canonical(std::string_view mimeType) const {
    std::string type = lowercasedASCII(mimeType);
    if (auto alias = aliases_.find(type); alias != aliases_.end()) {
        return alias->second;
    }
    return type;
}

std::vector<std::string> MIMETypeHierarchy::parents(const std::string& mimeType) const {
    std::vector<std::string> result;
    if (auto found = parents_.find(mimeType); found != parents_.end()) {
        for (const auto& parent : found->second) {
            result.push_back(canonical(parent));
        }
    }
    auto addImplicit = [&](const char* parent) {
        if (mimeType != parent && std::find(result.begin(), result.end(), parent) == result.end()) {
            result.emplace_back(parent);
        }
    };
    if (mimeType.starts_with("text/")) {
        addImplicit("text/plain");
    }
    if (!mimeType.starts_with("inode/")) {
        addImplicit("application/octet-stream");
    }
    return result;
}

} // namespace Platform::Foundation
