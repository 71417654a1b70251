#pragma once

#include <Platform/Foundation/JSONValue.hpp>

#include <filesystem>
#include <optional>
#include <string_view>

namespace Platform::Foundation {

/// A resource folder with an information dictionary, in place of an application bundle: the folder holds the
/// resources, and "Info.json" in it holds the information dictionary as one JSON object (the keys and values an
/// application's information property list would carry, such as "CFBundleShortVersionString").
class Bundle {
public:
    /// The bundle at `folder`; its information dictionary is read once, here.
    explicit Bundle(std::filesystem::path folder);

    /// The running program's bundle: the folder "<program>.resources" beside its executable.
    [[nodiscard]] static const Bundle& main();

    /// The bundle of the shared library (or program) that holds `address`, a function or object of it: the folder
    /// "<name>.resources" beside its file, where <name> is the file name without a leading "lib" and without ".so"
    /// and what follows; absent when no loaded file holds the address. Found anew on every call.
    [[nodiscard]] static std::optional<Bundle> containing(const void* address);

    [[nodiscard]] const std::filesystem::path& resourcePath() const { return folder_; }

    /// The information dictionary; absent when "Info.json" is missing, unreadable or not a JSON object.
    [[nodiscard]] const std::optional<JSONObject>& infoDictionary() const { return infoDictionary_; }

    /// The text under `key` in the information dictionary; absent when the key is missing or its value is not text.
    [[nodiscard]] std::optional<std::string> infoText(std::string_view key) const;

    /// The bundle's program: the text under "CFBundleExecutable", relative to the bundle's folder; absent when the
    /// information dictionary names none.
    [[nodiscard]] std::optional<std::filesystem::path> executablePath() const;

    /// The path of the resource `name` (with `extension`, when given, after a "."), when it exists.
    [[nodiscard]] std::optional<std::filesystem::path> path(std::string_view name,
                                                            std::string_view extension = {}) const;

private:
    std::filesystem::path folder_;
    std::optional<JSONObject> infoDictionary_;
};

} // namespace Platform::Foundation
