#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <cstdlib>
#include <string_view>
#include <vector>

Q_DECLARE_METATYPE(Platform::Views::EnvironmentValues)

namespace Platform::Views {

namespace {

constexpr const char* environmentProperty = "ruvo.environment";

/// Sends the change event where the environment changes without a setter: reparenting and palette changes.
///
/// Qt calls the application's filters by index and puts a newly installed one first. A reader that rebuilds on
/// the change may make widgets that install such a filter (a press effect, a click monitor): the list then moves
/// on under the loop and this filter is handed the same event again, whose notification rebuilds again, without
/// end. An event handed over again straight after it was handled is therefore passed by.
class EnvironmentWatcher final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        // Every event of the thread passes here, so another one in between clears the mark: only pointers are
        // compared, never followed.
        const bool again = event == handledEvent_ && receiver == handledReceiver_;
        handledEvent_ = nullptr;
        handledReceiver_ = nullptr;
        if (again) {
            return false;
        }
        if (event->type() == QEvent::ParentChange && receiver->isWidgetType()) {
            notifyEnvironmentChange(*static_cast<QWidget*>(receiver));
        } else if (event->type() == QEvent::ApplicationPaletteChange && receiver == QCoreApplication::instance()) {
            // A reader may delete another window on the change.
            const auto windows = QApplication::topLevelWidgets();
            std::vector<QPointer<QWidget>> guarded(windows.begin(), windows.end());
            for (const auto& window : guarded) {
                if (window) {
                    notifyEnvironmentChange(*window);
                }
            }
        }
        handledEvent_ = event;
        handledReceiver_ = receiver;
        return false;
    }

private:
    const QEvent* handledEvent_ = nullptr;
    const QObject* handledReceiver_ = nullptr;
};

void watchEnvironment() {
    auto* application = QCoreApplication::instance();
    if (!application) {
        return;
    }
    static QPointer<QCoreApplication> watched;
    if (watched == application) {
        return;
    }
    watched = application;
    application->installEventFilter(new EnvironmentWatcher(application)); // the application owns it
}

ColorScheme readColorScheme() {
    if (const char* forced = std::getenv("RUVO_COLOR_SCHEME")) {
        std::string_view value(forced);
        if (value == "dark") {
            return ColorScheme::dark;
        }
        if (value == "light") {
            return ColorScheme::light;
        }
    }
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? ColorScheme::dark
                                                                                : ColorScheme::light;
}

} // namespace

EnvironmentChange::EnvironmentChange() : QEvent(eventType()) {}

QEvent::Type EnvironmentChange::eventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

EnvironmentValues ownEnvironment(const QWidget& widget) {
    return widget.property(environmentProperty).value<EnvironmentValues>();
}

void setOwnEnvironment(QWidget& widget, EnvironmentValues values) {
    watchEnvironment();
    widget.setProperty(environmentProperty, QVariant::fromValue(std::move(values)));
    notifyEnvironmentChange(widget);
}

EnvironmentValues environment(const QWidget& widget) {
    watchEnvironment();
    EnvironmentValues values;
    values.set(BuiltInEnvironment::colorScheme, readColorScheme());
    values.set(BuiltInEnvironment::isEnabled, widget.isEnabled());
    values.set(BuiltInEnvironment::layoutDirection, widget.layoutDirection() == Qt::RightToLeft
                                                        ? LayoutDirection::rightToLeft
                                                        : LayoutDirection::leftToRight);
    values.set(BuiltInEnvironment::displayScale, widget.devicePixelRatioF());

    std::vector<const QWidget*> chain;
    for (const QWidget* current = &widget; current; current = current->parentWidget()) {
        chain.push_back(current);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const QVariant own = (*it)->property(environmentProperty);
        if (own.isValid()) {
            values.merge(own.value<EnvironmentValues>());
        }
    }
    return values;
}

void notifyEnvironmentChange(QWidget& widget) {
    EnvironmentChange change;
    QCoreApplication::sendEvent(&widget, &change);
    // A reader may rebuild its children on the event: the ones it deleted are skipped.
    const auto descendants = widget.findChildren<QWidget*>();
    std::vector<QPointer<QWidget>> guarded(descendants.begin(), descendants.end());
    for (const auto& descendant : guarded) {
        if (descendant) {
            EnvironmentChange nested;
            QCoreApplication::sendEvent(descendant, &nested);
        }
    }
}

} // namespace Platform::Views
