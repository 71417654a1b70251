#pragma once

#include <RuvoUIExtensions/Effects/DebouncedHoverModifier.hpp>

#include <Platform/Concurrency/Clock.hpp>
#include <Platform/Concurrency/Duration.hpp>

#include <QObject>

#include <memory>

class QWidget;

namespace RuvoUIExtensions {

/// Feeds a `DebouncedHoverModifier` from a widget's enter and leave events. Owned by the widget; a delivery still
/// waiting when the widget is destroyed arrives to nothing.
class DebouncedHover final : public QObject {
public:
    DebouncedHover(QWidget& widget, DebouncedHoverModifier modifier);

    [[nodiscard]] const DebouncedHoverModifier& modifier() const { return modifier_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DebouncedHoverModifier modifier_;
    bool hovering_ = false;
};

/// Calls `action` with whether the pointer is over `widget` once that has held for `delay`, inside the default
/// animation. Removing the widget from its window does not cancel a waiting delivery; destroying it does.
DebouncedHover& onDebouncedHover(QWidget& widget, Platform::Concurrency::Duration delay,
                                 DebouncedHoverModifier::Action action,
                                 std::shared_ptr<const Platform::Concurrency::Clock> clock = nullptr);

} // namespace RuvoUIExtensions
