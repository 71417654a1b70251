#pragma once

#include <Platform/Cleaning/CleanQueueProgressValue.hpp>
#include <Platform/Cleaning/QueuedTaskProgress.hpp>

#include <optional>
#include <string>

namespace Platform::Cleaning {

/// One row of the cleaning queue, in the order of its fields.
struct CleanTaskProgress {
    /// The state a row shows.
    enum class State {
        waiting,
        inProgress,
        done,
        failed,
        cancelled,
    };
    [[nodiscard]] static State transform(QueuedTaskState state);

    /// An image asset of a resource bundle.
    struct Icon {
        std::string assetName;
        std::string bundleIdentifier;
        friend bool operator==(const Icon&, const Icon&) = default;
    };

    std::string title;
    std::string subtitle;
    Icon icon;
    int percentDone = 0;
    int detailCount = 0;
    CleanQueueProgressValue progressValue;
    std::optional<std::string> firstProgressLine;
    std::optional<std::string> secondProgressLine;
    State state = State::waiting;
    bool isHighlighted = false;

    friend bool operator==(const CleanTaskProgress&, const CleanTaskProgress&) = default;
};

inline CleanTaskProgress::State CleanTaskProgress::transform(QueuedTaskState state) {
    switch (state) {
    case QueuedTaskState::waiting:
        return State::waiting;
    case QueuedTaskState::running:
        return State::inProgress;
    case QueuedTaskState::finished:
        return State::done;
    case QueuedTaskState::failed:
        return State::failed;
    case QueuedTaskState::cancelled:
        return State::cancelled;
    }
    return State::waiting;
}

} // namespace Platform::Cleaning
