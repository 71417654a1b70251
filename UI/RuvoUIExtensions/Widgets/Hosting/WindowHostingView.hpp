#pragma once

#include <QWidget>

#include <functional>

namespace RuvoUIExtensions {

/// The widget that puts a window's content into it: one root widget filling it. It takes focus by a click, never by
/// Tab (it draws no focus). A click into an inactive window already reaches its target on X11 (no first click is
/// swallowed), so taking the first mouse click needs nothing here. Main thread only.
class WindowHostingView : public QWidget {
    Q_OBJECT

public:
    /// Takes `rootView` (not null) as its child.
    explicit WindowHostingView(QWidget* rootView, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* rootView() const { return rootView_; }

    /// Called once after each invalidation of the content's size, that is after the host's own handling of the
    /// layout request that follows the root widget's `updateGeometry()`. None at first; replaceable at any time.
    /// Held strongly: a callback that refers back to the host's owner should hold the owner weakly.
    void setOnIntrinsicContentSizeInvalidation(std::function<void()> callback);
    [[nodiscard]] const std::function<void()>& onIntrinsicContentSizeInvalidation() const;

protected:
    bool event(QEvent* event) override;

private:
    QWidget* rootView_;
    std::function<void()> onIntrinsicContentSizeInvalidation_;
};

} // namespace RuvoUIExtensions
