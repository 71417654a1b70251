#pragma once

#include <RuvoModuleInterface/RuvoCoordinatorType.hpp>

#include <QMainWindow>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;

namespace SparrowickDemoHost {

/// The stand-in host's window: the module's sidebar entry (icon and title) in a narrow column on the left and the
/// coordinator's root view controller filling the rest. Keeps the coordinator for as long as it lives. Its least
/// size is the host's classic window's, 920 by 665, or the sidebar's width beside the module view's least size when
/// that is more; made smaller by the window system (which only a session without a window manager does), it asks
/// once for that least size back.
class DesktopWindow final : public QMainWindow {
public:
    static constexpr const char* title = "Sparrowick assistant (demo host)";
    static constexpr int width = 1100;
    static constexpr int height = 760;
    static constexpr int sidebarWidth = 200;

    /// `onShown` runs once, the first time the window is shown.
    explicit DesktopWindow(std::shared_ptr<RuvoModuleInterface::RuvoCoordinatorType> coordinator,
                           std::function<void()> onShown = {});
    ~DesktopWindow() override;

    [[nodiscard]] QToolButton* sidebarEntry() const noexcept { return entry_; }
    /// The root view controller's widget, in the window.
    [[nodiscard]] QWidget* moduleView() const noexcept { return moduleView_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// Closing the window ends the application, whatever other windows (a tooltip, an alert) are open meanwhile.
    void closeEvent(QCloseEvent* event) override;

private:
    std::shared_ptr<RuvoModuleInterface::RuvoCoordinatorType> coordinator_;
    std::function<void()> onShown_;
    QToolButton* entry_ = nullptr;
    QPointer<QWidget> moduleView_;
    /// The size below the least one that the window system was last asked to undo; given again, it stays.
    QSize undone_;
};

} // namespace SparrowickDemoHost
