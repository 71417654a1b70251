#include <Platform/Localization/SystemEnvironment.hpp>

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

namespace Platform::Localization {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Shell-style value: double quotes allow backslash escapes, single quotes none.
std::string unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        const char quote = value.front();
        value = value.substr(1, value.size() - 2);
        if (quote == '\'') {
            return std::string(value);
        }
        std::string out;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) {
                ++i;
            }
            out.push_back(value[i]);
        }
        return out;
    }
    return std::string(value);
}

} // namespace

SystemEnvironment::SystemEnvironment() : SystemEnvironment({"/etc/os-release", "/usr/lib/os-release"}) {}

SystemEnvironment::SystemEnvironment(std::vector<std::string> osReleasePaths)
    : osReleasePaths_(std::move(osReleasePaths)) {}

std::string SystemEnvironment::osVersion() const {
    for (const auto& path : osReleasePaths_) {
        std::ifstream file(path);
        if (!file) {
            continue;
        }
        std::ostringstream text;
        text << file.rdbuf();
        if (auto version = versionID(text.str())) {
            return *version;
        }
        break;
    }
    return kernelRelease();
}

std::optional<std::string> SystemEnvironment::versionID(std::string_view osRelease) {
    constexpr std::string_view key = "VERSION_ID=";
    std::optional<std::string> found;
    while (!osRelease.empty()) {
        const auto end = osRelease.find('\n');
        const auto line = trimmed(osRelease.substr(0, end));
        osRelease = end == std::string_view::npos ? std::string_view{} : osRelease.substr(end + 1);
        if (line.starts_with(key)) {
            found = unquoted(trimmed(line.substr(key.size())));
        }
    }
    if (!found || found->empty()) {
        return std::nullopt;
    }
    return found;
}

std::string SystemEnvironment::kernelRelease() {
    utsname name{};
    if (uname(&name) != 0 || name.release[0] == '\0') {
        return "unknown";
    }
    return name.release;
}

} // namespace Platform::Localization
