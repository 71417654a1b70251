#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace Platform::ViewToolkit {

/// A view controller handed across the module border: the widget of a screen. The handle owns the widget while it
/// has no parent; once the host embeds it, the parent owns it, and the handle only follows it.
class ViewController {
public:
    explicit ViewController(std::unique_ptr<QWidget> widget) : widget_(widget.release()) {}
    ~ViewController() {
        if (widget_ != nullptr && widget_->parent() == nullptr) {
            delete widget_.data();
        }
    }
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    /// Null once a parent that took it over has destroyed it.
    [[nodiscard]] QWidget* widget() const { return widget_.data(); }

private:
    QPointer<QWidget> widget_;
};

/// An image handed across the module border.
class Image {
public:
    explicit Image(QIcon icon) : icon_(std::move(icon)) {}
    [[nodiscard]] const QIcon& icon() const { return icon_; }

private:
    QIcon icon_;
};

} // namespace Platform::ViewToolkit
