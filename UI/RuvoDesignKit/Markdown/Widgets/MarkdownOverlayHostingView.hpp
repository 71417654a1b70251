#pragma once

#include <Platform/Views/Rect.hpp>

#include <QWidget>

#include <memory>
#include <vector>

namespace RuvoDesignKit {

/// A layer over or under the text that takes clicks only inside its interactive rectangles, so that selection and
/// link clicks everywhere else reach the text view below. Without rectangles it is transparent for the mouse;
/// with some, its mask is their union. Its root widget fills it.
class MarkdownOverlayHostingView final : public QWidget {
    Q_OBJECT

public:
    explicit MarkdownOverlayHostingView(QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<Platform::Views::Rect>& interactiveRects() const noexcept {
        return interactiveRects_;
    }
    void setInteractiveRects(std::vector<Platform::Views::Rect> rects);

    /// Replaces the root widget, which the view owns and keeps at its own size.
    void setRootView(std::unique_ptr<QWidget> root);
    [[nodiscard]] QWidget* rootView() const noexcept { return root_; }

    /// The widget that takes a click at `point`: the ordinary answer inside an interactive rectangle, else none.
    [[nodiscard]] QWidget* hitTest(QPoint point) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyMask();

    std::vector<Platform::Views::Rect> interactiveRects_;
    QWidget* root_ = nullptr;
};

} // namespace RuvoDesignKit
