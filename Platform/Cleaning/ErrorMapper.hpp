#pragma once

#include <Platform/Cleaning/ErrorHandlerType.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Cleaning {

/// Finds the message for a failed node's error through the handlers of its error type, tried in the order added.
class ErrorMapper {
public:
    template <typename E> void add(std::shared_ptr<const ErrorHandlerType<E>> handler) {
        handlers_.push_back([handler = std::move(handler)](const std::exception_ptr& error) -> Answer {
            try {
                std::rethrow_exception(error);
            } catch (const E& typed) {
                return Answer{handler->message(typed)};
            } catch (...) {
                return std::nullopt;
            }
        });
    }

    /// The first handler of the error's type answers; none when no handler takes the error or it gives none.
    [[nodiscard]] std::optional<std::string> message(const std::exception_ptr& error) const {
        if (!error) {
            return std::nullopt;
        }
        for (const auto& handler : handlers_) {
            if (auto answer = handler(error)) {
                return *answer;
            }
        }
        return std::nullopt;
    }

private:
    // Present when the handler took the error, holding its message or none.
    using Answer = std::optional<std::optional<std::string>>;
    std::vector<std::function<Answer(const std::exception_ptr&)>> handlers_;
};

} // namespace Platform::Cleaning
