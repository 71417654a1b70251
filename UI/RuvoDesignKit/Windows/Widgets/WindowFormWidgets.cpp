#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

namespace RuvoDesignKit {

WindowForm windowForm(const QWidget& widget) {
    return windowForm(Platform::Views::environment(widget));
}

bool setWindowForm(QWidget& widget, WindowForm form) {
    if (windowForm(widget) == form) {
        return false;
    }
    Platform::Views::setEnvironmentValue(widget, WindowFormKey::key, form);
    return true;
}

} // namespace RuvoDesignKit
