#include <Platform/Views/Widgets/DrawnAccessibleWidget.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>

namespace Platform::Views {

QRect DrawnAccessibleWidget::rect() const {
    return drawnScreenRect(*widget());
}

} // namespace Platform::Views
