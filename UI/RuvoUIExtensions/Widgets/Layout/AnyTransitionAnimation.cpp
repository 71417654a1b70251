#include <RuvoUIExtensions/Widgets/Layout/AnyTransitionAnimation.hpp>

#include <RuvoUIExtensions/Widgets/Layout/SizeReader.hpp>
#include <RuvoUIExtensions/Widgets/Layout/TransformEffect.hpp>

#include <Platform/Views/Binding.hpp>
#include <Platform/Views/WithAnimation.hpp>

#include <QLayout>
#include <QPointer>
#include <QSizeF>
#include <QVariantAnimation>
#include <QWidget>

namespace RuvoUIExtensions {

using Platform::Views::Size;

namespace {

// The widget's measured size as its vertical transition knows it.
constexpr const char* viewSizeProperty = "ruvoTransitionViewSize";

Size viewSize(const QWidget& widget) {
    const QSizeF size = widget.property(viewSizeProperty).toSizeF();
    return {size.width(), size.height()};
}

/// Starts the view size at zero and has a size reader keep it; the reader is the widget's child, so the binding
/// never outlives the widget.
void readViewSize(QWidget& widget, bool startOver) {
    const bool reading = widget.property(viewSizeProperty).isValid();
    if (reading && !startOver) {
        return;
    }
    widget.setProperty(viewSizeProperty, QSizeF(0, 0));
    if (reading) {
        return;
    }
    QWidget* owner = &widget;
    readSize(widget,
             Platform::Views::Binding<Size>(
                 [owner] { return viewSize(*owner); },
                 [owner](Size size) { owner->setProperty(viewSizeProperty, QSizeF(size.width, size.height)); }));
}

QVariantAnimation* slide(TransformEffect& effect, double offset, const Platform::Views::Animation& animation,
                         std::function<void()> completion = {}) {
    const QPointF target(effect.offset().x(), offset);
    Platform::Views::withAnimation(
        animation, [&] { effect.driver().setValue(effect, "offset", target); }, std::move(completion));
    return effect.driver().running(effect, "offset");
}

} // namespace

QVariantAnimation* insertAnimated(QWidget& container, QWidget& widget, const AnyTransition& transition,
                                  const Platform::Views::Animation& animation) {
    auto& effect = TransformEffect::on(widget);
    // The start is taken at once, also inside a caller's animation.
    Platform::Views::withAnimation(std::nullopt, [&] {
        effect.driver().setValue(effect, "offset", QPointF(effect.offset().x(), transition.insertionStartOffset()));
    });
    readViewSize(widget, true);
    if (auto* layout = container.layout()) {
        layout->addWidget(&widget);
    } else {
        widget.setParent(&container);
    }
    widget.show();
    return slide(effect, transition.identity.offset(), animation);
}

QVariantAnimation* removeAnimated(QWidget& widget, const AnyTransition& transition,
                                  const Platform::Views::Animation& animation) {
    readViewSize(widget, false);
    auto& effect = TransformEffect::on(widget);
    QPointer<QWidget> guarded(&widget);
    return slide(effect, transition.removalEndOffset(viewSize(widget)), animation, [guarded] {
        if (guarded) {
            guarded->deleteLater();
        }
    });
}

} // namespace RuvoUIExtensions
