#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

namespace CapabilityFront {

/// Failures of the read-write folder index and of its operations.
class FolderIndexDatabaseError : public Platform::Core::Error {
public:
    enum class Kind { openFailed, tableCreationFailed, executionFailed, keyRejected, notOpen, staleCheckpoint };

    [[nodiscard]] static FolderIndexDatabaseError openFailed(std::string message) {
        return {Kind::openFailed, std::move(message)};
    }
    [[nodiscard]] static FolderIndexDatabaseError tableCreationFailed(std::string message) {
        return {Kind::tableCreationFailed, std::move(message)};
    }
    [[nodiscard]] static FolderIndexDatabaseError executionFailed(std::string message) {
        return {Kind::executionFailed, std::move(message)};
    }
    [[nodiscard]] static FolderIndexDatabaseError keyRejected() { return {Kind::keyRejected, {}}; }
    [[nodiscard]] static FolderIndexDatabaseError notOpen() { return {Kind::notOpen, {}}; }
    [[nodiscard]] static FolderIndexDatabaseError staleCheckpoint() { return {Kind::staleCheckpoint, {}}; }

    [[nodiscard]] Kind kind() const noexcept { return kind_; }
    /// The message of the three cases that carry one; empty for the others.
    [[nodiscard]] const std::string& message() const noexcept { return message_; }

    /// The case and its message: `openFailed(message: "Cannot open database at /x/index.db")`.
    [[nodiscard]] std::string description() const override;

    friend bool operator==(const FolderIndexDatabaseError& a, const FolderIndexDatabaseError& b) {
        return a.kind_ == b.kind_ && a.message_ == b.message_;
    }

private:
    FolderIndexDatabaseError(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

    Kind kind_;
    std::string message_;
};

} // namespace CapabilityFront
