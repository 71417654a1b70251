#pragma once

#include <RuvoModuleInterface/RuvoCoordinatorType.hpp>

#include <RuvoDesignKit/Tokens/UIConstants.hpp>

#include <QMainWindow>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

class QLabel;
class QScreen;
class QString;
class QToolButton;

namespace SparrowickDemoHost {

/// The stand-in host's window: the module's sidebar entry (icon and title) in a narrow column on the left and the
/// coordinator's root view controller filling the rest. Keeps the coordinator for as long as it lives. Its least
/// size, the host's classic window's 920 by 665, is a hint to window managers that apply it (on Wayland, where the
/// toolkit would hold the window to it, none is asked for): the module's view is laid out at whatever size the window
/// is given (a tiling manager's tile, a small screen), and what does not fit it scrolls. It opens, and asks for its
/// least size, no larger than the available area of its screen, and fits them again whenever that area changes (a new
/// resolution or scale, a panel) or the window comes onto another screen (moved there, or its own unplugged): it
/// keeps its size in that screen's own device-independent pixels, as far as the room there allows, and a window that
/// a changed area does not hold whole, or whose screen went, moves into it; one the user moved stays where they put
/// it. The least size is its own wherever there is room for it: a window that a smaller screen made smaller grows back
/// to it where the room comes back, on Wayland too. Minimised, maximized and full screen are the window manager's: a
/// window in such a state, or leaving it, asks for no size or place of its own, and only its least size follows the
/// room.
class DesktopWindow final : public QMainWindow {
public:
    static constexpr const char* title = "Sparrowick assistant (demo host)";
    static constexpr int width = 1100;
    static constexpr int height = 760;
    static constexpr int sidebarWidth = 200;
    static constexpr QSize leastSize{int(RuvoDesignKit::UIConstants::classicWindowMinWidth),
                                     int(RuvoDesignKit::UIConstants::classicWindowMinHeight)};

    /// What the platform makes of a window's least size: a hint its window manager applies or not (X11), or a bound
    /// the toolkit itself keeps the window to whatever size the compositor configures (Wayland), so that a smaller
    /// tile would cut the window.
    enum class LeastSizeUse { hint, bound };
    [[nodiscard]] static LeastSizeUse leastSizeUse(const QString& platformName);
    /// What the application's own platform makes of it.
    [[nodiscard]] static LeastSizeUse leastSizeUse();

    /// The window's size, least size and place (its frame's top-left corner) on a screen.
    struct ScreenFit {
        QSize size;
        QSize least;
        QPoint position;
        friend bool operator==(const ScreenFit&, const ScreenFit&) = default;
    };
    /// A window of size `current` framed by `frame`, its frame at `position`, on a screen whose available area is
    /// `available`: neither its size nor its least size goes past the room that area leaves inside the frame, a
    /// window smaller than its least size grows to it as far as that room allows, and a frame reaching past the area
    /// moves, as little as it can, to lie wholly inside it. Where the platform holds the window to its least size,
    /// the window asks for none (an empty least size): the compositor's tile, not the least size, is the window's
    /// size. A window the window system holds below its least size (`heldSmall`: a tiling manager's tile) keeps the
    /// size it is given, and asks for no least size past it.
    [[nodiscard]] static ScreenFit fit(QPoint position, QSize current, QRect available, QMargins frame,
                                       LeastSizeUse use = LeastSizeUse::hint, bool heldSmall = false);

    /// `onShown` runs once, the first time the window is shown; `use` is what the platform makes of a least size.
    explicit DesktopWindow(std::shared_ptr<RuvoModuleInterface::RuvoCoordinatorType> coordinator,
                           std::function<void()> onShown = {}, LeastSizeUse use = leastSizeUse());
    ~DesktopWindow() override;

    [[nodiscard]] QToolButton* sidebarEntry() const noexcept { return entry_; }
    /// The root view controller's widget, in the window.
    [[nodiscard]] QWidget* moduleView() const noexcept { return moduleView_; }

protected:
    void showEvent(QShowEvent* event) override;
    /// The frame the window manager draws is known only once it framed the window, which moves it; a window that lands
    /// on another screen is fitted to that screen.
    void moveEvent(QMoveEvent* event) override;
    /// Notes a window system that gives the window less than its least size (a tiling manager's tile).
    void resizeEvent(QResizeEvent* event) override;
    /// A window restored from minimised is fitted to what changed under it meanwhile; one taken out of maximized or
    /// full screen is brought onto a screen where it is restored on none.
    void changeEvent(QEvent* event) override;
    /// Closing the window ends the application, whatever other windows (a tooltip, an alert) are open meanwhile.
    void closeEvent(QCloseEvent* event) override;

private:
    /// What a refit may change besides the least size the window asks for, each more than the one before.
    enum class Refit { leastSize, size, sizeAndPlace };

    std::shared_ptr<RuvoModuleInterface::RuvoCoordinatorType> coordinator_;
    std::function<void()> onShown_;
    const LeastSizeUse leastSizeUse_;
    QToolButton* entry_ = nullptr;
    QPointer<QWidget> moduleView_;
    /// The screen and frame the sizes were last fitted to; the window follows that screen's changes.
    QPointer<QScreen> fittedScreen_;
    QMargins fittedFrame_;
    /// Whether the window was fitted to a frame of the window manager's: the first frame leaves it less room, which
    /// it fits; a later one (a state's, or decorations the user chose) is the manager's to fit.
    bool framed_ = false;
    /// The least size last asked for, none where the platform would hold the window to it, and the scale of the
    /// screen it was asked on: the window system is told it in device pixels.
    QSize askedLeast_;
    qreal askedScale_ = 0;
    /// The size the window had on the screen it left, while the fit to its new screen waits: the toolkit converts the
    /// window's device pixels with the new screen's scale, which would make it twice as large, or half.
    QSize carriedSize_;
    /// Whether the window system gave the window less than its own least size there: it applies none (a tiling
    /// manager's tile, or a compositor's), so a larger least size would only grow the widget past the window it is
    /// drawn in, its bottom cut off and not scrolled to.
    bool leastSizeIgnored_ = false;
    /// What the screen's changes would have refitted while the window was minimised, for when it shows again.
    Refit minimisedRefit_ = Refit::leastSize;

    /// The first show: the sizes fit the room its screen has, and the window stays where it is.
    void fitToScreen() { refit(Refit::size, size()); }
    /// A new frame: the first one is fitted as the first show is; after it only the least size follows.
    void fitToNewFrame() { refit(framed_ ? Refit::leastSize : Refit::size, size()); }
    /// The screen's available area or scale changed under the window, which then moves into it where it reaches past
    /// it; a window the user moves about its screen stays where it is put.
    void fitToNewArea() { refit(Refit::sizeAndPlace, size()); }
    /// The window came onto another screen: once the toolkit has moved it there, it is fitted to that screen at the
    /// size it had, and moved into its area where it reaches past it if the screen it left went.
    void fitToNewScreen();
    /// Fits the window at size `current` and its least size to the room its screen has; a window in one of the window
    /// manager's states only its least size, never more than the size the manager gives it.
    void refit(Refit what, QSize current);
    /// A window in none of the window manager's states that lies on no screen (restored where a screen that went
    /// lay) is moved onto the one it is on; one on a screen stays where it was put.
    void bringOntoAScreen();
    void bringOntoAScreenOnceSettled();
    /// Minimised, maximized or full screen: the window manager's to size and place, and to restore.
    [[nodiscard]] bool inWindowManagersState() const {
        return (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    }
};

} // namespace SparrowickDemoHost
