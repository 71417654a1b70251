#pragma once

#include <RuvoHarness/Model/APIClientError.hpp>

#include <concepts>
#include <exception>
#include <optional>
#include <variant>

namespace RuvoHarness {

/// The verdict on one failed call: try again, or fail the stream at once. The errors are held type-erased, ready
/// for the stream to end with; each holds an `APIClientError`.
class APIErrorClassification {
public:
    struct Retry {
        /// Seconds to wait before the next attempt; absent leaves the wait to the client's back-off.
        std::optional<double> after;
        /// What the stream fails with when no attempt is left.
        std::exception_ptr ifExhausted;
    };
    struct Terminal {
        std::exception_ptr error;
    };

    enum class Case { retry, terminal };

    template <std::derived_from<APIClientError> E>
    [[nodiscard]] static APIErrorClassification retry(std::optional<double> after, E ifExhausted) {
        return APIErrorClassification(Retry{after, std::make_exception_ptr(std::move(ifExhausted))});
    }
    template <std::derived_from<APIClientError> E> [[nodiscard]] static APIErrorClassification terminal(E error) {
        return APIErrorClassification(Terminal{std::make_exception_ptr(std::move(error))});
    }

    [[nodiscard]] Case kind() const { return static_cast<Case>(verdict_.index()); }
    [[nodiscard]] const Retry* ifRetry() const { return std::get_if<Retry>(&verdict_); }
    [[nodiscard]] const Terminal* ifTerminal() const { return std::get_if<Terminal>(&verdict_); }
    /// The error the stream ends with: `ifExhausted` of a retry, the error of a terminal verdict.
    [[nodiscard]] const std::exception_ptr& error() const;

private:
    explicit APIErrorClassification(std::variant<Retry, Terminal> verdict) : verdict_(std::move(verdict)) {}

    std::variant<Retry, Terminal> verdict_;
};

} // namespace RuvoHarness
