#include "DesktopFixture.hpp"

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>

#include <qpa/qplatformwindow.h>

#include <optional>

namespace SparrowickDemoHost::Testing {
namespace {

using Platform::Views::OffscreenApplication;

TEST(Desktop, TheWindowShowsTheModulesEntryBesideTheAgreementsUntilTheyAreAccepted) {
    DesktopScene scene("sk-demo-key", {});
    ASSERT_NE(scene.window, nullptr);
    DesktopWindow& window = *scene.window;
    EXPECT_EQ(window.windowTitle(), "Sparrowick assistant (demo host)");
    EXPECT_EQ(window.size(), QSize(1100, 760));
    ASSERT_NE(window.moduleView(), nullptr);
    EXPECT_FALSE(window.sidebarEntry()->text().isEmpty());
    EXPECT_FALSE(window.sidebarEntry()->icon().isNull());
    // The module's view fills everything right of the narrow column.
    const QRect view(window.moduleView()->mapTo(&window, QPoint(0, 0)), window.moduleView()->size());
    EXPECT_EQ(view.left(), DesktopWindow::sidebarWidth);
    EXPECT_EQ(view.right(), window.rect().right());
    EXPECT_EQ(view.bottom(), window.rect().bottom());

    ASSERT_TRUE(eventually([&] { return scene.shown(QStringLiteral("Ruvo.Terms.agree")) != nullptr; }));
    EXPECT_FALSE(scene.chatHost()->isVisible());
    EXPECT_FALSE(scene.ports->agreementsPreferences().isAccepted());

    ASSERT_TRUE(scene.accept());
    EXPECT_TRUE(scene.ports->platform()->agreementsState().isAccepted());
    EXPECT_TRUE(eventually([&] { return scene.ports->agreementsPreferences().isAccepted(); }));
    EXPECT_TRUE(eventually([&] { return scene.shown(QStringLiteral("Ruvo.Terms.agree")) == nullptr; }));
    // Nothing was asked of the model server.
    EXPECT_TRUE(scene.gateway.requests().empty());
}

TEST(Desktop, TheWindowsSizeLeastSizeAndFrameStayInsideTheRoomItsScreenHas) {
    using Use = DesktopWindow::LeastSizeUse;
    struct Case {
        const char* name;
        QPoint position;
        QRect available;
        QMargins frame;
        DesktopWindow::ScreenFit fitted;
        Use use = Use::hint;
        QSize current{DesktopWindow::width, DesktopWindow::height};
        bool heldSmall = false;
    };
    const QSize opening(DesktopWindow::width, DesktopWindow::height);
    const QSize least = DesktopWindow::leastSize;
    const Case cases[] = {
        {"a desktop", {}, {0, 0, 1600, 1000}, {1, 30, 1, 1}, {opening, least, {}}},
        {"a 900x600 screen", {}, {0, 0, 900, 600}, {}, {{900, 600}, {900, 600}, {}}},
        {"a 900x600 screen, framed", {}, {0, 0, 900, 600}, {2, 28, 2, 2}, {{896, 570}, {896, 570}, {}}},
        {"a 1366x768 laptop at 125 % less a panel", {}, {0, 0, 1093, 586}, {}, {{1093, 586}, {920, 586}, {}}},
        {"a 1920x1080 one at 200 %", {}, {0, 0, 960, 540}, {}, {{960, 540}, {920, 540}, {}}},
        {"no room at all", {}, {0, 0, 0, 0}, {}, {{1, 1}, {1, 1}, {}}},
        // Where it lies: a frame the area holds stays put, one reaching past it moves just inside.
        {"away from the corner, held whole",
         {300, 100},
         {0, 0, 1600, 1000},
         {1, 30, 1, 1},
         {opening, least, {300, 100}}},
        {"at 600,300 on a screen made 900x600", {600, 300}, {0, 0, 900, 600}, {}, {{900, 600}, {900, 600}, {}}},
        {"past the right edge, framed", {700, 50}, {0, 0, 1600, 1000}, {1, 30, 1, 1}, {opening, least, {498, 50}}},
        {"past the top-left of an area below a panel", {-40, 0}, {0, 32, 1600, 968}, {}, {opening, least, {0, 32}}},
        {"on a second screen made smaller",
         {2000, 300},
         {1600, 0, 1000, 640},
         {},
         {{1000, 640}, {920, 640}, {1600, 0}}},
        // The compositor's tile is the window's size; its output only caps the size it asks for at first.
        {"a Wayland output", {}, {0, 0, 1600, 1000}, {}, {opening, {}, {}}, Use::bound},
        {"a 900x600 Wayland output", {}, {0, 0, 900, 600}, {}, {{900, 600}, {}, {}}, Use::bound},
        // Made smaller by a smaller screen, it grows back to its least size where the room is; held smaller by the
        // window system, it keeps the size it is given.
        {"640x400 on a desktop", {}, {0, 0, 1600, 1000}, {}, {least, least, {}}, Use::hint, {640, 400}},
        {"640x400 on a Wayland output", {}, {0, 0, 1600, 1000}, {}, {least, {}, {}}, Use::bound, {640, 400}},
        {"a tile of 896x560", {}, {0, 0, 1000, 700}, {}, {{896, 560}, {896, 560}, {}}, Use::hint, {896, 560}, true},
        {"a Wayland tile of 896x560", {}, {0, 0, 1000, 700}, {}, {{896, 560}, {}, {}}, Use::bound, {896, 560}, true},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(DesktopWindow::fit(each.position, each.current, each.available, each.frame, each.use, each.heldSmall),
                  each.fitted)
            << each.name;
    }
}

TEST(Desktop, OnlyTheWaylandPlatformHoldsTheWindowToItsLeastSize) {
    using Use = DesktopWindow::LeastSizeUse;
    EXPECT_EQ(DesktopWindow::leastSizeUse(QStringLiteral("wayland")), Use::bound);
    EXPECT_EQ(DesktopWindow::leastSizeUse(QStringLiteral("wayland-egl")), Use::bound);
    EXPECT_EQ(DesktopWindow::leastSizeUse(QStringLiteral("xcb")), Use::hint);
    EXPECT_EQ(DesktopWindow::leastSizeUse(QStringLiteral("offscreen")), Use::hint);
}

TEST(Desktop, OnAScreenSmallerThanItsLeastSizeTheWindowFitsItAndTheTermsAndTheComposerCanBeReached) {
    const QSize screen(900, 600);
    DesktopScene scene("sk-demo-key", {}, screen);
    ASSERT_NE(scene.window, nullptr);
    DesktopWindow& window = *scene.window;
    const QRect available = window.screen()->availableGeometry();
    ASSERT_EQ(available.size(), screen);
    // The window, with its frame, and the least size it asks for fit the screen.
    EXPECT_LE(window.frameGeometry().width(), available.width());
    EXPECT_LE(window.frameGeometry().height(), available.height());
    const QMargins frame = window.windowHandle()->frameMargins();
    EXPECT_LE(window.minimumWidth() + frame.left() + frame.right(), available.width());
    EXPECT_LE(window.minimumHeight() + frame.top() + frame.bottom(), available.height());

    // Each step's control lies inside the window, scrolled into view where the page is taller than the window.
    auto* room = window.findChild<QScrollArea*>(QStringLiteral("DemoHost.moduleRoom"));
    ASSERT_NE(room, nullptr);
    const auto reachable = [&](const QString& identifier) {
        QWidget* control = scene.shown(identifier);
        if (control == nullptr) {
            return false;
        }
        room->ensureWidgetVisible(control, 0, 0);
        OffscreenApplication::drain();
        return window.rect().contains(QRect(control->mapTo(&window, QPoint(0, 0)), control->size()));
    };
    ASSERT_TRUE(eventually([&] { return reachable(QStringLiteral("Ruvo.Terms.agree")); }));
    OffscreenApplication::click(*scene.shown(QStringLiteral("Ruvo.Terms.agree")));
    ASSERT_TRUE(eventually([&] {
        QWidget* accept = scene.shown(QStringLiteral("Ruvo.Terms.accept"));
        return accept != nullptr && accept->isEnabled() && reachable(QStringLiteral("Ruvo.Terms.accept"));
    }));
    OffscreenApplication::click(*scene.shown(QStringLiteral("Ruvo.Terms.accept")));
    ASSERT_TRUE(eventually([&] { return scene.chatHost() != nullptr && scene.chatHost()->isVisible(); }));
    EXPECT_TRUE(eventually([&] { return reachable(QStringLiteral("Ruvo.Input.field")); }));
    // The chat fits the window: only a page taller than it scrolls.
    OffscreenApplication::drain();
    EXPECT_EQ(room->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(room->horizontalScrollBar()->maximum(), 0);
}

TEST(Desktop, AWindowTheWindowSystemHoldsBelowItsLeastSizeKeepsTheSizeItIsGivenAndScrollsTheTermsPageWhole) {
    // A compositor's tile on Wayland, where no least size is asked for, as an X11 tiling manager's.
    for (const auto use : {DesktopWindow::LeastSizeUse::hint, DesktopWindow::LeastSizeUse::bound}) {
        SCOPED_TRACE(use == DesktopWindow::LeastSizeUse::bound ? "Wayland" : "X11");
        DesktopScene scene("sk-demo-key", {}, QSize(900, 600), use);
        ASSERT_NE(scene.window, nullptr);
        DesktopWindow& window = *scene.window;
        auto* room = window.findChild<QScrollArea*>(QStringLiteral("DemoHost.moduleRoom"));
        ASSERT_NE(room, nullptr);
        ASSERT_TRUE(eventually([&] { return scene.shown(QStringLiteral("Ruvo.Terms.conversationsNote")) != nullptr; }));
        // A tiling manager's tile on that screen, below its bar, where the screen tells of no bar; then a change of the
        // screen's area, which fits the window's least size again.
        const QSize tile(896, 560);
        window.windowHandle()->resize(tile);
        ASSERT_TRUE(eventually([&] { return window.size() == tile; }));
        scene.screen->set({{1000, 700}});
        OffscreenApplication::drain();
        // A larger least size would grow the widget past the window the manager keeps it in.
        EXPECT_EQ(window.size(), tile);
        EXPECT_LE(window.minimumWidth(), tile.width());
        EXPECT_LE(window.minimumHeight(), tile.height());
        for (const auto* identifier : {"Ruvo.Terms.agree", "Ruvo.Terms.accept", "Ruvo.Terms.conversationsNote"}) {
            QWidget* part = scene.awaitShown(QString::fromLatin1(identifier));
            ASSERT_NE(part, nullptr) << identifier;
            room->ensureWidgetVisible(part, 0, 0);
            OffscreenApplication::drain();
            const QRect placed(part->mapTo(&window, QPoint(0, 0)), part->size());
            EXPECT_TRUE(QRect(QPoint(0, 0), tile).contains(placed))
                << identifier << " at " << placed.y() << "+" << placed.height() << " in " << tile.height();
        }
    }
}

/// The room `window`'s screen leaves inside its frame.
QSize roomOnItsScreen(const DesktopWindow& window) {
    return window.screen()->availableGeometry().size().shrunkBy(window.windowHandle()->frameMargins());
}

TEST(Desktop, WhenItsScreenChangesSizeUnderItTheShownWindowFitsTheNewRoomAndKeepsTheSizeItHas) {
    DesktopScene scene("sk-demo-key", {});
    ASSERT_NE(scene.window, nullptr);
    ASSERT_TRUE(scene.accept());
    DesktopWindow& window = *scene.window;
    const QSize opening(DesktopWindow::width, DesktopWindow::height);
    ASSERT_EQ(window.size(), opening);
    struct Step {
        const char* name;
        QSize screen;
        /// A side of -1: the room the new screen leaves for that side.
        QSize size;
        QSize least;
    };
    const Step steps[] = {
        {"a smaller screen that still holds it", {1300, 900}, opening, DesktopWindow::leastSize},
        {"a screen smaller than its least size", {900, 600}, {-1, -1}, {-1, -1}},
        // It grows only as far as the least size it asks for again, not back to the size it opened at.
        {"its screen as large again", {1600, 1000}, DesktopWindow::leastSize, DesktopWindow::leastSize},
        {"a screen wider than its least size and lower", {1000, 640}, {920, -1}, {920, -1}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        scene.screen->set({step.screen});
        ASSERT_EQ(window.screen()->availableGeometry().size(), step.screen);
        const QSize room = roomOnItsScreen(window);
        const auto orRoom = [&](QSize wanted) {
            return QSize(wanted.width() < 0 ? room.width() : wanted.width(),
                         wanted.height() < 0 ? room.height() : wanted.height());
        };
        EXPECT_TRUE(eventually([&] { return window.size() == orRoom(step.size); }))
            << window.size().width() << "x" << window.size().height();
        EXPECT_EQ(window.minimumSize(), orRoom(step.least));
        EXPECT_LE(window.frameGeometry().width(), step.screen.width());
        EXPECT_LE(window.frameGeometry().height(), step.screen.height());
    }
    // The chat's input bar is inside the window.
    const QWidget* field = scene.awaitShown(QStringLiteral("Ruvo.Input.field"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(window.rect().contains(QRect(field->mapTo(&window, QPoint(0, 0)), field->size())));
}

TEST(Desktop, AWindowPlacedAwayFromTheCornerMovesWhollyInsideAScreenThatShrinksUnderIt) {
    DesktopScene scene("sk-demo-key", {});
    ASSERT_NE(scene.window, nullptr);
    ASSERT_TRUE(scene.accept());
    DesktopWindow& window = *scene.window;
    const auto frameInside = [&] { return window.screen()->availableGeometry().contains(window.frameGeometry()); };

    // A screen that still holds it whole: it keeps its place.
    window.move(150, 100);
    ASSERT_TRUE(eventually([&] { return window.pos() == QPoint(150, 100); }));
    scene.screen->set({{1300, 900}});
    OffscreenApplication::drain();
    EXPECT_EQ(window.pos(), QPoint(150, 100));
    EXPECT_TRUE(frameInside());

    window.move(600, 300);
    ASSERT_TRUE(eventually([&] { return window.pos() == QPoint(600, 300); }));
    scene.screen->set({{900, 600}});
    EXPECT_TRUE(eventually(frameInside)) << describe(window.frameGeometry());
    // The composer lies on the screen.
    const QWidget* field = scene.awaitShown(QStringLiteral("Ruvo.Input.field"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(window.screen()->availableGeometry().contains(QRect(field->mapToGlobal(QPoint(0, 0)), field->size())));
}

TEST(Desktop, TheWindowFitsTheScreenItIsOnAndNotOneItLeftOrOneThatWasRemoved) {
    DesktopScene scene("sk-demo-key", {});
    ASSERT_NE(scene.window, nullptr);
    DesktopWindow& window = *scene.window;
    const QSize opening(DesktopWindow::width, DesktopWindow::height);
    const QSize desktop = DesktopScene::desktopScreen;
    const QSize small(900, 600);
    scene.screen->set({desktop, desktop});
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    QScreen* first = QGuiApplication::screens()[0];
    QScreen* second = QGuiApplication::screens()[1];
    ASSERT_EQ(window.screen(), first);

    window.windowHandle()->setScreen(second);
    ASSERT_TRUE(eventually([&] { return window.screen() == second; }));
    // The screen it left changes size: nothing to fit.
    scene.screen->set({small, desktop});
    OffscreenApplication::drain();
    EXPECT_EQ(window.size(), opening);
    EXPECT_EQ(window.minimumSize(), DesktopWindow::leastSize);
    // Its own screen does.
    scene.screen->set({small, small});
    EXPECT_TRUE(eventually([&] { return window.size() == roomOnItsScreen(window); }));

    // Its screen goes: it fits the one it is moved to, and follows that screen's changes.
    scene.screen->set({desktop});
    ASSERT_TRUE(eventually([&] { return window.screen() == QGuiApplication::primaryScreen(); }));
    scene.screen->set({{800, 500}});
    EXPECT_TRUE(eventually([&] { return window.size() == roomOnItsScreen(window); }));
    EXPECT_EQ(window.minimumSize(), roomOnItsScreen(window));
}

/// What keeps `window` from lying wholly on the screen it is on, in that screen's own device-independent pixels;
/// empty when nothing does: its frame inside the screen's available area, the least size it asks for inside the room
/// that area leaves, and the widget's geometry the same as its window's.
std::string whatLiesOffItsScreen(const DesktopWindow& window) {
    const QWindow* handle = window.windowHandle();
    const QRect available = handle->screen()->availableGeometry();
    const std::string where = " on " + handle->screen()->name().toStdString() + " at " + describe(available) +
                              " (scale " + std::to_string(handle->screen()->devicePixelRatio()) + ")";
    if (!available.contains(handle->frameGeometry())) {
        return "its frame " + describe(handle->frameGeometry()) + where;
    }
    const QSize least = window.minimumSize().grownBy(handle->frameMargins());
    if (least.width() > available.width() || least.height() > available.height()) {
        return "its least size " + std::to_string(window.minimumWidth()) + "x" +
               std::to_string(window.minimumHeight()) + where;
    }
    if (window.geometry() != handle->geometry()) {
        return "the widget at " + describe(window.geometry()) + ", its window at " + describe(handle->geometry()) +
               where;
    }
    return {};
}

TEST(Desktop, AWindowLeftOnAScreenThatGoesLiesWhollyOnTheOneItIsOnAndOneTheUserMovesStaysWhereTheyPutIt) {
    DesktopScene scene("sk-demo-key", {});
    ASSERT_NE(scene.window, nullptr);
    ASSERT_TRUE(scene.accept());
    DesktopWindow& window = *scene.window;
    QWindow& handle = *window.windowHandle();
    const QSize desktop = DesktopScene::desktopScreen;
    scene.screen->set({desktop, desktop});
    ASSERT_EQ(QGuiApplication::screens().size(), 2);

    // Dragged onto the right screen, which holds it whole: it stays where it was put.
    const QRect placed = OffscreenScreen::moveByWindowSystem(handle, {desktop.width() + 300, 100});
    ASSERT_TRUE(eventually([&] { return handle.screen() == QGuiApplication::screens()[1]; }));
    OffscreenApplication::drain();
    EXPECT_EQ(handle.handle()->geometry(), placed);
    EXPECT_EQ(whatLiesOffItsScreen(window), "");

    // That screen unplugged: the window is back whole on the one left.
    scene.screen->set({desktop});
    std::string off;
    EXPECT_TRUE(eventually([&] { return (off = whatLiesOffItsScreen(window)).empty(); })) << "unplugged: " << off;

    // Plugged in again, and the window dropped across the two with its centre on the right one: it stays across.
    scene.screen->set({desktop, desktop});
    const QRect across = OffscreenScreen::moveByWindowSystem(handle, {desktop.width() - 400, 200});
    ASSERT_TRUE(eventually([&] { return handle.screen() == QGuiApplication::screens()[1]; }));
    OffscreenApplication::drain();
    EXPECT_EQ(handle.handle()->geometry(), across) << describe(handle.handle()->geometry());
    EXPECT_EQ(window.geometry(), handle.geometry());

    // A smaller screen beside it instead, and the window dropped half onto it: it shrinks to the room there, where
    // it was dropped.
    const QSize small(1024, 600);
    scene.screen->set({desktop, small});
    const QRect halfOn = OffscreenScreen::moveByWindowSystem(handle, {desktop.width() - 200, 200});
    ASSERT_TRUE(eventually([&] { return handle.screen() == QGuiApplication::screens()[1]; }));
    EXPECT_TRUE(eventually([&] { return window.size() == roomOnItsScreen(window); })) << describe(window.geometry());
    EXPECT_EQ(window.minimumSize(), DesktopWindow::leastSize.boundedTo(roomOnItsScreen(window)));
    EXPECT_EQ(handle.handle()->geometry().topLeft(), halfOn.topLeft()) << describe(handle.handle()->geometry());
    EXPECT_EQ(window.geometry(), handle.geometry());
}

TEST(Desktop, AcrossScreensOfOtherScalesTheWindowKeepsItsSizeInEachScreensOwnPixelsAndLiesWhollyOnIt) {
    DesktopScene scene("sk-demo-key", {});
    ASSERT_NE(scene.window, nullptr);
    ASSERT_TRUE(scene.accept());
    DesktopWindow& window = *scene.window;
    QWindow& handle = *window.windowHandle();
    const QSize opening(DesktopWindow::width, DesktopWindow::height);
    const QSize large(3840, 2160);
    const QSize full(1920, 1080);
    struct Step {
        const char* name;
        std::vector<QSize> screens;
        std::vector<int> scales;
        /// Where the window system then moves the window, in device pixels; none: it stays.
        std::optional<QPoint> movedTo;
        /// The screen it then lies on, by its place in the list.
        std::size_t on;
        /// Its size then; empty: the room that screen leaves it.
        QSize size;
    };
    const Step steps[] = {
        {"its screen rescaled to 2", {large, full}, {2, 1}, std::nullopt, 0, opening},
        // The size it has, 2200x1520 device pixels there, is 1100x760 on the screen at 1 too: not 2200x1520 there.
        {"dragged onto the screen at 1", {large, full}, {2, 1}, QPoint(large.width() + 100, 100), 1, opening},
        {"back onto the screen at 2", {large, full}, {2, 1}, QPoint(200, 300), 0, opening},
        {"dragged onto the screen at 1 again", {large, full}, {2, 1}, QPoint(large.width() + 600, 300), 1, opening},
        {"that screen unplugged", {large}, {2}, std::nullopt, 0, opening},
        {"its screen rescaled to 1", {large}, {1}, std::nullopt, 0, opening},
        {"its screen made 1920x1080 at 2", {full}, {2}, std::nullopt, 0, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        scene.screen->set(step.screens, step.scales);
        if (step.movedTo) {
            OffscreenScreen::moveByWindowSystem(handle, *step.movedTo);
        }
        ASSERT_EQ(QGuiApplication::screens().size(), step.screens.size());
        QScreen* screen = QGuiApplication::screens()[int(step.on)];
        ASSERT_EQ(screen->devicePixelRatio(), step.scales[step.on]);
        ASSERT_TRUE(eventually([&] { return handle.screen() == screen; }));
        std::string off;
        EXPECT_TRUE(eventually([&] { return (off = whatLiesOffItsScreen(window)).empty(); })) << off;
        const QSize size = step.size.isValid() ? step.size : roomOnItsScreen(window);
        EXPECT_TRUE(eventually([&] { return window.size() == size && handle.size() == size; }))
            << window.size().width() << "x" << window.size().height() << ", its window " << handle.width() << "x"
            << handle.height();
        EXPECT_EQ(window.minimumSize(), DesktopWindow::leastSize.boundedTo(roomOnItsScreen(window)))
            << window.minimumWidth() << "x" << window.minimumHeight();
    }
}

TEST(Desktop, AMaximizedOrFullScreenWindowIsTheWindowManagersToFitWhenItsScreenChangesOrGoes) {
    const QSize desktop = DesktopScene::desktopScreen;
    const QSize laptop(1280, 800);
    struct Case {
        const char* name;
        Qt::WindowState state;
        std::vector<QSize> before;
        /// The screen it is on, by its place in the list, before the change.
        std::size_t on;
        std::vector<QSize> after;
    };
    const Case cases[] = {
        {"maximized, its screen's mode changed", Qt::WindowMaximized, {desktop, desktop}, 0, {laptop, desktop}},
        {"maximized, its screen unplugged", Qt::WindowMaximized, {laptop, desktop}, 1, {laptop}},
        {"full screen, its screen's mode changed", Qt::WindowFullScreen, {desktop, desktop}, 0, {laptop, desktop}},
        {"full screen, its screen unplugged", Qt::WindowFullScreen, {laptop, desktop}, 1, {laptop}},
        // Smaller than the least size: the window manager may fit it only if the least size fits too.
        {"maximized, its screen made smaller than its least size",
         Qt::WindowMaximized,
         {desktop, desktop},
         0,
         {{800, 600}, desktop}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        DesktopScene scene("sk-demo-key", {});
        ASSERT_NE(scene.window, nullptr);
        DesktopWindow& window = *scene.window;
        QWindow& handle = *window.windowHandle();
        scene.screen->set(each.before);
        ASSERT_EQ(QGuiApplication::screens().size(), each.before.size());
        if (each.on != 0) {
            OffscreenScreen::moveByWindowSystem(handle, {each.before[0].width() + 100, 100});
            ASSERT_TRUE(eventually([&] { return handle.screen() == QGuiApplication::screens()[int(each.on)]; }));
        }
        // What a window manager gives a window in that state: its screen's whole area, or what panels leave of it.
        const auto area = [&] {
            QScreen* screen = handle.screen();
            return each.state == Qt::WindowFullScreen ? screen->geometry() : screen->availableGeometry();
        };
        window.setWindowState(each.state);
        ASSERT_TRUE(eventually([&] { return window.windowState() == each.state && window.frameGeometry() == area(); }))
            << describe(window.frameGeometry());

        scene.screen->set(each.after);
        OffscreenApplication::drain();
        // The window asked for no geometry of its own, which would end the state.
        EXPECT_EQ(window.windowState(), each.state);
        EXPECT_EQ(window.geometry(), handle.geometry()) << describe(window.geometry());
        const QRect given = OffscreenScreen::refitByWindowManager(handle);
        OffscreenApplication::drain();
        EXPECT_EQ(window.windowState(), each.state);
        EXPECT_EQ(handle.windowStates(), each.state);
        // Where the manager put it, the widget too.
        EXPECT_EQ(handle.handle()->geometry(), given) << describe(handle.handle()->geometry());
        EXPECT_EQ(window.geometry(), handle.geometry()) << describe(window.geometry());
        EXPECT_EQ(window.frameGeometry(), area()) << describe(window.frameGeometry());
        EXPECT_EQ(window.minimumSize(), DesktopWindow::leastSize.boundedTo(window.size()));
    }
}

/// Maximized and full screen are the window manager's to end: taken out of either, through whatever its screen went
/// through meanwhile, the window asks for no size of its own (which the manager would take over the one it restores)
/// and has back the size it had, where the manager restores it.
TEST(Desktop, AWindowTakenOutOfFullScreenOrMaximizedHasBackTheSizeItHadAndAsksForNoneOfItsOwn) {
    const QSize desktop = DesktopScene::desktopScreen;
    const QSize laptop(1280, 800);
    struct Change {
        std::vector<QSize> screens;
        std::vector<int> scales;
    };
    struct Case {
        const char* name;
        /// The states the manager puts it in, one after the other; it takes it out of the last.
        std::vector<Qt::WindowState> states;
        /// What the screens go through while it is in the last state, the manager fitting it again after each.
        std::vector<Change> changes;
        /// Where the manager restores it, in device pixels; none: where it lay before.
        std::optional<QPoint> restoredAt = std::nullopt;
    };
    const std::vector<QSize> two{desktop, laptop};
    const Case cases[] = {
        {"full screen set and unset", {Qt::WindowFullScreen}, {}},
        {"full screen through a mode change", {Qt::WindowFullScreen}, {{{desktop, {1024, 768}}, {}}, {two, {}}}},
        {"maximized through a mode change", {Qt::WindowMaximized}, {{{desktop, {1024, 768}}, {}}, {two, {}}}},
        {"maximized through a change of scale", {Qt::WindowMaximized}, {{two, {1, 2}}, {two, {1, 1}}}},
        {"maximized, full screen and back to maximized",
         {Qt::WindowMaximized, Qt::WindowFullScreen, Qt::WindowMaximized},
         {}},
        // Sent across maximized from where it lay on the left screen, and restored there.
        {"maximized, restored onto the other screen", {Qt::WindowMaximized}, {}, QPoint(200, 100)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        DesktopScene scene("sk-demo-key", {});
        ASSERT_NE(scene.window, nullptr);
        DesktopWindow& window = *scene.window;
        QWindow& handle = *window.windowHandle();
        scene.screen->set(two);
        // On the screen at the right of the primary one.
        OffscreenScreen::moveByWindowSystem(handle, {desktop.width() + 40, 20});
        ASSERT_TRUE(eventually([&] { return handle.screen() == QGuiApplication::screens()[1]; }));
        OffscreenApplication::drain();
        const QRect before = handle.handle()->geometry();
        const QSize size = window.size();

        for (const auto state : each.states) {
            OffscreenScreen::enterStateByWindowManager(handle, state);
            ASSERT_TRUE(eventually([&] { return window.windowState() == state; }));
        }
        for (const auto& change : each.changes) {
            scene.screen->set(change.screens, change.scales);
            OffscreenApplication::drain();
            OffscreenScreen::enterStateByWindowManager(handle, each.states.back());
            EXPECT_EQ(window.windowState(), each.states.back());
        }
        const QRect restored(each.restoredAt.value_or(before.topLeft()), before.size());
        OffscreenScreen::leaveStateByWindowManager(handle, restored);
        OffscreenApplication::drain();
        EXPECT_EQ(window.windowState(), Qt::WindowNoState);
        // What it asked for meanwhile would have been taken over that.
        EXPECT_EQ(handle.handle()->geometry(), restored) << "it has " << describe(handle.handle()->geometry());
        EXPECT_EQ(window.size(), size) << describe(window.geometry());
        EXPECT_EQ(window.geometry(), handle.geometry()) << describe(window.geometry());
        EXPECT_EQ(window.minimumSize(), DesktopWindow::leastSize);
    }
}

/// A window manager restores a window taken out of maximized or full screen where it lay before, which may be on a
/// screen unplugged meanwhile, off every screen left: the window is brought onto the one it is on, at its size.
TEST(Desktop, AWindowTakenOutOfFullScreenOrMaximizedAfterItsScreenWentLiesWhollyOnTheScreenLeft) {
    const QSize desktop = DesktopScene::desktopScreen;
    const QSize laptop(1280, 800);
    for (const auto state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        SCOPED_TRACE(state == Qt::WindowMaximized ? "maximized" : "full screen");
        DesktopScene scene("sk-demo-key", {});
        ASSERT_NE(scene.window, nullptr);
        DesktopWindow& window = *scene.window;
        QWindow& handle = *window.windowHandle();
        scene.screen->set({laptop, desktop});
        OffscreenScreen::moveByWindowSystem(handle, {laptop.width() + 40, 20});
        ASSERT_TRUE(eventually([&] { return handle.screen() == QGuiApplication::screens()[1]; }));
        OffscreenApplication::drain();
        const QRect before = handle.handle()->geometry();
        const QSize size = window.size();

        OffscreenScreen::enterStateByWindowManager(handle, state);
        ASSERT_TRUE(eventually([&] { return window.windowState() == state; }));
        scene.screen->set({laptop});
        ASSERT_TRUE(eventually([&] { return handle.screen() == QGuiApplication::screens().front(); }));
        OffscreenApplication::drain();
        OffscreenScreen::enterStateByWindowManager(handle, state);
        EXPECT_EQ(window.windowState(), state);

        OffscreenScreen::leaveStateByWindowManager(handle, before);
        OffscreenApplication::drain();
        EXPECT_EQ(window.windowState(), Qt::WindowNoState);
        std::string off;
        EXPECT_TRUE(eventually([&] { return (off = whatLiesOffItsScreen(window)).empty(); })) << off;
        EXPECT_EQ(window.size(), size) << describe(window.geometry());
    }
}

/// Minimised is the window manager's too: whatever its screen goes through meanwhile, the window asks for no size or
/// place (which would have the manager show it again), and it is fitted to what changed once it is restored.
TEST(Desktop, AMinimisedWindowWhoseScreenGoesOrShrinksStaysMinimisedAndLiesWhollyOnItsScreenOnceRestored) {
    const QSize desktop = DesktopScene::desktopScreen;
    const QSize small(1024, 600);
    struct Case {
        const char* name;
        std::vector<QSize> after;
    };
    const Case cases[] = {
        {"its screen unplugged", {small}},
        {"its screen's mode made smaller", {small, small}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        DesktopScene scene("sk-demo-key", {});
        ASSERT_NE(scene.window, nullptr);
        DesktopWindow& window = *scene.window;
        QWindow& handle = *window.windowHandle();
        scene.screen->set({small, desktop});
        OffscreenScreen::moveByWindowSystem(handle, {small.width() + 300, 100});
        ASSERT_TRUE(eventually([&] { return handle.screen() == QGuiApplication::screens()[1]; }));
        OffscreenApplication::drain();
        const QRect placed = handle.handle()->geometry();
        const QSize size = window.size();

        OffscreenScreen::minimizeByWindowManager(window);
        scene.screen->set(each.after);
        ASSERT_TRUE(eventually([&] { return handle.screen() == QGuiApplication::screens().back(); }));
        OffscreenApplication::drain();
        EXPECT_TRUE(window.isMinimized());
        EXPECT_EQ(handle.handle()->geometry(), placed) << describe(handle.handle()->geometry());
        EXPECT_EQ(window.size(), size);

        OffscreenScreen::minimizeByWindowManager(window, false);
        std::string off;
        EXPECT_TRUE(eventually([&] { return (off = whatLiesOffItsScreen(window)).empty(); })) << off;
        EXPECT_EQ(window.size(), roomOnItsScreen(window)) << describe(window.geometry());
    }
}

/// The least size is the window's own wherever there is room for it: a smaller screen lowers it only while the window
/// is on that screen, whatever the scale of the screens it went through. Where the platform would hold the window to
/// a least size (Wayland), it asks for none, and grows back to it itself.
TEST(Desktop, AfterATripToAScreenOfAnotherScaleTheWindowAsksForItsOwnLeastSizeAgain) {
    using Use = DesktopWindow::LeastSizeUse;
    const QSize full(1920, 1080);
    const QSize least = DesktopWindow::leastSize;
    struct Case {
        const char* name;
        /// The screen at 2, in device pixels.
        QSize doubled;
        /// The window's size there; empty: the room that screen leaves it.
        QSize there;
        /// Its size back on the screen at 1: the size it had there, or its least size.
        QSize back;
        Use use = Use::hint;
    };
    const QSize opening(DesktopWindow::width, DesktopWindow::height);
    const Case cases[] = {
        {"a screen at 2 it fills", {1280, 800}, {}, least},
        {"a screen at 2 that holds it", {3840, 2160}, opening, opening},
        {"a Wayland output at 2 it fills", {1280, 800}, {}, least, Use::bound},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        DesktopScene scene("sk-demo-key", {}, DesktopScene::desktopScreen, each.use);
        ASSERT_NE(scene.window, nullptr);
        DesktopWindow& window = *scene.window;
        // The least size it asks for where its own is `own`: on Wayland only what its layout needs.
        const auto asked = [&](QSize own) { return each.use == Use::bound ? window.minimumSizeHint() : own; };
        QWindow& handle = *window.windowHandle();
        scene.screen->set({full, each.doubled}, {1, 2});
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        QScreen* first = QGuiApplication::screens()[0];
        QScreen* second = QGuiApplication::screens()[1];

        OffscreenScreen::moveByWindowSystem(handle, {full.width(), 0});
        ASSERT_TRUE(eventually([&] { return handle.screen() == second; }));
        const QSize there = each.there.isValid() ? each.there : roomOnItsScreen(window);
        EXPECT_TRUE(eventually([&] { return window.size() == there; })) << describe(window.geometry());
        EXPECT_EQ(window.minimumSize(), asked(least.boundedTo(roomOnItsScreen(window))));

        OffscreenScreen::moveByWindowSystem(handle, {100, 100});
        ASSERT_TRUE(eventually([&] { return handle.screen() == first; }));
        EXPECT_TRUE(eventually([&] { return window.size() == each.back; })) << describe(window.geometry());
        EXPECT_EQ(window.minimumSize(), asked(least));

        // Its own screen made smaller than the least size, then large again: it grows back to its least size.
        scene.screen->set({{800, 600}, each.doubled}, {1, 2});
        EXPECT_TRUE(eventually([&] { return window.size() == roomOnItsScreen(window); }))
            << describe(window.geometry());
        scene.screen->set({full, each.doubled}, {1, 2});
        EXPECT_TRUE(eventually([&] { return window.size() == least; })) << describe(window.geometry());
        EXPECT_EQ(window.minimumSize(), asked(least));
    }
}

TEST(Desktop, TheModulesViewTakesTheDarkSchemeOfTheBackdropTheWindowDrawsInEitherScheme) {
    DesktopScene scene("sk-demo-key", {});
    ASSERT_NE(scene.window, nullptr);
    for (const auto scheme : {Platform::Views::ColorScheme::light, Platform::Views::ColorScheme::dark}) {
        Platform::Views::OffscreenApplication::setColorScheme(scheme);
        Platform::Views::OffscreenApplication::drain();
        EXPECT_EQ(Platform::Views::environment(*scene.window->moduleView())
                      .get(Platform::Views::BuiltInEnvironment::colorScheme),
                  Platform::Views::ColorScheme::dark);
    }
}

} // namespace
} // namespace SparrowickDemoHost::Testing
