#pragma once

#include <SparrowickDemoHost/Desktop/DemoModulePorts.hpp>
#include <SparrowickDemoHost/Desktop/Widgets/DesktopWindow.hpp>

#include <RuvoModuleInterface/RuvoModuleProviderType.hpp>

#include <filesystem>
#include <functional>
#include <memory>

namespace SparrowickDemoHost {

/// The stand-in host's window mode, `sparrowick-demo-host --desktop`.
struct DesktopProgram {
    DesktopProgram() = delete;

    /// The status of a start that finds the chat folder in use by another copy: try again once that one ended.
    static constexpr int folderInUseStatus = 75;

    /// Holds the chat database's folder for this copy (in use by another: one line naming it, that copy's pid where
    /// known and its host where another, status `folderInUseStatus`, before anything else), loads the plug-in beside
    /// this program's file (missing: one line naming it, status 2), chooses the session's display (`DisplayPlatform`;
    /// none that opens: one line saying why, status 2), makes the application on it and its main executor, builds the
    /// module once over newly seeded demo ports and shows its window until the window is closed or destroyed or SIGTERM
    /// or SIGINT arrives. "window shown" is logged once it is on screen. Then it cancels every task and waits (at most
    /// 10 s) for the work started on other threads to end, and gives status 0; work still running then ends with the
    /// process, which skips its exit handlers. A window that cannot go on for want of a thread or of memory ends at
    /// once, with one line and `ShortageEnd::status`. `drive`, when given, gets the window once shown, for a stand-in
    /// user in tests.
    [[nodiscard]] static int run(int argc, char** argv, const DemoModulePorts::Log& log,
                                 const std::function<void(DesktopWindow&)>& drive = {});

    /// The module built by `provider` over `ports` in its window, which takes its least size as `use` says; the card
    /// icons are the module's own image from its bundle in `plugInFolder`. Main thread, with the main executor
    /// installed.
    [[nodiscard]] static std::unique_ptr<DesktopWindow>
    makeWindow(RuvoModuleInterface::RuvoModuleProviderType& provider, const DemoModulePorts& ports,
               const std::filesystem::path& plugInFolder, std::function<void()> onShown = {},
               DesktopWindow::LeastSizeUse use = DesktopWindow::leastSizeUse());
};

} // namespace SparrowickDemoHost
