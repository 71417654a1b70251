/*
 * Builds the demo window as an off-desktop picture: the returned entry holds a callback that makes
 * a fresh provider, wraps its window in a holder widget with its own ports and data folder, then
 * runs events until the agreements appear or time runs out. `XDG_DATA_HOME` is process-wide state,
 * changed only while the window is being made and put back straight after.
 */
#include <SparrowickDemoHost/Desktop/Widgets/DesktopScreenshot.hpp>

#include <SparrowickDemoHost/Desktop/Widgets/DesktopProgram.hpp>

#include <Platform/Links/Testing/RecordingWorkspace.hpp>

#include <QCoreApplication>
#include <QVBoxLayout>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace SparrowickDemoHost {

namespace {

/// The window with what it is built from, which must outlive it.
class DesktopPicture final : public QWidget {
public:
    DesktopPicture(std::unique_ptr<RuvoModuleInterface::RuvoModuleProviderType> provider,
                   const std::filesystem::path& plugInFolder)
        : ports_([](const std::string&) {}, std::make_shared<Platform::Links::Testing::RecordingWorkspace>()),
          provider_(std::move(provider)) {
        // The module's chat database goes to a data folder of the picture's own, not the user's.
        std::string pattern = (std::filesystem::temp_directory_path() / "desktop-window-XXXXXX").string();
        // `mkdtemp` writes the folder's real name over the X's in place, so `pattern` is a usable
        // path only on success. On failure `dataHome_` stays empty, which skips both the override
        // and the removal at the end.
        if (::mkdtemp(pattern.data()) != nullptr) {
            dataHome_ = pattern;
        }
        const char* previous = std::getenv("XDG_DATA_HOME");
        // Copied, because the `setenv` below may invalidate the pointer `getenv` gave. No value
        // means the variable was unset, which is restored differently from an empty one.
        const std::optional<std::string> kept =
            previous == nullptr ? std::nullopt : std::optional<std::string>(previous);
        if (!dataHome_.empty()) {
            ::setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
        }
        window_ = DesktopProgram::makeWindow(*provider_, ports_, plugInFolder);
        if (kept) {
            ::setenv("XDG_DATA_HOME", kept->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        window_->setParent(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(window_.get());
    }
    ~DesktopPicture() override {
        // The window goes before the ports; it is a child only for the picture's layout.
        window_->setParent(nullptr);
        // Reset by hand rather than left to the members' destruction, so that the window is gone
        // before its data folder is removed.
        window_.reset();
        if (!dataHome_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dataHome_, ignored);
        }
    }
    DesktopPicture(const DesktopPicture&) = delete;
    DesktopPicture& operator=(const DesktopPicture&) = delete;

private:
    // Members are destroyed in reverse order, so the provider and the ports outlive the window
    // even if the constructor throws after making it.
    DemoModulePorts ports_;
    std::unique_ptr<RuvoModuleInterface::RuvoModuleProviderType> provider_;
    std::unique_ptr<DesktopWindow> window_;
    std::filesystem::path dataHome_;
};

} // namespace

Platform::Views::ScreenshotEntry
desktopWindowScreenshot(std::function<std::unique_ptr<RuvoModuleInterface::RuvoModuleProviderType>()> makeProvider,
                        std::filesystem::path plugInFolder) {
    return {"desktop-window", QSize(DesktopWindow::width, DesktopWindow::height),
            [makeProvider = std::move(makeProvider), plugInFolder = std::move(plugInFolder)] {
                auto picture = std::make_unique<DesktopPicture>(makeProvider(), plugInFolder);
                picture->resize(DesktopWindow::width, DesktopWindow::height);
                picture->show();
                // The agreements load in the background; a picture of the loading state shows little.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                // No event loop runs here, so queued work and painting advance only through
                // `processEvents`. The search reaches the module's widgets because the window is a
                // child of the picture. After ten seconds the picture is returned as it then
                // looks.
                while (picture->findChild<QWidget*>(QStringLiteral("Ruvo.Terms.agree")) == nullptr &&
                       std::chrono::steady_clock::now() < deadline) {
                    QCoreApplication::processEvents();
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                return std::unique_ptr<QWidget>(std::move(picture));
            }};
}

} // namespace SparrowickDemoHost
