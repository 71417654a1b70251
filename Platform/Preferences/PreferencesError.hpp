#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

namespace Platform::Preferences {

/// A preference store that cannot be used: not configured, or its file cannot be written.
class PreferencesError : public Platform::Core::Error {
public:
    explicit PreferencesError(std::string message) : message_(std::move(message)) {}
    [[nodiscard]] std::string description() const override { return message_; }

private:
    std::string message_;
};

} // namespace Platform::Preferences
