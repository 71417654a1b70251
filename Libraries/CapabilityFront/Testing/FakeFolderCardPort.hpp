#pragma once

#include <CapabilityFront/Folders/FolderCardPort.hpp>

#include <mutex>
#include <vector>

namespace CapabilityFront {

/// A card surface that answers one fixed outcome and records the requests it got.
class FakeFolderCardPort final : public FolderCardPort {
public:
    explicit FakeFolderCardPort(FolderCardOutcome outcome) : outcome_(std::move(outcome)) {}

    [[nodiscard]] FolderCardOutcome show(const FolderCardRequest& request) override {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        return outcome_;
    }

    [[nodiscard]] std::vector<FolderCardRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    const FolderCardOutcome outcome_;
    mutable std::mutex mutex_;
    std::vector<FolderCardRequest> requests_; // guarded by mutex_
};

} // namespace CapabilityFront
