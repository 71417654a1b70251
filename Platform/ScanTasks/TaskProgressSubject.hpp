#pragma once

#include <Platform/ScanTasks/Detail/GuardedValue.hpp>
#include <Platform/ScanTasks/Protocols.hpp>

#include <functional>

namespace Platform::ScanTasks {

/// A task-specific progress value, changed in place from any thread and published after each change.
template <typename T> class TaskProgressSubject final : public TaskProgressable<T> {
public:
    explicit TaskProgressSubject(T progress) : value_(std::move(progress)) {}

    /// Runs `change` on the value in place; it has run, and the new value was published, when this returns.
    void update(const std::function<void(T&)>& change) {
        value_.update([&](T& value) { change(value); });
    }

    [[nodiscard]] T taskProgressValue() const override { return value_.get(); }
    [[nodiscard]] Publishers::AnyPublisher<T, Publishers::Never> taskProgressValuePublisher() const override {
        return value_.publisher();
    }

private:
    detail::GuardedValue<T> value_;
};

} // namespace Platform::ScanTasks
