#pragma once

#include <Platform/Core/Error.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace RuvoHarnessAdapter {

/// The database session backend's own failures; the operation retry never retries them.
class SessionBackendError : public Platform::Core::Error {
public:
    enum class Case { invalidData, deleteNotSupported };

    /// Stored or encoded content that is not UTF-8 text.
    [[nodiscard]] static SessionBackendError invalidData() { return SessionBackendError(Case::invalidData); }
    /// Sessions go away only with their chat.
    [[nodiscard]] static SessionBackendError deleteNotSupported() {
        return SessionBackendError(Case::deleteNotSupported);
    }

    [[nodiscard]] Case kind() const { return case_; }
    /// The case's name; the error has no message of its own.
    [[nodiscard]] std::string description() const override {
        return case_ == Case::invalidData ? "invalidData" : "deleteNotSupported";
    }

    friend bool operator==(const SessionBackendError& a, const SessionBackendError& b) { return a.case_ == b.case_; }

private:
    explicit SessionBackendError(Case kind) : case_(kind) {}

    Case case_;
};

} // namespace RuvoHarnessAdapter

template <> struct std::hash<RuvoHarnessAdapter::SessionBackendError> {
    std::size_t operator()(const RuvoHarnessAdapter::SessionBackendError& error) const noexcept {
        return std::hash<RuvoHarnessAdapter::SessionBackendError::Case>{}(error.kind());
    }
};
