#pragma once

#include <CleanupLinkCore/Server/BridgeEnablementProviding.hpp>

#include <atomic>
#include <functional>
#include <utility>

namespace CleanupLinkCore::Testing {

/// An enablement switch that counts how often it is asked; `beforeAnswer` runs inside each question (a test may
/// hold it there).
class FakeBridgeEnablementProvider final : public BridgeEnablementProviding {
public:
    explicit FakeBridgeEnablementProvider(bool enabled = true, std::function<void()> beforeAnswer = {})
        : enabled_(enabled), beforeAnswer_(std::move(beforeAnswer)) {}

    bool isAccessEnabled() override {
        askedCount_ += 1;
        if (beforeAnswer_) {
            beforeAnswer_();
        }
        return enabled_;
    }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] int askedCount() const { return askedCount_; }

private:
    std::atomic<bool> enabled_;
    const std::function<void()> beforeAnswer_;
    std::atomic<int> askedCount_ = 0;
};

} // namespace CleanupLinkCore::Testing
