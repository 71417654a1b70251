#include <Platform/Foundation/Bundle.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/JSONReader.hpp>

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

std::optional<std::string> Bundle::infoText(std::string_view key) const {
    if (!infoDictionary_) {
        return std::nullopt;
    }
    const JSONValue* value = infoDictionary_->find(key);
    if (value == nullptr || value->stringValue() == nullptr) {
        return std::nullopt;
    }
    return *value->stringValue();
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
