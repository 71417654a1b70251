#include <RuvoDesignKit/Windows/Widgets/OverlayWindow.hpp>

#include <RuvoUIExtensions/Widgets/Displays/QtDisplayList.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/Testing/PointerPlacement.hpp>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

namespace RuvoDesignKit {
namespace {

using Platform::Views::OffscreenApplication;

struct Scene {
    Platform::Views::PointerPlacement pointer;
    QWidget window;
    QWidget* presenter = new QWidget(&window);
    int closes = 0;
    OverlayWindow panel{[this] { ++closes; }};

    Scene() {
        window.setGeometry(100, 100, 400, 300);
        presenter->setGeometry(20, 20, 100, 30);
        OffscreenApplication::show(window);
        panel.setGeometry(600, 100, 200, 150);
        panel.show();
        OffscreenApplication::drain();
    }
    /// A press in `target` with the pointer at the global point `at`.
    void pressAt(QWidget& target, QPoint at) {
        pointer.moveTo(at);
        OffscreenApplication::click(target, target.mapFromGlobal(at));
    }
};

TEST(OverlayWindow, KeepsOpenForClicksInsideItOrTheIgnoredFrames) {
    Scene scene;
    EXPECT_TRUE(scene.panel.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(scene.panel.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(scene.panel.windowFlags().testFlag(Qt::NoDropShadowWindowHint));

    scene.pressAt(scene.panel, scene.panel.geometry().center());
    EXPECT_TRUE(scene.panel.isVisible());

    const QRect presenter(scene.presenter->mapToGlobal(QPoint(0, 0)), scene.presenter->size());
    scene.panel.setIgnoredOutsideClickFrames({RuvoUIExtensions::QtDisplayList::screenRect(presenter)});
    scene.pressAt(*scene.presenter, presenter.center());
    EXPECT_TRUE(scene.panel.isVisible());
    EXPECT_EQ(scene.closes, 0);
}

TEST(OverlayWindow, ClosesAndNotifiesOnEachOutsideClickUntilDestroyed) {
    Scene scene;
    const QPoint outside = scene.window.geometry().topLeft() + QPoint(300, 250);
    scene.pressAt(scene.window, outside);
    EXPECT_FALSE(scene.panel.isVisible());
    EXPECT_EQ(scene.closes, 1);
    scene.pointer.moveTo(outside);
    OffscreenApplication::click(scene.window, scene.window.mapFromGlobal(outside), Qt::RightButton);
    EXPECT_EQ(scene.closes, 2);
}

TEST(OverlayWindow, ClosesWhenTheApplicationStopsBeingActive) {
    Scene scene;
    // Stands for the window system's report: the application's own state does not change on the offscreen platform.
    qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(scene.panel.isVisible());
    EXPECT_EQ(scene.closes, 1);
    qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(scene.closes, 1);
    qApp->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_EQ(scene.closes, 2);
}

TEST(OverlayWindow, TagsAndReadsTheIdentifier) {
    QWidget window;
    EXPECT_FALSE(overlayWindowID(window));
    setOverlayWindowID(window, OverlayWindowIdentifier::custom("tooltip"));
    EXPECT_EQ(overlayWindowID(window), OverlayWindowIdentifier::custom("tooltip"));
    setOverlayWindowID(window, std::nullopt);
    EXPECT_FALSE(overlayWindowID(window));
    window.setProperty("ruvoOverlayWindowID", QString("tooltip"));
    EXPECT_FALSE(overlayWindowID(window));

    OverlayWindow panel;
    panel.setLevel(105);
    panel.setHasShadow(true);
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(panel.windowFlags().testFlag(Qt::NoDropShadowWindowHint));
}

} // namespace
} // namespace RuvoDesignKit
