#pragma once

#include <Platform/Core/Error.hpp>

#include <exception>
#include <string>

namespace MailboxGateway::Testing {

/// An error that says nothing of its own; it only carries the error nested below it.
class WrapperError : public Platform::Core::Error {
public:
    [[nodiscard]] std::string description() const override { return "wrapper"; }
};

/// `error` nested below `levels` wrapper errors, each thrown with `std::throw_with_nested`.
[[nodiscard]] inline std::exception_ptr nestedBelow(std::exception_ptr error, int levels) {
    for (int level = 0; level < levels; ++level) {
        try {
            try {
                std::rethrow_exception(error);
            } catch (...) {
                std::throw_with_nested(WrapperError());
            }
        } catch (...) {
            error = std::current_exception();
        }
    }
    return error;
}

} // namespace MailboxGateway::Testing
