#include <RuvoUIExtensions/Widgets/Effects/AdaptiveBlendEffects.hpp>

#include <RuvoUIExtensions/Effects/AdaptiveBlend.hpp>
#include <RuvoUIExtensions/Widgets/Layout/TransformEffect.hpp>

#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QEvent>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <utility>

namespace RuvoUIExtensions {

namespace {

/// Runs `refresh` now and whenever the widget's environment may have changed.
class EnvironmentFollower final : public QObject {
public:
    EnvironmentFollower(QWidget& widget, std::function<void(QWidget&)> refresh)
        : QObject(&widget), widget_(widget), refresh_(std::move(refresh)) {
        widget.installEventFilter(this);
        refresh_(widget_);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == Platform::Views::EnvironmentChange::eventType() || event->type() == QEvent::Show) {
            refresh_(widget_);
        }
        return false;
    }

private:
    QWidget& widget_;
    std::function<void(QWidget&)> refresh_;
};

} // namespace

void adaptiveBlendMode(QWidget& widget, bool enabled) {
    if (!enabled) {
        return;
    }
    new EnvironmentFollower(widget, [](QWidget& target) { // the widget owns it
        TransformEffect::on(target).setBlendMode(adaptiveBlendMode(true, Platform::Views::environment(target)));
    });
}

void adaptiveBlendMode(QWidget& widget, Platform::Views::ColorScheme scheme) {
    TransformEffect::on(widget).setBlendMode(adaptiveBlendMode(scheme));
}

void provideAdaptiveBlendMode(QWidget& widget) {
    new EnvironmentFollower(widget, [](QWidget& provider) { // the widget owns it
        auto values = Platform::Views::ownEnvironment(provider);
        const auto current = adaptiveBlendMode(values);
        AdaptiveBlendModeProvider::reading(Platform::Views::environment(provider)).provide(values);
        // Setting it notifies the subtree, this widget too: only a new mode is set.
        if (adaptiveBlendMode(values) != current) {
            Platform::Views::setOwnEnvironment(provider, std::move(values));
        }
    });
}

void background(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(widget.backgroundRole(), color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
    adaptiveBlendMode(widget, true);
}

} // namespace RuvoUIExtensions
