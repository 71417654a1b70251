#include <RuvoDesignKit/Windows/Widgets/OverlayWindow.hpp>

#include <RuvoDesignKit/Windows/Widgets/EventMonitorModifier.hpp>

#include <RuvoUIExtensions/Widgets/Displays/QtDisplayList.hpp>

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QVariant>

#include <algorithm>

namespace {

/// The tag as stored in the widget's property.
struct OverlayWindowTag {
    std::optional<RuvoDesignKit::OverlayWindowIdentifier> identifier;
};

constexpr const char* tagProperty = "ruvoOverlayWindowID";

} // namespace

Q_DECLARE_METATYPE(OverlayWindowTag)

namespace RuvoDesignKit {

OverlayWindow::OverlayWindow(std::function<void()> onClose) : onClose_(std::move(onClose)) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose, false);

    new EventMonitorModifier(
        *this, {EventMask::leftMouseDown | EventMask::rightMouseDown},
        [self = QPointer(this)](QEvent&) {
            if (self) {
                self->handleOutsideClick();
            }
            return EventMonitorAnswer::pass();
        },
        false);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationInactive || state == Qt::ApplicationHidden) {
            closeAndNotify();
        }
    });
}

void OverlayWindow::setLevel(int level) {
    level_ = level;
    setWindowFlag(Qt::WindowStaysOnTopHint, level > 0);
}

void OverlayWindow::setHasShadow(bool hasShadow) {
    hasShadow_ = hasShadow;
    setWindowFlag(Qt::NoDropShadowWindowHint, !hasShadow);
}

void OverlayWindow::setIgnoredOutsideClickFrames(std::vector<Platform::Views::Rect> frames) {
    ignoredOutsideClickFrames_ = std::move(frames);
}

void OverlayWindow::handleOutsideClick() {
    const QPoint pointer = QCursor::pos();
    if (frameGeometry().contains(pointer)) {
        return;
    }
    const auto point = RuvoUIExtensions::QtDisplayList::screenRect(QRect(pointer, QSize(0, 0))).origin;
    if (std::ranges::any_of(ignoredOutsideClickFrames_, [&](const auto& frame) { return frame.contains(point); })) {
        return;
    }
    closeAndNotify();
}

void OverlayWindow::closeAndNotify() {
    const QPointer self(this);
    close();
    if (self && onClose_) {
        const auto onClose = onClose_; // a copy: closing may take this window down
        onClose();
    }
}

void setOverlayWindowID(QWidget& window, const std::optional<OverlayWindowIdentifier>& identifier) {
    if (!identifier) {
        window.setProperty(tagProperty, QVariant());
        return;
    }
    window.setProperty(tagProperty, QVariant::fromValue(OverlayWindowTag{identifier}));
}

std::optional<OverlayWindowIdentifier> overlayWindowID(const QWidget& window) {
    const QVariant value = window.property(tagProperty);
    if (value.metaType() != QMetaType::fromType<OverlayWindowTag>()) {
        return std::nullopt;
    }
    return value.value<OverlayWindowTag>().identifier;
}

} // namespace RuvoDesignKit
