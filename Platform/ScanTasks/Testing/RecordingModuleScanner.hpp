#pragma once

#include <Platform/Publishers/CurrentValueSubject.hpp>
#include <Platform/ScanTasks/ModuleScannerType.hpp>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Platform::ScanTasks::Testing {

/// Records the calls a module controller makes; `finishScan()` calls the pending completion. The shown texts and
/// progress are subjects the test sends on.
class RecordingModuleScanner final : public ModuleScannerType {
public:
    ScanPublishers startScan(std::function<void()> completion) override {
        std::lock_guard lock(mutex_);
        calls_.push_back("startScan");
        completion_ = std::move(completion);
        return {title.eraseToAnyPublisher(), subtitle.eraseToAnyPublisher(), progress.eraseToAnyPublisher()};
    }
    void stopScan() override { record("stopScan"); }
    void pauseScan() override { record("pauseScan"); }
    void resumeScan() override { record("resumeScan"); }

    /// Calls and clears the completion of the last started scan; false when none is pending.
    bool finishScan() {
        std::function<void()> completion;
        {
            std::lock_guard lock(mutex_);
            completion = std::exchange(completion_, nullptr);
        }
        if (!completion) {
            return false;
        }
        completion();
        return true;
    }
    /// The requirement names in call order.
    [[nodiscard]] std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    Publishers::CurrentValueSubject<std::string, Publishers::Never> title{""};
    Publishers::CurrentValueSubject<std::string, Publishers::Never> subtitle{""};
    Publishers::CurrentValueSubject<float, Publishers::Never> progress{0.0f};

private:
    void record(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;   // guarded by mutex_
    std::function<void()> completion_; // guarded by mutex_
};

} // namespace Platform::ScanTasks::Testing
