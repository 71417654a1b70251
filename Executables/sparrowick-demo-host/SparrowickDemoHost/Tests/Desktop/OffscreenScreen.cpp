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
    // The screens' changes reach the application as window system events.
    QCoreApplication::processEvents();
}

} // namespace

OffscreenScreen::OffscreenScreen(const std::vector<QSize>& sizes) {
    const auto get = reinterpret_cast<Configuration>(platform()->nativeResourceForIntegration("configuration"));
    if (get == nullptr) {
        ADD_FAILURE() << "not the offscreen platform";
        return;
    }
    before_ = get(platform());
    set(sizes);
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), sizes.front());
}

OffscreenScreen::~OffscreenScreen() {
    if (!before_.isEmpty()) {
        apply(before_);
    }
}

void OffscreenScreen::set(const std::vector<QSize>& sizes) {
    if (before_.isEmpty()) {
        return;
    }
    // The platform tells its screens apart by name: the first keeps the one it had.
    const QJsonObject first = before_["screens"].toArray().first().toObject();
    QJsonArray screens;
    int left = 0;
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        QJsonObject screen = first;
        if (index > 0) {
            screen["name"] = QStringLiteral("offscreen %1").arg(index + 1);
        }
        screen["x"] = left;
        screen["y"] = 0;
        screen["width"] = sizes[index].width();
        screen["height"] = sizes[index].height();
        screens.append(screen);
        left += sizes[index].width();
    }
    QJsonObject configuration = before_;
    configuration["screens"] = screens;
    apply(configuration);
}

} // namespace SparrowickDemoHost::Testing
