#pragma once

#include <RuvoDesignKit/InputVisuals/EqualizerModel.hpp>

#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Widgets/AnimationDriver.hpp>

#include <QWidget>

#include <vector>

namespace RuvoDesignKit {

/// The voice level as a row of thin vertical bars, centred vertically, one per level. Reads the levels through
/// the binding and never writes them; each bar eases to a new height over 0.2 s.
class EqualizerView final : public QWidget {
public:
    explicit EqualizerView(Platform::Views::Binding<std::vector<float>> equalizerData, QWidget* parent = nullptr);

    /// Reads the levels again (the owner calls it after changing them); bars whose level moved ease to it.
    void levelsChanged();
    /// The bars the levels give now.
    [[nodiscard]] const std::vector<EqualizerBar>& bars() const { return bars_; }
    /// The heights drawn at this moment, mid-animation included.
    [[nodiscard]] const std::vector<double>& drawnHeights() const { return drawnHeights_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Platform::Views::Binding<std::vector<float>> equalizerData_;
    std::vector<float> levels_;
    std::vector<EqualizerBar> bars_;
    std::vector<double> drawnHeights_;
    Platform::Views::AnimationDriver driver_;
};

} // namespace RuvoDesignKit
