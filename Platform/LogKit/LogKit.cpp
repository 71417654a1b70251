/*
 * Turns log lines into system-log entries by passing them through one serial queue. write() queues
 * a job that runs writeNow(), which composes the text and hands it to the sink; flush() queues a
 * marker behind the waiting jobs and blocks until it is reached. Both first check whether they
 * already run on the queue.
 */
#include <Platform/LogKit/LogKit.hpp>
#include <Platform/OSLog/LogEntry.hpp>

#include <cerrno>
#include <future>

namespace Platform::LogKit {

LogKit::LogKit(std::string subsystem, std::shared_ptr<OSLog::LogSink> sink)
    : subsystem_(std::move(subsystem)), sink_(std::move(sink)), queue_("LogKit") {}

LogKit::~LogKit() {
    // Queued jobs hold a bare `this`, so they must finish before the members go.
    flush();
}

std::shared_ptr<LogKit> LogKit::shared() {
    static const auto instance = std::make_shared<LogKit>(program_invocation_short_name, OSLog::LogSink::system());
    return instance;
}

OSLog::LogType LogKit::logType(LogLevel level) {
    switch (level) {
    case LogLevel::debug:
        return OSLog::LogType::debug;
    case LogLevel::info:
        return OSLog::LogType::info;
    case LogLevel::warning:
        return OSLog::LogType::default_;
    case LogLevel::error:
        break;
    }
    return OSLog::LogType::error;
}

bool LogKit::isEnabled(std::string_view category, LogLevel level) const {
    return sink_->isEnabled(subsystem_, category, logType(level));
}

void LogKit::writeNow(const LogLine& line) const {
    std::string text = line.file;
    if (line.context != 0) {
        text += '#';
        text += std::to_string(line.context);
    }
    if (!text.empty()) {
        text += ": ";
    }
    text += line.message;
    sink_->write(OSLog::LogEntry{subsystem_, line.category, logType(line.level), text});
}

void LogKit::write(LogLine line) {
    // Already inside a job of the queue: waiting for a job behind this one would never end, so the
    // line is written at once.
    if (queue_.isCurrent()) {
        writeNow(line);
        return;
    }
    if (line.asynchronous) {
        queue_.enqueue([this, line = std::move(line)] { writeNow(line); });
        return;
    }
    // Through the queue as well, so that it lands after the asynchronous lines given before it.
    std::promise<void> written;
    auto done = written.get_future();
    // The captured references stay valid because the caller blocks in wait() until the job has set
    // the promise.
    queue_.enqueue([this, &line, &written] {
        writeNow(line);
        written.set_value();
    });
    done.wait();
}

void LogKit::flush() {
    if (queue_.isCurrent()) {
        return;
    }
    std::promise<void> drained;
    auto done = drained.get_future();
    queue_.enqueue([&drained] { drained.set_value(); });
    done.wait();
}

} // namespace Platform::LogKit
