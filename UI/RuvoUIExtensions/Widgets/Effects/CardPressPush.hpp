#pragma once

#include <RuvoUIExtensions/Effects/CardPressPushModifier.hpp>

#include <QObject>

class QWidget;

namespace RuvoUIExtensions {

/// Drives a `CardPressPushModifier` from the mouse presses, moves and releases aimed at a widget or any widget
/// inside it, and draws its scale as the widget's `TransformEffect` about its centre. The events are observed by
/// an application event filter and never consumed, so buttons inside keep working. Owned by the widget.
class CardPressPush final : public QObject {
public:
    explicit CardPressPush(QWidget& widget);
    ~CardPressPush() override;

    [[nodiscard]] const CardPressPushModifier& modifier() const { return modifier_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool isInside(const QObject* watched) const;

    QWidget& widget_;
    CardPressPushModifier modifier_;
    bool dragging_ = false;
};

/// Gives `widget` a short poke when it is pressed; answers the driver, which the widget owns.
CardPressPush& cardPressPush(QWidget& widget);

} // namespace RuvoUIExtensions
