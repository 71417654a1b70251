#pragma once

#include <Platform/ScanTasks/ControlObject.hpp>
#include <Platform/ScanTasks/CountableProgress.hpp>
#include <Platform/ScanTasks/Protocols.hpp>
#include <Platform/ScanTasks/TaskProgressSubject.hpp>

#include <memory>
#include <string>

namespace Platform::ScanTasks {

/// A queue task over an input `value`, answering an `Output` from a synchronous `execute()`, with a control object,
/// unit progress (no units estimated at first) and a task progress value of type `Progress`.
template <typename Input, typename Output, typename Progress>
class TypedTask : public ProcessingTask<Output>,
                  public Progressable,
                  public Controllable,
                  public TaskProgressable<Progress>,
                  public InnerProgressable,
                  public InnerControllable,
                  public InnerTaskProgressable<Progress> {
public:
    using InputType = Input;

    TypedTask(std::string name, Input value, Progress progress)
        : name_(std::move(name)), value_(std::move(value)), progressable_(std::make_unique<CountableProgress>(0)),
          controllable_(std::make_unique<ControlObject>()),
          taskProgressable_(std::make_unique<TaskProgressSubject<Progress>>(std::move(progress))) {}

    [[nodiscard]] std::string name() const override { return name_; }
    /// The input the task was made with.
    [[nodiscard]] const Input& value() const { return value_; }

    [[nodiscard]] CountableProgress& progressable() const override { return *progressable_; }
    [[nodiscard]] ControlObject& controllable() const override { return *controllable_; }
    [[nodiscard]] TaskProgressSubject<Progress>& taskProgressable() const override { return *taskProgressable_; }

    [[nodiscard]] double progressValue() const override { return progressable_->progressValue(); }
    [[nodiscard]] Publishers::AnyPublisher<double, Publishers::Never> progressValuePublisher() const override {
        return progressable_->progressValuePublisher();
    }
    void pause() override { controllable_->pause(); }
    void resume() override { controllable_->resume(); }
    void cancel() override { controllable_->cancel(); }
    [[nodiscard]] bool isPaused() const override { return controllable_->isPaused(); }
    [[nodiscard]] bool isCancelled() const override { return controllable_->isCancelled(); }
    [[nodiscard]] Progress taskProgressValue() const override { return taskProgressable_->taskProgressValue(); }
    [[nodiscard]] Publishers::AnyPublisher<Progress, Publishers::Never> taskProgressValuePublisher() const override {
        return taskProgressable_->taskProgressValuePublisher();
    }

private:
    std::string name_;
    Input value_;
    // Owned behind pointers so the objects keep their addresses and the task stays non-copyable by them.
    std::unique_ptr<CountableProgress> progressable_;
    std::unique_ptr<ControlObject> controllable_;
    std::unique_ptr<TaskProgressSubject<Progress>> taskProgressable_;
};

} // namespace Platform::ScanTasks
