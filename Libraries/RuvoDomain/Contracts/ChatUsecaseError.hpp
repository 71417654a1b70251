/*
 * Builds a throwable error around a single case value, which alone decides equality and hash.
 */
#pragma once

#include <Platform/Core/Error.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace RuvoDomain {

/// What a chat use case throws: a second input while a turn still runs.
class ChatUsecaseError : public Platform::Core::Error {
public:
    enum class Case { turnAlreadyInProgress };

    [[nodiscard]] static ChatUsecaseError turnAlreadyInProgress() {
        return ChatUsecaseError(Case::turnAlreadyInProgress);
    }

    [[nodiscard]] Case kind() const { return case_; }
    // Fixed text that doesn't look at `case_`; a second case would need a switch here.
    [[nodiscard]] std::string description() const override { return "turnAlreadyInProgress"; }

    friend bool operator==(const ChatUsecaseError& a, const ChatUsecaseError& b) { return a.case_ == b.case_; }

private:
    // Private, so callers outside the class start from the named factory.
    explicit ChatUsecaseError(Case kind) : case_(kind) {}

    Case case_;
};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ChatUsecaseError> {
    std::size_t operator()(const RuvoDomain::ChatUsecaseError& error) const noexcept {
        // Hashes just what equality compares, so equal errors hash alike.
        return std::hash<RuvoDomain::ChatUsecaseError::Case>{}(error.kind());
    }
};
