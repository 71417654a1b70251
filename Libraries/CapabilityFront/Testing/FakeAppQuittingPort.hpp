/*
 * Stands in for the app quitting port: quitApps logs the names it gets and returns the stored
 * answer whatever they are, sharing one mutex with set and requests.
 */
#pragma once

#include <CapabilityFront/System/AppQuittingPort.hpp>

#include <mutex>

namespace CapabilityFront {

/// Answers a scripted answer and records every request.
class FakeAppQuittingPort final : public AppQuittingPort {
public:
    explicit FakeAppQuittingPort(AppQuitAnswer answer = AppQuitResults{}) : answer_(std::move(answer)) {}

    AppQuitAnswer quitApps(const std::vector<std::string>& apps) override {
        const std::lock_guard lock(mutex_);
        requests_.push_back(apps);
        return answer_;
    }
    void set(AppQuitAnswer answer) {
        const std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }
    [[nodiscard]] std::vector<std::vector<std::string>> requests() const {
        const std::lock_guard lock(mutex_);
        // The copy is made under the lock, so a caller can read it while other threads go on
        // calling.
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    AppQuitAnswer answer_;
    std::vector<std::vector<std::string>> requests_;
};

} // namespace CapabilityFront
