#pragma once

#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QScreen;
class QWidget;
class QWindow;

namespace SparrowickDemoHost::Testing {

/// The offscreen platform's screens at the given sizes, side by side from the left, the first the primary and each
/// with its whole area available, for as long as this lives; the screens it had come back after. A screen may have a
/// scale: its size is then in device pixels, as X11 lays its outputs out, and its device-independent size that
/// divided by its scale.
class OffscreenScreen {
public:
    explicit OffscreenScreen(QSize size) : OffscreenScreen(std::vector<QSize>{size}) {}
    explicit OffscreenScreen(const std::vector<QSize>& sizes);
    ~OffscreenScreen();
    OffscreenScreen(const OffscreenScreen&) = delete;
    OffscreenScreen& operator=(const OffscreenScreen&) = delete;

    /// The screens at `sizes` from now on, as a display's screens change under running windows: each screen that
    /// stays is the same screen at its new size, one left out is removed and one more is added.
    /// `scales` gives each screen's scale, 1 where absent; a screen that stays and changes scale is rescaled under
    /// the windows on it.
    void set(const std::vector<QSize>& sizes, const std::vector<int>& scales = {});

    /// As an X11 window manager moves `window` (a user's drag, or its own placing): its top-left corner goes to
    /// `devicePixels`, its size in device pixels stays, and the window system then tells the toolkit which screen it
    /// now lies on. Gives the window's place and size in device pixels as the window system put it.
    static QRect moveByWindowSystem(QWindow& window, QPoint devicePixels);
    /// As a window manager fits a maximized or full-screen `window` to the screen it is on once that screen changed
    /// or went: the platform gives it that screen's area again. Gives its geometry then, in device pixels.
    static QRect refitByWindowManager(QWindow& window);
    /// As an X11 window manager that draws no frame round a maximized or full-screen window puts `window` into
    /// `state`, or fits it to its screen again once that changed: it gives the window its screen's whole area,
    /// unframed, and tells it of the state. The platform's full-screen state, which drops the frame, stands in for
    /// both on the way.
    static void enterStateByWindowManager(QWindow& window, Qt::WindowState state);
    /// As an X11 window manager takes `window` out of such a state: it tells the window first, then frames it again
    /// where it restores it, at the state's size, and then gives it `restored` (in device pixels), all before the
    /// window has handled any of it. What the window asks for meanwhile reaches the manager after that, which then
    /// takes it over the geometry it restored.
    static void leaveStateByWindowManager(QWindow& window, QRect restored);
    /// As an X11 window manager minimises `window` or, with `minimised` false, restores it: the window hears of its
    /// state, and the window system goes on taking whatever geometry the window asks for meanwhile, as an X server
    /// does (the platform's own minimised state drops it, which would show none asked for).
    static void minimizeByWindowManager(QWidget& window, bool minimised = true);

private:
    static void rescale(QScreen& screen, int scale);

    QJsonObject before_;
};

} // namespace SparrowickDemoHost::Testing
