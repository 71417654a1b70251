#pragma once

#include <Platform/Concurrency/TaskContext.hpp>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Platform::Concurrency {

/// A value bound for the duration of a body on the current task, seen by the tasks started inside that body
/// (child, group and unstructured tasks; not detached ones). Declare one per purpose, usually `static inline`:
///
///     static inline TaskLocal<std::optional<std::string>> turn{std::nullopt};
///     turn.withValue("42", [] { log("seen as [turn 42]"); });
template <typename T> class TaskLocal {
public:
    explicit TaskLocal(T defaultValue) : defaultValue_(std::move(defaultValue)) {}
    TaskLocal(const TaskLocal&) = delete;
    TaskLocal& operator=(const TaskLocal&) = delete;

    /// The innermost value bound on the current task, or the default.
    [[nodiscard]] T get() const {
        const void* bound = TaskContext::current().lookup(this);
        return bound ? *static_cast<const T*>(bound) : defaultValue_;
    }

    /// Runs `body` with `value` bound; the previous binding is back when `body` returns or throws.
    template <typename Body> decltype(auto) withValue(T value, Body&& body) const {
        TaskContext::Scope scope(TaskContext::current().withBinding(this, std::make_shared<const T>(std::move(value))));
        return std::invoke(std::forward<Body>(body));
    }

private:
    T defaultValue_;
};

} // namespace Platform::Concurrency
