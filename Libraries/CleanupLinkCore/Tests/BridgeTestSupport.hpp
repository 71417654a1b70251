#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace CleanupLinkCore::Testing {

/// What callbacks reported, from any thread; tests wait for a state instead of sleeping. The waits give up after
/// a minute only so that a broken test fails instead of hanging.
class Recorder {
public:
    void frame(std::string payload) {
        change([&] { frames_.push_back(std::move(payload)); });
    }
    void event(std::string name) {
        change([&] { events_.push_back(std::move(name)); });
    }

    template <typename Predicate> [[nodiscard]] bool waitUntil(Predicate ready) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(1), [&] { return ready(frames_, events_); });
    }
    [[nodiscard]] bool waitForFrames(std::size_t count) {
        return waitUntil([&](const auto& frames, const auto&) { return frames.size() >= count; });
    }
    [[nodiscard]] bool waitForEvents(std::size_t count) {
        return waitUntil([&](const auto&, const auto& events) { return events.size() >= count; });
    }
    [[nodiscard]] std::vector<std::string> frames() const {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    [[nodiscard]] std::vector<std::string> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    // Notifies under the lock: a waiter that wakes may destroy the recorder as soon as it has the lock again.
    template <typename Body> void change(Body&& body) {
        std::lock_guard lock(mutex_);
        body();
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> frames_; // guarded by mutex_
    std::vector<std::string> events_; // guarded by mutex_
};

/// Spins, yielding, until `ready()` holds, for states no callback reports (a thread that ended).
inline bool eventually(const std::function<bool()>& ready) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

/// The threads of this process named as frame readers (Linux keeps 15 bytes of a name).
inline std::vector<int> frameReaderThreads() {
    std::vector<int> threads;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == "com.dravix.Clea" && !entry.path().filename().empty()) {
            threads.push_back(std::stoi(entry.path().filename().string()));
        }
    }
    return threads;
}

} // namespace CleanupLinkCore::Testing

#include <algorithm>
#include <condition_variable>

#include <Platform/Concurrency/Wait.hpp>

namespace CleanupLinkCore::Testing {

/// Whether `lines` holds `line`.
inline bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

/// Blocks the calling task until it is cancelled, the way a long capability call runs until told to stop.
inline void waitUntilCancelled() {
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    (void)Platform::Concurrency::waitUnlessCancelled(never, lock, [] { return false; });
}

/// A gate a test opens once: `wait` blocks until `open`.
class Latch {
public:
    void open() {
        std::lock_guard lock(mutex_);
        isOpen_ = true;
        opened_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [&] { return isOpen_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool isOpen_ = false; // guarded by mutex_
};

} // namespace CleanupLinkCore::Testing
