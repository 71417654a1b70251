#include <Platform/Foundation/UniformType.hpp>

#include <Platform/Foundation/MIMETypeHierarchy.hpp>

#include <magic.h>

#include <deque>
#include <memory>
#include <set>

namespace Platform::Foundation {
namespace {

struct MagicCloser {
    void operator()(magic_set* cookie) const { magic_close(cookie); }
};

bool matches(const std::string& type, const std::string& pattern) {
    if (pattern.ends_with("/*")) {
        return type.starts_with(std::string_view(pattern).substr(0, pattern.size() - 1));
    }
    return type == pattern;
}

} // namespace

UniformType::UniformType(std::string mimeType) : mimeType_(std::move(mimeType)) {}

std::optional<UniformType> UniformType::ofFile(const std::filesystem::path& path) {
    // A magic cookie is not safe to share between threads, and loading one takes milliseconds, so each thread keeps
    // its own.
    thread_local std::unique_ptr<magic_set, MagicCloser> cookie;
    if (!cookie) {
        std::unique_ptr<magic_set, MagicCloser> opened(magic_open(MAGIC_MIME_TYPE | MAGIC_SYMLINK | MAGIC_ERROR));
        if (!opened || magic_load(opened.get(), nullptr) != 0) {
            return std::nullopt;
        }
        cookie = std::move(opened);
    }
    const char* type = magic_file(cookie.get(), path.c_str());
    if (type == nullptr || type[0] == '\0') {
        return std::nullopt;
    }
    return UniformType(type);
}

bool UniformType::conforms(const UniformType& other) const {
    return conforms(other, MIMETypeHierarchy::system());
}

bool UniformType::conforms(const UniformType& other, const MIMETypeHierarchy& hierarchy) const {
    const std::string target = hierarchy.canonical(other.mimeType_);
    std::set<std::string> seen;
    std::deque<std::string> pending{hierarchy.canonical(mimeType_)};
    while (!pending.empty()) {
        std::string type = std::move(pending.front());
        pending.pop_front();
        if (!seen.insert(type).second) {
            continue;
        }
        if (matches(type, target)) {
            return true;
        }
        for (auto& parent : hierarchy.parents(type)) {
            pending.push_back(std::move(parent));
        }
    }
    return false;
}

} // namespace Platform::Foundation
