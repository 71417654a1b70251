#pragma once

#include <Platform/Publishers/AnyPublisher.hpp>

#include <string>

namespace Platform::ScanTasks {

/// A task that runs synchronously on the caller's thread and answers a `Result`.
template <typename Result> class ProcessingTask {
public:
    using ResultType = Result;
    virtual ~ProcessingTask() = default;
    /// The library's default: the task's class name.
    [[nodiscard]] virtual std::string name() const;
    virtual Result execute() = 0;
};

/// A fraction of work done, 0 to 1.
class Progressable {
public:
    virtual ~Progressable() = default;
    [[nodiscard]] virtual double progressValue() const = 0;
    /// The current value, then each change.
    [[nodiscard]] virtual Publishers::AnyPublisher<double, Publishers::Never> progressValuePublisher() const = 0;
};

/// Pausing and cancelling from any thread; the running work polls the states.
class Controllable {
public:
    virtual ~Controllable() = default;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void cancel() = 0;
    [[nodiscard]] virtual bool isPaused() const = 0;
    [[nodiscard]] virtual bool isCancelled() const = 0;
};

/// A task-specific progress value.
template <typename Progress> class TaskProgressable {
public:
    using ProgressType = Progress;
    virtual ~TaskProgressable() = default;
    [[nodiscard]] virtual Progress taskProgressValue() const = 0;
    /// The current value, then each change.
    [[nodiscard]] virtual Publishers::AnyPublisher<Progress, Publishers::Never> taskProgressValuePublisher() const = 0;
};

/// The owned progress object a task forwards `Progressable` to.
class InnerProgressable {
public:
    virtual ~InnerProgressable() = default;
    [[nodiscard]] virtual Progressable& progressable() const = 0;
};

/// The owned control object a task forwards `Controllable` to.
class InnerControllable {
public:
    virtual ~InnerControllable() = default;
    [[nodiscard]] virtual Controllable& controllable() const = 0;
};

/// The owned task-progress object a task forwards `TaskProgressable` to.
template <typename Progress> class InnerTaskProgressable {
public:
    virtual ~InnerTaskProgressable() = default;
    [[nodiscard]] virtual TaskProgressable<Progress>& taskProgressable() const = 0;
};

namespace detail {
/// The unqualified name of the dynamic type of `object`.
[[nodiscard]] std::string className(const std::type_info& type);
} // namespace detail

template <typename Result> std::string ProcessingTask<Result>::name() const {
    return detail::className(typeid(*this));
}

} // namespace Platform::ScanTasks
