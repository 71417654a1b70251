/*
 * Moves, shows and fades the blobs on the main thread and reports the changes through one
 * callback, so a view can redraw with the given animation. Appearing starts background tasks that
 * sleep on the injected clock and post their work back to the main actor. A repeating tick reads
 * the levels: a loud enough sum drifts the blobs one step, a quieter one ends that tick for good
 * until the next appearance. Level changes take a separate path, which sets the blobs' values and
 * leaves the route alone.
 */
#include <RuvoDesignKit/InputVisuals/AnimationInputBackgroundModel.hpp>

#include <RuvoDesignKit/Tokens/AppColor.hpp>

#include <Platform/Concurrency/Duration.hpp>
#include <Platform/Concurrency/MainActor.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace RuvoDesignKit {

using Platform::Concurrency::Duration;
using Platform::Concurrency::MainActor;
using Platform::Concurrency::Task;
using Platform::Views::Animation;

namespace {

constexpr double startStep = 2 * std::numbers::pi / AnimationInputBackgroundModel::itemCount;
// A tenth of a turn, so an oval drift comes back to its starting point after ten steps.
constexpr double driftStep = std::numbers::pi / 5;
constexpr double meshStep = 0.25;
/// The shortest repeat interval of the toolkit's timers; a shorter or non-positive one would spin.
constexpr double shortestInterval = 0.0001;

// Walks the border of the unit square: right along y = 0, down x = 1, left along y = 1, up x = 0.
// From (0.75, 0) it goes to (1, 0), then to (1, 0.25), because a corner fails the test of the edge
// it completes and falls to the next one. The exact comparisons hold since 0.25 has an exact
// binary form and the clamps land on 0 or 1. A point off the border is returned as it is.
Platform::Views::Point meshStepFrom(Platform::Views::Point p) {
    if (p.y == 0 && p.x < 1) {
        return {std::min(p.x + meshStep, 1.0), p.y};
    }
    if (p.x == 1 && p.y < 1) {
        return {p.x, std::min(p.y + meshStep, 1.0)};
    }
    if (p.y == 1 && p.x > 0) {
        return {std::max(p.x - meshStep, 0.0), p.y};
    }
    if (p.x == 0 && p.y > 0) {
        return {p.x, std::max(p.y - meshStep, 0.0)};
    }
    return p;
}

} // namespace

/// One repeating tick: ended at the first tick below the threshold. `ended` and `task` are main-thread state.
struct AnimationInputBackgroundModel::Ticker {
    bool ended = false;
    std::optional<Task<void>> task;
};

// The last levels are read through the levels_ member, since the parameter has been moved from;
// levels_ must therefore stay declared before lastLevels_.
AnimationInputBackgroundModel::AnimationInputBackgroundModel(Configuration configuration,
                                                             Platform::Views::Binding<std::vector<float>> levels,
                                                             std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : configuration_(configuration), levels_(std::move(levels)), clock_(std::move(clock)), items_(initialItems()),
      lastLevels_(levels_.get()) {}

AnimationInputBackgroundModel::AnimationInputBackgroundModel(Configuration configuration,
                                                             std::shared_ptr<const Platform::Concurrency::Clock> clock)
    : AnimationInputBackgroundModel(configuration, Platform::Views::Binding<std::vector<float>>::constant({}),
                                    std::move(clock)) {}

// Everything is cancelled before anything is waited for, so the waits overlap instead of adding
// up. Closures already queued on the main actor may run after this; they find alive_ expired and
// leave the model untouched.
AnimationInputBackgroundModel::~AnimationInputBackgroundModel() {
    // The schedules only sleep and post: cancelled, each ends at once and posts nothing more.
    for (const auto& schedule : schedules_) {
        schedule.cancel();
    }
    for (const auto& ticker : tickers_) {
        ticker->task->cancel();
    }
    for (const auto& schedule : schedules_) {
        (void)schedule.result();
    }
    for (const auto& ticker : tickers_) {
        (void)ticker->task->result();
    }
}

std::vector<AnimationInputBackgroundModel::Item> AnimationInputBackgroundModel::initialItems() {
    const std::array<const Platform::RichText::Color*, itemCount> colors{
        &AppColor::DynamicInput::gradient1(), &AppColor::DynamicInput::gradient2(),
        &AppColor::DynamicInput::gradient3(), &AppColor::DynamicInput::gradient4(),
        &AppColor::DynamicInput::gradient5()};
    std::vector<Item> items;
    for (int k = 0; k < itemCount; ++k) {
        // Blob 0 starts at angle 0, at (0.7, 0.5); the others follow 72 degrees apart.
        const double angle = startStep * k;
        items.push_back({Platform::Foundation::UUID::random(),
                         {0.5 + 0.2 * std::cos(angle), 0.5 + 0.1 * std::sin(angle)},
                         *colors[std::size_t(k)],
                         0,
                         itemRadius,
                         angle});
    }
    return items;
}

double AnimationInputBackgroundModel::drawnOpacity(double value) {
    return std::max(value, 0.7);
}

void AnimationInputBackgroundModel::notify(const std::optional<Animation>& animation) {
    if (onChange_) {
        onChange_(animation);
    }
}

void AnimationInputBackgroundModel::appeared() {
    hasAppeared_ = true;
    pruneFinished();
    visibleItemIndices_.clear();
    for (int index = 0; index < int(items_.size()); ++index) {
        visibleItemIndices_.insert(index);
    }
    // The blobs show without animation first; the drift below then reports its own animated
    // change.
    notify(std::nullopt);

    const auto start = clock_->now();
    const std::weak_ptr<Alive> alive = alive_;
    // The closures use this raw pointer on the main thread, and only after locking alive. The
    // destructor runs on that thread too, so the model cannot go away between the check and the
    // use.
    auto* self = this;
    if (configuration_.isRemovingAfter && !items_.empty()) {
        schedules_.emplace_back(
            [clock = clock_, start, alive, self, delay = configuration_.movingDuration, count = int(items_.size())] {
                for (int index = 0; index < count; ++index) {
                    // Deadlines count from the appearance, not from the previous wake-up, so
                    // delays do not add up. With a delay of 1 the five blobs go at 1.0, 1.3, 1.6,
                    // 1.9 and 2.2 seconds.
                    clock->sleepUntil(start + Duration::seconds(delay + index * fadeOutStagger));
                    MainActor::enqueue([alive, self, index] {
                        if (alive.lock()) {
                            self->fadeOut(index);
                        }
                    });
                }
            });
    }

    drift();

    auto ticker = std::make_shared<Ticker>();
    // The ticker owns the task, so a strong pointer inside the task would keep both alive in a
    // cycle.
    const std::weak_ptr<Ticker> weakTicker = ticker;
    const double interval = std::max(configuration_.movingTimerInterval, shortestInterval);
    ticker->task.emplace([clock = clock_, start, alive, self, weakTicker, interval] {
        // The loop has no exit condition of its own and relies on the task being cancelled.
        for (std::int64_t count = 1;; ++count) {
            clock->sleepUntil(start + Duration::seconds(interval * double(count)));
            MainActor::enqueue([alive, self, weakTicker] {
                if (!alive.lock()) {
                    return;
                }
                if (auto ticker = weakTicker.lock()) {
                    self->tick(ticker);
                }
            });
        }
    });
    // Stored once its task is set, which lets the other methods dereference the task unchecked.
    tickers_.push_back(std::move(ticker));
}

void AnimationInputBackgroundModel::tick(const std::shared_ptr<Ticker>& ticker) {
    // Ticks already queued when an earlier one ended the timer do nothing.
    if (ticker->ended) {
        return;
    }
    const auto levels = levels_.get();
    const float sum = std::accumulate(levels.begin(), levels.end(), 0.0F);
    // Without levels the sum is 0, which still meets the default threshold of 0, so the blobs keep
    // drifting.
    if (sum >= configuration_.noiceCoefficient) {
        drift();
        return;
    }
    // Set at once because cancelling does not take back ticks already posted.
    ticker->ended = true;
    ticker->task->cancel();
}

bool AnimationInputBackgroundModel::isTicking() const {
    return std::ranges::any_of(tickers_, [](const auto& ticker) { return !ticker->ended; });
}

void AnimationInputBackgroundModel::pruneFinished() {
    std::erase_if(schedules_, [](const Task<void>& schedule) { return schedule.isFinished(); });
    // An ended ticker stays until its task has finished too, so the destructor can still wait for
    // it.
    std::erase_if(tickers_, [](const auto& ticker) { return ticker->ended && ticker->task->isFinished(); });
}

void AnimationInputBackgroundModel::fadeOut(int index) {
    // Schedules from two appearances can reach the same index; the one that finds it already gone
    // reports nothing.
    if (visibleItemIndices_.erase(index) > 0) {
        notify(Animation::easeInOut(fadeOutDuration));
    }
}

void AnimationInputBackgroundModel::drift() {
    for (auto& item : items_) {
        switch (configuration_.routeType) {
        case RouteType::oval:
            item.angle += driftStep;
            item.position = {0.5 + 0.4 * std::cos(item.angle), 0.5 + 0.2 * std::sin(item.angle)};
            break;
        case RouteType::mesh:
            item.position = meshStepFrom(item.position);
            break;
        }
    }
    ++driftCount_;
    notify(Animation::easeInOut(configuration_.movingDuration));
}

void AnimationInputBackgroundModel::levelsChanged() {
    auto levels = levels_.get();
    if (levels == lastLevels_) {
        return;
    }
    lastLevels_ = levels;
    if (!hasAppeared_) {
        return;
    }
    const std::size_t count = std::min(levels.size(), items_.size());
    for (std::size_t index = 0; index < count; ++index) {
        items_[index].value = double(levels[index]);
    }
    notify(Animation::easeInOut(configuration_.animationDuration));
}

} // namespace RuvoDesignKit
