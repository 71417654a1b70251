#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

namespace RuvoTranscription {

/// The errors of speech transcription.
class TranscriptionError final : public Platform::Core::Error {
public:
    enum class Case { decodingFailed, authorizationDenied, engineUnavailable, canceled };

    /// The recognition reported an error, or no final result came.
    [[nodiscard]] static TranscriptionError decodingFailed(std::string message) {
        return TranscriptionError(Case::decodingFailed, std::move(message));
    }
    [[nodiscard]] static TranscriptionError authorizationDenied() {
        return TranscriptionError(Case::authorizationDenied);
    }
    /// A task was started on an engine without a recogniser.
    [[nodiscard]] static TranscriptionError engineUnavailable() { return TranscriptionError(Case::engineUnavailable); }
    [[nodiscard]] static TranscriptionError canceled() { return TranscriptionError(Case::canceled); }

    [[nodiscard]] Case errorCase() const { return case_; }
    /// The message of `decodingFailed`; empty for the other cases.
    [[nodiscard]] const std::string& message() const { return message_; }

    /// "decodingFailed: " and the message, or the case name.
    [[nodiscard]] std::string errorDescription() const;
    [[nodiscard]] std::string description() const override { return errorDescription(); }

    friend bool operator==(const TranscriptionError& a, const TranscriptionError& b) {
        return a.case_ == b.case_ && (a.case_ != Case::decodingFailed || a.message_ == b.message_);
    }

private:
    explicit TranscriptionError(Case errorCase, std::string message = {})
        : case_(errorCase), message_(std::move(message)) {}

    Case case_;
    std::string message_;
};

} // namespace RuvoTranscription
