#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

namespace Platform::FileKeeper {

/// A failed file operation: what was attempted, on which path, and the system error number.
class FileKeeperError : public Core::Error {
public:
    FileKeeperError(std::string operation, std::string path, int code)
        : operation_(std::move(operation)), path_(std::move(path)), code_(code) {}

    [[nodiscard]] const std::string& operation() const noexcept { return operation_; }
    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    [[nodiscard]] int code() const noexcept { return code_; }
    [[nodiscard]] std::string description() const override;

private:
    std::string operation_;
    std::string path_;
    int code_;
};

} // namespace Platform::FileKeeper
