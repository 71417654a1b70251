#include <Platform/Foundation/Bundle.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONReader.hpp>

#include <dlfcn.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace Platform::Foundation {
namespace {

std::optional<JSONObject> readInfoDictionary(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad()) {
        return std::nullopt;
    }
    try {
        JSONValue value = JSONReader::read(text.str());
        if (const JSONObject* object = value.objectValue()) {
            return *object;
        }
    } catch (const Core::Error&) {
    }
    return std::nullopt;
}

std::filesystem::path mainBundleFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) {
        return std::filesystem::current_path(error);
    }
    return executable.parent_path() / (executable.filename().string() + ".resources");
}

} // namespace

Bundle::Bundle(std::filesystem::path folder)
    : folder_(std::move(folder)), infoDictionary_(readInfoDictionary(folder_ / "Info.json")) {}

const Bundle& Bundle::main() {
    static const Bundle bundle(mainBundleFolder());
    return bundle;
}

std::optional<Bundle> Bundle::containing(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0') {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
    if (error) {
        file = info.dli_fname;
    }
    std::string name = file.filename().string();
    if (name.starts_with("lib")) {
        name.erase(0, 3);
    }
    if (const auto suffix = name.find(".so"); suffix != std::string::npos) {
        name.erase(suffix);
    }
    return Bundle(file.parent_path() / (name + ".resources"));
}

std::optional<std::string> Bundle::infoText(std::string_view key) const {
    if (!infoDictionary_) {
        return std::nullopt;
    }
    const JSONValue* value = infoDictionary_->find(key);
    if (value == nullptr || value->stringValue() == nullptr) {
        return std::nullopt;
    }
    return std::string(*value->stringValue());
}

std::optional<std::filesystem::path> Bundle::executablePath() const {
    auto name = infoText("CFBundleExecutable");
    if (!name) {
        return std::nullopt;
    }
    return folder_ / *name;
}

std::optional<std::filesystem::path> Bundle::path(std::string_view name, std::string_view extension) const {
    std::string fileName(name);
    if (!extension.empty()) {
        fileName += ".";
        fileName += extension;
    }
    const std::filesystem::path candidate = folder_ / fileName;
    std::error_code error;
    if (fileName.empty() || !std::filesystem::exists(candidate, error)) {
        return std::nullopt;
    }
    return candidate;
}

} // namespace Platform::Foundation
