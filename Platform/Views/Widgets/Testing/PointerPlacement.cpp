#include <Platform/Views/Widgets/Testing/PointerPlacement.hpp>

#include <QCursor>

namespace Platform::Views {

PointerPlacement::PointerPlacement() : saved_(QCursor::pos()) {}

PointerPlacement::PointerPlacement(QPoint at) : PointerPlacement() {
    moveTo(at);
}

PointerPlacement::~PointerPlacement() {
    // Moving the pointer sends enter and leave events to the windows it crosses: only when it has moved.
    if (QCursor::pos() != saved_) {
        QCursor::setPos(saved_);
    }
}

void PointerPlacement::moveTo(QPoint at) const {
    QCursor::setPos(at);
}

} // namespace Platform::Views
