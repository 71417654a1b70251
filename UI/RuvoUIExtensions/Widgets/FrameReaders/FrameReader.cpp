#include <RuvoUIExtensions/Widgets/FrameReaders/FrameReader.hpp>

#include <QEvent>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace RuvoUIExtensions {

using Platform::Views::Rect;

namespace {

constexpr const char* nameProperty = "ruvoCoordinateSpaceName";

Rect rectAt(QPoint origin, QSize size) {
    return {static_cast<double>(origin.x()), static_cast<double>(origin.y()), static_cast<double>(size.width()),
            static_cast<double>(size.height())};
}

} // namespace

void setCoordinateSpaceName(QWidget& widget, const std::string& name) {
    widget.setProperty(nameProperty, QString::fromStdString(name));
}

FrameReader::FrameReader(QWidget& widget, Platform::Views::Binding<Rect> frame, CoordinateSpace space)
    : QObject(&widget), widget_(widget), reading_(std::move(frame)), space_(std::move(space)) {
    watchAncestors();
    if (widget_.isVisible()) {
        reading_.appeared(this->frame());
    }
}

Rect FrameReader::frame() const {
    switch (space_.kind) {
    case CoordinateSpace::Kind::local:
        return rectAt({0, 0}, widget_.size());
    case CoordinateSpace::Kind::named: {
        const QString name = QString::fromStdString(space_.name);
        for (QWidget* ancestor = widget_.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
            if (ancestor->property(nameProperty).toString() == name) {
                return rectAt(widget_.mapTo(ancestor, QPoint(0, 0)), widget_.size());
            }
        }
        break;
    }
    case CoordinateSpace::Kind::global:
        break;
    }
    return rectAt(widget_.mapTo(widget_.window(), QPoint(0, 0)), widget_.size());
}

void FrameReader::watchAncestors() {
    for (const auto& watched : watched_) {
        if (watched) {
            watched->removeEventFilter(this);
        }
    }
    watched_.clear();
    for (QWidget* current = &widget_; current; current = current->parentWidget()) {
        current->installEventFilter(this);
        watched_.emplace_back(current);
    }
}

bool FrameReader::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (watched == &widget_) {
            reading_.appeared(frame());
        }
        break;
    case QEvent::Hide:
        if (watched == &widget_) {
            reading_.disappeared();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        reading_.changed(frame());
        break;
    case QEvent::ParentChange:
        watchAncestors();
        reading_.changed(frame());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

FrameReader& readFrame(QWidget& widget, Platform::Views::Binding<Rect> frame, CoordinateSpace coordinateSpace) {
    return *new FrameReader(widget, std::move(frame), std::move(coordinateSpace));
}

} // namespace RuvoUIExtensions
