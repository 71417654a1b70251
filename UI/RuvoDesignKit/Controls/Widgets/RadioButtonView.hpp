#pragma once

#include <RuvoDesignKit/Controls/RadioButtonLook.hpp>

#include <QWidget>

namespace RuvoDesignKit {

/// The 16-point round mark of a radio choice, selected or not; the ring follows the environment's colour scheme.
/// Reacts to nothing: the caller handles clicks beside it.
class RadioButtonView final : public QWidget {
public:
    explicit RadioButtonView(bool isSelected, QWidget* parent = nullptr);

    [[nodiscard]] bool isSelected() const { return isSelected_; }
    /// The look for the colour scheme the view sees now.
    [[nodiscard]] RadioButtonLook look() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isSelected_;
};

} // namespace RuvoDesignKit
