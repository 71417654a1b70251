#pragma once

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Task.hpp>
#include <Platform/Foundation/UUID.hpp>
#include <Platform/RichText/Color.hpp>
#include <Platform/Views/Animation.hpp>
#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Point.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace RuvoDesignKit {

/// The animated backdrop of the input area: five large blurred blobs that drift along a route on a timer while the
/// summed voice level stays at or above a noise threshold, take their opacity from their level, and may fade out
/// one after another. The levels are read through a binding and never written. Main thread only; the timings run
/// on the injected clock and land on the main actor's executor.
class AnimationInputBackgroundModel {
public:
    enum class RouteType { mesh, oval };

    /// One blob. Positions are unit coordinates of the view, (0.5, 0.5) its centre, y downwards.
    struct Item {
        Platform::Foundation::UUID id;
        Platform::Views::Point position;
        Platform::RichText::Color color;
        double value = 0;
        double radius = 0;
        double angle = 0;
        friend bool operator==(const Item&, const Item&) = default;
    };

    struct Configuration {
        /// Seconds between two drift steps.
        double movingTimerInterval = 1;
        /// Seconds of one drift step's animation, and the delay before the first fade-out.
        double movingDuration = 1;
        /// Seconds of the animation that brings new levels into the blobs.
        double animationDuration = 0.2;
        double blurRadius = 40;
        /// Compared with the sum of all levels at each tick.
        float noiceCoefficient = 0;
        RouteType routeType = RouteType::oval;
        /// Whether the blobs fade out one after another once the view has appeared.
        bool isRemovingAfter = false;
    };

    /// Told after every change of the blobs or their visibility, with the animation the change came in.
    using Changed = std::function<void(const std::optional<Platform::Views::Animation>& animation)>;

    static constexpr int itemCount = 5;
    static constexpr double itemRadius = 100;
    static constexpr double fadeOutStagger = 0.3;
    static constexpr double fadeOutDuration = 0.3;

    AnimationInputBackgroundModel(Configuration configuration, Platform::Views::Binding<std::vector<float>> levels,
                                  std::shared_ptr<const Platform::Concurrency::Clock> clock);
    /// Without levels: a constant empty array.
    AnimationInputBackgroundModel(Configuration configuration,
                                  std::shared_ptr<const Platform::Concurrency::Clock> clock);
    /// Cancels the schedules still waiting and waits for them to end: nothing outlives the model.
    ~AnimationInputBackgroundModel();
    AnimationInputBackgroundModel(const AnimationInputBackgroundModel&) = delete;
    AnimationInputBackgroundModel& operator=(const AnimationInputBackgroundModel&) = delete;

    [[nodiscard]] const Configuration& configuration() const { return configuration_; }
    [[nodiscard]] const std::vector<Item>& items() const { return items_; }
    /// The blobs drawn; none before the first appearance.
    [[nodiscard]] const std::set<int>& visibleItemIndices() const { return visibleItemIndices_; }
    void setOnChange(Changed onChange) { onChange_ = std::move(onChange); }

    /// The view appeared: every blob becomes visible, the fade-outs are scheduled (when enabled), one drift step
    /// runs at once and a repeating tick starts. Nothing earlier is cancelled, so a second appearance while a tick
    /// still runs adds a second one, as the view toolkit's timers would.
    void appeared();
    /// The view disappeared: changes nothing; scheduled fade-outs and a running tick go on.
    void disappeared() {}
    /// The levels binding may have changed: when it reads other levels than before, each blob takes the level at its
    /// index, inside `animationDuration`. Ignored before the first appearance; blobs beyond the end of a shorter array
    /// keep their value.
    void levelsChanged();
    /// One step along the route for every blob, inside `movingDuration`.
    void drift();

    /// Whether a tick is still waiting: it ends at the first tick whose level sum is below the threshold or NaN.
    [[nodiscard]] bool isTicking() const;
    /// How many drift steps ran since creation.
    [[nodiscard]] int driftCount() const { return driftCount_; }

    /// max(value, 0.7): a blob is never drawn fainter than 0.7.
    [[nodiscard]] static double drawnOpacity(double value);
    /// The five blobs as made: colours gradient1 to gradient5, angle k × 2π/5 on the inner ellipse, value 0.
    [[nodiscard]] static std::vector<Item> initialItems();

private:
    struct Ticker;
    void notify(const std::optional<Platform::Views::Animation>& animation);
    void fadeOut(int index);
    void tick(const std::shared_ptr<Ticker>& ticker);
    void pruneFinished();

    Configuration configuration_;
    Platform::Views::Binding<std::vector<float>> levels_;
    std::shared_ptr<const Platform::Concurrency::Clock> clock_;
    std::vector<Item> items_;
    std::set<int> visibleItemIndices_;
    /// The levels as last read, to tell a change from a repeated report.
    std::vector<float> lastLevels_;
    bool hasAppeared_ = false;
    int driftCount_ = 0;
    Changed onChange_;
    std::vector<std::shared_ptr<Ticker>> tickers_;
    std::vector<Platform::Concurrency::Task<void>> schedules_;
    struct Alive {};
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
};

} // namespace RuvoDesignKit
