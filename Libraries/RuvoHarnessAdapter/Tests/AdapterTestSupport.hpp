/*
 * Test helpers that replace logging output and waiting with recorded, immediate versions, and load
 * expected text from disk. The recorder and the clock each guard their list with a mutex and hand
 * out copies, so a test can read them while other threads add entries.
 */
#pragma once

#include <RuvoLoggingCore/Logger.hpp>
#include <RuvoLoggingCore/LoggerDestination.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/ManualClock.hpp>

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace RuvoHarnessAdapterTests {

/// Takes every line of the process-wide destinations while installed.
class LogRecorder final : public RuvoLoggingCore::LoggerDestination {
public:
    struct Line {
        std::string system;
        RuvoLoggingCore::LogLevel level;
        std::string message;
        friend bool operator==(const Line&, const Line&) = default;
    };

    /// Installs a fresh recorder as the only process-wide destination.
    static std::shared_ptr<LogRecorder> install() {
        auto recorder = std::make_shared<LogRecorder>();
        RuvoLoggingCore::Logger::bootstrap({recorder});
        return recorder;
    }

    std::string identifier() const override { return "recorder"; }
    RuvoLoggingCore::LogLevel minimumLogLevel() const override { return RuvoLoggingCore::LogLevel::verbose; }
    void log(std::string_view system, RuvoLoggingCore::LogLevel level, std::string_view message) override {
        const std::lock_guard lock(mutex_);
        // The views are copied into strings because the recorded lines outlive this call.
        lines_.push_back({std::string(system), level, std::string(message)});
    }
    [[nodiscard]] std::vector<Line> lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_; // guarded by mutex_
};

/// A manual clock whose sleeps return at once, moving the clock to their deadline, and are recorded.
class InstantClock final : public Platform::Concurrency::Clock {
public:
    [[nodiscard]] Instant now() const override { return manual_.now(); }
    [[nodiscard]] std::vector<Platform::Concurrency::Duration> pauses() const {
        const std::lock_guard lock(mutex_);
        return pauses_;
    }

private:
    // The pause is measured before the clock moves, since afterwards the difference would be zero.
    // With the clock at 5 s and a deadline of 8 s, it records 3 s and leaves the clock at 8 s.
    void waitUntil(Instant deadline, std::optional<Platform::Concurrency::Duration>) const override {
        {
            const std::lock_guard lock(mutex_);
            pauses_.push_back(deadline - manual_.now());
        }
        manual_.advanceTo(deadline);
    }

    // The members are mutable because the overridden `waitUntil` is const yet moves the clock and
    // records the pause.
    mutable Platform::Concurrency::ManualClock manual_;
    mutable std::mutex mutex_;
    mutable std::vector<Platform::Concurrency::Duration> pauses_; // guarded by mutex_
};

// Reads an expected text from the Golden folder under RUVO_TEST_DIR. All trailing newlines are
// dropped, so the compared text must not end in one. A file that cannot be opened yields an empty
// string, not an error.
inline std::string golden(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    while (!content.empty() && content.back() == '\n') {
        content.pop_back();
    }
    return content;
}

} // namespace RuvoHarnessAdapterTests
