#pragma once

#include <Platform/RichText/Color.hpp>

class QPainter;
class QRectF;
class QWidget;

namespace RuvoComponents {

/// The look of a suggestion chip: the button hover colour behind the label while the pointer is over it, the thin
/// window colour otherwise, under a 10-point corner.
class SuggestionButtonStyle {
public:
    static constexpr double cornerRadius = 10;

    [[nodiscard]] bool isHovered() const { return isHovered_; }
    /// The pointer entered (true) or left (false) the label.
    void setHovered(bool hovered) { isHovered_ = hovered; }
    [[nodiscard]] const Platform::RichText::Color& backgroundColor() const;
    /// Fills `rect` of `widget` with the background.
    void paintBackground(QPainter& painter, const QRectF& rect, const QWidget& widget) const;

private:
    bool isHovered_ = false;
};

} // namespace RuvoComponents
