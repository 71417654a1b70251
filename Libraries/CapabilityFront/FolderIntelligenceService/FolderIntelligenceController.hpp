#pragma once

#include <CapabilityFront/FolderIntelligenceService/FolderIntelligenceParts.hpp>

#include <functional>
#include <mutex>
#include <optional>

namespace CapabilityFront {

/// Builds the service's parts on first need and keeps them for its life.
class FolderIntelligenceController {
public:
    using StartAction = std::function<void()>;
    /// Runs a start; the service's recovers from a rejected key.
    using StartingIndex = std::function<void(const StartAction&)>;
    using MakeParts = std::function<FolderIntelligenceParts()>;

    FolderIntelligenceController(StartingIndex startingIndex, MakeParts makeParts)
        : startingIndex_(std::move(startingIndex)), makeParts_(std::move(makeParts)) {}

    [[nodiscard]] const StartingIndex& startingIndex() const { return startingIndex_; }

    /// The built parts, building them when there are none; a failed build stores nothing. The lock is never held
    /// while building.
    [[nodiscard]] FolderIntelligenceParts parts() {
        if (auto built = builtParts()) {
            return *built;
        }
        auto made = makeParts_();
        std::lock_guard guard(lock_);
        builtParts_ = made;
        return made;
    }
    /// The parts when built; never builds.
    [[nodiscard]] std::optional<FolderIntelligenceParts> builtParts() const {
        std::lock_guard guard(lock_);
        return builtParts_;
    }

private:
    StartingIndex startingIndex_;
    MakeParts makeParts_;
    mutable std::mutex lock_;
    std::optional<FolderIntelligenceParts> builtParts_; // guarded by lock_
};

} // namespace CapabilityFront
