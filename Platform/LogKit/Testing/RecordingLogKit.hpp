#pragma once

#include <Platform/LogKit/LogKitType.hpp>

#include <mutex>
#include <vector>

namespace Platform::LogKit::Testing {

/// Keeps every line written at or above a minimum level, in order, and counts flushes.
class RecordingLogKit final : public LogKitType {
public:
    explicit RecordingLogKit(LogLevel minimum = LogLevel::debug) : minimum_(minimum) {}

    [[nodiscard]] bool isEnabled(std::string_view, LogLevel level) const override { return level >= minimum_; }
    void write(LogLine line) override {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    void flush() override {
        std::lock_guard lock(mutex_);
        ++flushes_;
    }

    [[nodiscard]] std::vector<LogLine> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    [[nodiscard]] int flushes() const {
        std::lock_guard lock(mutex_);
        return flushes_;
    }

private:
    LogLevel minimum_;
    mutable std::mutex mutex_;
    // Guarded by mutex_.
    std::vector<LogLine> lines_;
    // Guarded by mutex_.
    int flushes_ = 0;
};

} // namespace Platform::LogKit::Testing
