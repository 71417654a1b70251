#pragma once

#include <optional>
#include <string>

namespace Platform::Cleaning {

/// The message the clean log shows for one error of type `E`; none shows no message.
template <typename E> class ErrorHandlerType {
public:
    using ErrorType = E;
    virtual ~ErrorHandlerType() = default;
    [[nodiscard]] virtual std::optional<std::string> message(const E& error) const = 0;
};

} // namespace Platform::Cleaning
