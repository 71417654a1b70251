#pragma once

#include <RuvoDesignKit/Buttons/Widgets/ButtonWidgets.hpp>
#include <RuvoDesignKit/Feedback/QuickActionViewModel.hpp>

#include <QWidget>

#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace Platform::Concurrency {
class Clock;
}

namespace RuvoDesignKit {

/// A plain symbol button of a quick-action row: the symbol secondary at rest, primary while hovered (its hover
/// eases out over 0.3 s), secondary whenever `isSelected` answers true, and scaled to 0.95 while pressed.
class RateOrCloseButton final : public KitButton {
public:
    /// `isSelected` is empty for close and mute buttons.
    RateOrCloseButton(SFSymbol symbol, std::function<bool()> isSelected, std::function<void()> action,
                      QWidget* parent = nullptr);

    void setSymbol(SFSymbol symbol);
    /// The symbol drawn, kept off screen: the button paints it, scaled while pressed.
    [[nodiscard]] SFImage* label() const { return label_.get(); }
    /// The colour token the label has now.
    [[nodiscard]] const Platform::RichText::Color& labelColor() const;
    [[nodiscard]] QSize sizeHint() const override;
    /// Restyles after the selection the closure answers may have changed.
    void selectionChanged() { stateChanged(); }

protected:
    [[nodiscard]] std::optional<Platform::Views::Animation> hoverAnimation() const override;
    void stateChanged() override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<bool()> isSelected_;
    std::unique_ptr<SFImage> label_;
};

/// One button of a quick-action row, by its model's kind, identified by the model's `id`. Its press runs the
/// model's action; it never selects or deselects the model, and redraws when the model's selection changes. Tracks
/// the pointer over itself (the close button with its cancel caption shows the caption only then).
class QuickActionView final : public QWidget {
public:
    QuickActionView(std::shared_ptr<QuickActionViewModel> model,
                    std::shared_ptr<const Platform::Concurrency::Clock> clock, QWidget* parent = nullptr);

    [[nodiscard]] const QuickActionViewModel& model() const { return *model_; }
    [[nodiscard]] bool isHovered() const { return isHovered_; }
    /// The control: a `GlassButton`, a `TitledGlassButton`, a `RateOrCloseButton` or the divider line.
    [[nodiscard]] QWidget* control() const { return control_; }

protected:
    bool event(QEvent* event) override;

private:
    void observeSelection();
    void applySelection();
    void setHovered(bool hovered);

    std::shared_ptr<QuickActionViewModel> model_;
    QWidget* control_ = nullptr;
    bool isHovered_ = false;
};

} // namespace RuvoDesignKit
