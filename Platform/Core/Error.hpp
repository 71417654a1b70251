#pragma once

#include <exception>
#include <string>

namespace Platform::Core {

/// Base of every error the system throws: a readable description, also served as `what()`.
class Error : public std::exception {
public:
    [[nodiscard]] virtual std::string description() const = 0;

    /// Valid until the next `what()` call on the same thread.
    const char* what() const noexcept override {
        thread_local std::string buffer;
        try {
            buffer = description();
        } catch (...) {
            buffer = "error";
        }
        return buffer.c_str();
    }
};

/// The readable text of any caught error: `description()` for ours, `what()` for other exceptions.
[[nodiscard]] inline std::string describe(const std::exception_ptr& error) {
    if (!error) {
        return "no error";
    }
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.description();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

/// True when `error` holds an exception of type `E` (or one derived from it).
template <typename E> [[nodiscard]] bool holds(const std::exception_ptr& error) {
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace Platform::Core
