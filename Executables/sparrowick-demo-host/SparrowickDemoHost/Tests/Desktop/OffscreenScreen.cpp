#include "OffscreenScreen.hpp"

#include <qpa/qplatformnativeinterface.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QScreen>

namespace SparrowickDemoHost::Testing {

namespace {

// The offscreen platform's own configuration calls, which take its native interface.
using Configuration = QJsonObject (*)(QPlatformNativeInterface*);
using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);

QPlatformNativeInterface* platform() {
    return QGuiApplication::platformNativeInterface();
}

void apply(const QJsonObject& configuration) {
    const auto set = reinterpret_cast<SetConfiguration>(platform()->nativeResourceForIntegration("setConfiguration"));
    ASSERT_NE(set, nullptr) << "not the offscreen platform";
    set(configuration, platform());
    // The screen's new geometry reaches the application as a window system event.
    QCoreApplication::processEvents();
}

} // namespace

OffscreenScreen::OffscreenScreen(QSize size) {
    const auto get = reinterpret_cast<Configuration>(platform()->nativeResourceForIntegration("configuration"));
    if (get == nullptr) {
        ADD_FAILURE() << "not the offscreen platform";
        return;
    }
    before_ = get(platform());
    QJsonObject configuration = before_;
    QJsonArray screens = configuration["screens"].toArray();
    QJsonObject screen = screens.first().toObject();
    screen["width"] = size.width();
    screen["height"] = size.height();
    screens[0] = screen;
    configuration["screens"] = screens;
    apply(configuration);
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), size);
}

OffscreenScreen::~OffscreenScreen() {
    if (!before_.isEmpty()) {
        apply(before_);
    }
}

} // namespace SparrowickDemoHost::Testing
