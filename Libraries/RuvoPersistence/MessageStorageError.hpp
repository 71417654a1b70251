#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

namespace RuvoPersistence {

/// The chat storage's own failures.
class MessageStorageError : public Platform::Core::Error {
public:
    enum class Case {
        /// A stored message lacks the part row its type requires.
        messageContentNotFound,
    };

    [[nodiscard]] static MessageStorageError messageContentNotFound() {
        return MessageStorageError(Case::messageContentNotFound);
    }

    [[nodiscard]] Case errorCase() const noexcept { return case_; }
    /// "Failed to load message content".
    [[nodiscard]] std::string description() const override { return "Failed to load message content"; }

    friend bool operator==(const MessageStorageError& a, const MessageStorageError& b) { return a.case_ == b.case_; }

private:
    explicit MessageStorageError(Case errorCase) : case_(errorCase) {}

    Case case_;
};

} // namespace RuvoPersistence
