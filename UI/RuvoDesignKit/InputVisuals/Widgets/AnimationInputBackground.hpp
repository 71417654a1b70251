#pragma once

#include <RuvoDesignKit/InputVisuals/AnimationInputBackgroundModel.hpp>

#include <Platform/Views/Widgets/AnimationDriver.hpp>

#include <QPointF>
#include <QWidget>

#include <memory>
#include <vector>

namespace Platform::Concurrency {
class Clock;
}

namespace RuvoDesignKit {

/// The animated backdrop of five blurred blobs over the whole widget: each visible blob a circle of radius 100 at
/// (width × x, height × y), at opacity max(value, 0.7), softened by `blurRadius` (a pre-blurred radial gradient,
/// the classic look). Shown, it runs the model's appearance; changes ease in with the model's animations.
class AnimationInputBackground final : public QWidget {
public:
    using Configuration = AnimationInputBackgroundModel::Configuration;

    /// On the continuous clock unless one is given.
    AnimationInputBackground(Configuration configuration, Platform::Views::Binding<std::vector<float>> animationData,
                             std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr,
                             QWidget* parent = nullptr);
    explicit AnimationInputBackground(Configuration configuration,
                                      std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr,
                                      QWidget* parent = nullptr);

    [[nodiscard]] AnimationInputBackgroundModel& model() { return *model_; }
    /// Reads the levels again (the owner calls it after changing them).
    void levelsChanged() { model_->levelsChanged(); }

    /// A blob as drawn at this moment: its centre in widget points and its opacity (0 once faded out).
    struct DrawnBlob {
        QPointF center;
        double opacity = 0;
    };
    [[nodiscard]] std::vector<DrawnBlob> drawnBlobs() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Shown {
        QPointF position;
        double opacity = 0;
        double visibility = 0;
    };
    void follow(const std::optional<Platform::Views::Animation>& animation);
    void animateTo(std::size_t index, const Shown& target, const Platform::Views::Animation& animation);

    std::unique_ptr<AnimationInputBackgroundModel> model_;
    std::vector<Shown> shown_;
    Platform::Views::AnimationDriver driver_;
};

} // namespace RuvoDesignKit
