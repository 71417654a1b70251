#pragma once

// The window mode in process: the staged plug-in built over newly seeded demo ports in the host's window, shown
// offscreen, with the module's gateway pointed at a scripted model server.
#include "../ScriptedGateway/ScriptedGateway.hpp"
#include "OffscreenScreen.hpp"

#include <SparrowickDemoHost/Desktop/DemoModulePorts.hpp>
#include <SparrowickDemoHost/Desktop/ModulePlugIn.hpp>
#include <SparrowickDemoHost/Desktop/Widgets/DesktopProgram.hpp>

#include <Platform/Links/Testing/RecordingWorkspace.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QRect>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace SparrowickDemoHost::Testing {

/// `rect` as "x,y wxh", for a check's message.
inline std::string describe(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
           std::to_string(rect.height());
}

/// Runs the event loop until `done` holds; the 120 s are only an upper bound, for a slow machine under load (the
/// chat paces its texts and headers on the real clock). A pass handles what is there and no more: the chat's
/// animations keep posting work, so waiting for a quiet loop would wait for them.
template <typename Condition> bool eventually(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// The lines the host logged; the module's closures may log after a test, so they share this.
struct LogLines {
    std::mutex mutex;
    std::vector<std::string> lines; // guarded by mutex

    [[nodiscard]] bool contains(const std::string& part) {
        std::lock_guard lock(mutex);
        for (const auto& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

class DesktopScene {
public:
    /// A desktop's screen, with room for the window at the size it opens at.
    static constexpr QSize desktopScreen{1600, 1000};

    /// `key` absent: no RUVO_GATEWAY_API_KEY in the environment. The window opens on a screen of `screenSize`, and
    /// takes its least size as the platform `use` stands for says.
    DesktopScene(std::optional<std::string> key, std::vector<std::string> streams, QSize screenSize = desktopScreen,
                 DesktopWindow::LeastSizeUse use = DesktopWindow::LeastSizeUse::hint)
        : gateway(std::move(streams)) {
        screen.emplace(screenSize);
        std::filesystem::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("RUVO_GATEWAY_BASE_URL", gateway.baseURL().c_str(), 1);
        if (key) {
            ::setenv("RUVO_GATEWAY_API_KEY", key->c_str(), 1);
        } else {
            ::unsetenv("RUVO_GATEWAY_API_KEY");
        }
        auto loaded = ModulePlugIn::load(std::filesystem::path(DEMO_HOST_PROGRAM).parent_path());
        if (!loaded) {
            ADD_FAILURE() << loaded.error();
            return;
        }
        plugIn.emplace(std::move(*loaded));
        ports = std::make_unique<DemoModulePorts>(
            [log = log](const std::string& line) {
                std::lock_guard lock(log->mutex);
                log->lines.push_back(line);
            },
            workspace);
        provider = plugIn->makeProvider();
        window = DesktopProgram::makeWindow(*provider, *ports, plugIn->folder(), {}, use);
        Platform::Views::OffscreenApplication::show(*window);
    }
    ~DesktopScene() {
        window.reset();
        Platform::Views::OffscreenApplication::drain();
        screen.reset();
        ::unsetenv("RUVO_GATEWAY_BASE_URL");
        ::unsetenv("RUVO_GATEWAY_API_KEY");
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    DesktopScene(const DesktopScene&) = delete;
    DesktopScene& operator=(const DesktopScene&) = delete;

    /// The shown widget with the accessibility identifier, or none.
    [[nodiscard]] QWidget* shown(const QString& identifier) const {
        QWidget* widget = Platform::Views::OffscreenApplication::findByIdentifier(*window, identifier);
        return widget != nullptr && widget->isVisible() ? widget : nullptr;
    }
    /// The widget with the accessibility identifier once it is shown (the chat builds its parts on tasks of its
    /// own, after the page that holds them shows); none when it is not shown within `eventually`'s bound.
    [[nodiscard]] QWidget* awaitShown(const QString& identifier) const {
        QWidget* widget = nullptr;
        return eventually([&] { return (widget = shown(identifier)) != nullptr; }) ? widget : nullptr;
    }
    [[nodiscard]] QWidget* chatHost() const { return window->findChild<QWidget*>(QStringLiteral("Ruvo.Chat.host")); }

    /// Ticks the agreement and accepts; true once the chat is shown.
    [[nodiscard]] bool accept() const {
        if (!eventually([&] { return shown(QStringLiteral("Ruvo.Terms.agree")) != nullptr; })) {
            return false;
        }
        Platform::Views::OffscreenApplication::click(*shown(QStringLiteral("Ruvo.Terms.agree")));
        if (!eventually([&] {
                QWidget* button = shown(QStringLiteral("Ruvo.Terms.accept"));
                return button != nullptr && button->isEnabled();
            })) {
            return false;
        }
        Platform::Views::OffscreenApplication::click(*shown(QStringLiteral("Ruvo.Terms.accept")));
        return eventually([&] { return chatHost() != nullptr && chatHost()->isVisible(); });
    }

    std::optional<OffscreenScreen> screen;
    std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("sparrowick-desktop-" + std::to_string(::getpid()));
    ScriptedGateway gateway;
    std::shared_ptr<LogLines> log = std::make_shared<LogLines>();
    std::shared_ptr<Platform::Links::Testing::RecordingWorkspace> workspace =
        std::make_shared<Platform::Links::Testing::RecordingWorkspace>();
    std::optional<ModulePlugIn> plugIn;
    std::unique_ptr<DemoModulePorts> ports;
    std::unique_ptr<RuvoModuleInterface::RuvoModuleProviderType> provider;
    std::unique_ptr<DesktopWindow> window;
};

} // namespace SparrowickDemoHost::Testing
