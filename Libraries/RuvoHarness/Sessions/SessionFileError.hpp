#pragma once

#include <Platform/Core/Error.hpp>

#include <filesystem>
#include <string>
#include <system_error>

namespace RuvoHarness {

/// A file-system operation of the file session store that failed: what was tried, on which path, and why.
class SessionFileError : public Platform::Core::Error {
public:
    SessionFileError(std::string operation, std::filesystem::path path, std::error_code code)
        : operation_(std::move(operation)), path_(std::move(path)), code_(code) {}

    [[nodiscard]] const std::string& operation() const { return operation_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::error_code code() const { return code_; }

    [[nodiscard]] std::string description() const override {
        return "Could not " + operation_ + " " + path_.string() + ": " + code_.message();
    }

private:
    std::string operation_;
    std::filesystem::path path_;
    std::error_code code_;
};

} // namespace RuvoHarness
