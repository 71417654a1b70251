#include <RuvoUIExtensions/Widgets/Layout/SizeReader.hpp>

#include <QEvent>
#include <QWidget>

#include <utility>

namespace RuvoUIExtensions {

using Platform::Views::Size;

namespace {

Size sizeOf(const QWidget& widget) {
    return {static_cast<double>(widget.width()), static_cast<double>(widget.height())};
}

} // namespace

SizeReader::SizeReader(QWidget& widget, SizeReading reading)
    : QObject(&widget), widget_(widget), reading_(std::move(reading)) {
    widget.installEventFilter(this);
    if (widget.isVisible()) {
        reading_.appeared(sizeOf(widget));
    }
}

bool SizeReader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &widget_) {
        switch (event->type()) {
        case QEvent::Show:
            reading_.appeared(sizeOf(widget_));
            break;
        case QEvent::Resize:
            // Resizes before the first show are not changes; the reading ignores them.
            reading_.measured(sizeOf(widget_));
            break;
        case QEvent::Hide:
            reading_.disappeared();
            break;
        default:
            break;
        }
    }
    return false;
}

SizeReader& readSize(QWidget& widget, Platform::Views::Binding<Size> binding,
                     std::optional<Platform::Views::Animation> animation) {
    return *new SizeReader(widget, SizeReading::readSize(std::move(binding), std::move(animation)));
}

SizeReader& readSize(QWidget& widget, SizeReading::Action action) {
    return *new SizeReader(widget, SizeReading::readSize(std::move(action)));
}

SizeReader& readWidth(QWidget& widget, Platform::Views::Binding<double> binding) {
    return *new SizeReader(widget, SizeReading::readWidth(std::move(binding)));
}

SizeReader& readHeight(QWidget& widget, Platform::Views::Binding<double> binding) {
    return *new SizeReader(widget, SizeReading::readHeight(std::move(binding)));
}

SizeReader& readBiggestSize(QWidget& widget, SizeReading::Action action) {
    return *new SizeReader(widget, SizeReading::readBiggestSize(std::move(action)));
}

} // namespace RuvoUIExtensions
