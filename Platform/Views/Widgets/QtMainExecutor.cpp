#include <Platform/Views/Widgets/QtMainExecutor.hpp>

#include <Platform/Concurrency/ConcurrencyMisuseError.hpp>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <exception>
#include <utility>

namespace Platform::Views {

namespace {

QEvent::Type jobEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

/// A posted job; the count of pending jobs drops when it runs or when Qt discards it unrun.
class JobEvent final : public QEvent {
public:
    JobEvent(Platform::Concurrency::Executor::Job job, std::shared_ptr<std::atomic<std::size_t>> pending)
        : QEvent(jobEventType()), job_(std::move(job)), pending_(std::move(pending)) {}
    ~JobEvent() override { --*pending_; }
    JobEvent(const JobEvent&) = delete;
    JobEvent& operator=(const JobEvent&) = delete;

    void run() {
        auto job = std::move(job_);
        try {
            job();
        } catch (...) {
            // A job handles its own errors; one that escapes ends the program, as on every executor.
            std::terminate();
        }
    }

private:
    Platform::Concurrency::Executor::Job job_;
    std::shared_ptr<std::atomic<std::size_t>> pending_;
};

class JobReceiver final : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() != jobEventType()) {
            return QObject::event(event);
        }
        static_cast<JobEvent*>(event)->run();
        return true;
    }
};

} // namespace

QtMainExecutor::QtMainExecutor(QCoreApplication& application)
    : receiver_(std::make_unique<JobReceiver>()), mainThread_(std::this_thread::get_id()),
      pending_(std::make_shared<std::atomic<std::size_t>>(0)) {
    if (QThread::currentThread() != application.thread()) {
        throw Platform::Concurrency::ConcurrencyMisuseError(
            "QtMainExecutor must be made on the thread of the application object");
    }
}

QtMainExecutor::~QtMainExecutor() = default;

void QtMainExecutor::enqueue(Job job) {
    ++*pending_;
    QCoreApplication::postEvent(receiver_.get(), new JobEvent(std::move(job), pending_));
}

bool QtMainExecutor::isMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

void QtMainExecutor::runPendingJobs() {
    if (!isMainThread()) {
        throw Platform::Concurrency::ConcurrencyMisuseError("runPendingJobs must be called on the main thread");
    }
    QCoreApplication::sendPostedEvents(receiver_.get(), jobEventType());
}

} // namespace Platform::Views
