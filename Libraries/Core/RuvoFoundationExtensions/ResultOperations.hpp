#pragma once

#include <Platform/Concurrency/CheckedContinuation.hpp>

#include <exception>
#include <expected>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace RuvoFoundationExtensions {

/// The outcome of a body: its value, or the error it threw.
template <typename T> using Result = std::expected<T, std::exception_ptr>;

/// Runs `body` once and returns its value as a success, or what it threw as a failure; never throws itself.
template <typename Body> auto withResult(Body&& body) -> Result<std::invoke_result_t<Body>> {
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>) {
            std::invoke(std::forward<Body>(body));
            return {};
        } else {
            return std::invoke(std::forward<Body>(body));
        }
    } catch (...) {
        return std::unexpected(std::current_exception());
    }
}

/// The result made from awaiting `body`: the same as `withResult`.
template <typename Body> auto catchingAsync(Body&& body) {
    return withResult(std::forward<Body>(body));
}

/// The value of a success; nothing for a failure.
template <typename T>
requires(!std::is_void_v<T>) [[nodiscard]] std::optional<T> success(const Result<T>& result) {
    return result ? std::optional<T>(*result) : std::nullopt;
}

/// The error of a failure; nothing for a success.
template <typename T> [[nodiscard]] std::optional<std::exception_ptr> failure(const Result<T>& result) {
    return result ? std::nullopt : std::optional(result.error());
}

/// Resumes `continuation` with the value of a success or the error of a failure.
template <typename T> void resume(const Platform::Concurrency::CheckedContinuation<T>& continuation, Result<T> result) {
    continuation.resumeWith(std::move(result));
}

} // namespace RuvoFoundationExtensions
