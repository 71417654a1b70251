#include <SparrowickDemoHost/Desktop/Widgets/DesktopProgram.hpp>

#include <RuvoPersistence/DataFolderLock.hpp>
#include <SparrowickDemoHost/DemoHostCommandLine.hpp>
#include <SparrowickDemoHost/Desktop/DisplayPlatform.hpp>
#include <SparrowickDemoHost/Desktop/ModulePlugIn.hpp>
#include <SparrowickDemoHost/Desktop/Widgets/ShortageEnd.hpp>
#include <SparrowickDemoHost/EndingSignals.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtFontRegistrar.hpp>
#include <RuvoPersistence/AppStorageFactory.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Concurrency/ProgramEnd.hpp>
#include <Platform/Foundation/UserFolders.hpp>
#include <Platform/Links/LinuxWorkspace.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>
#include <Platform/Views/Widgets/ToolkitStyle.hpp>
#include <Platform/Views/Widgets/ViewToolkit.hpp>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDir>
#include <QSocketNotifier>

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace SparrowickDemoHost {

namespace {

/// Ends the event loop when the X server destroys the window without asking it to close first (another client
/// destroyed it): Qt would go on with no window at all.
class DestroyedWindowWatch final : public QAbstractNativeEventFilter {
public:
    DestroyedWindowWatch(WId window, std::function<void()> onDestroyed)
        : window_(window), onDestroyed_(std::move(onDestroyed)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
            reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == window_) {
            onDestroyed_();
        }
        return false;
    }

private:
    const WId window_;
    const std::function<void()> onDestroyed_;
};

/// The machine's answers to the display choice, with the connections they opened. An X server resets when its last
/// client leaves and refuses new ones meanwhile: the connections stay open until the toolkit has its own. Main thread.
class SessionProbes {
public:
    SessionProbes() = default;
    ~SessionProbes() { close(); }
    SessionProbes(const SessionProbes&) = delete;
    SessionProbes& operator=(const SessionProbes&) = delete;

    [[nodiscard]] DisplayPlatform::Probes probes() {
        return {
            .variable = [](const char* name) -> std::optional<std::string> {
                const char* value = std::getenv(name);
                return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            },
            .hasWaylandPlugIn = [] { return hasWaylandPlugIn(); },
            .opensWayland = [this] { return opensWayland(); },
            .opensX = [this] { return opensX(); },
        };
    }

    void close() {
        if (wayland_ != nullptr) {
            wl_display_disconnect(std::exchange(wayland_, nullptr));
        }
        if (x_ != nullptr) {
            xcb_disconnect(std::exchange(x_, nullptr));
        }
    }

private:
    static bool hasWaylandPlugIn() {
        QStringList folders;
        if (const auto own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty()) {
            folders.append(own);
        }
        for (const auto& path : QCoreApplication::libraryPaths()) {
            folders.append(path + QStringLiteral("/platforms"));
        }
        return std::ranges::any_of(folders, [](const QString& folder) {
            return !QDir(folder).entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty();
        });
    }

    bool opensWayland() {
        // A descriptor handed over in WAYLAND_SOCKET can be taken only once, by the toolkit.
        if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) {
            return true;
        }
        // The library would say on standard error that a relative name needs the runtime folder.
        if (!qEnvironmentVariable("WAYLAND_DISPLAY").startsWith(u'/') &&
            qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            return false;
        }
        if (wayland_ == nullptr) {
            wayland_ = wl_display_connect(nullptr);
        }
        return wayland_ != nullptr;
    }

    bool opensX() {
        if (x_ == nullptr) {
            x_ = xcb_connect(nullptr, nullptr);
            if (xcb_connection_has_error(x_) != 0) {
                xcb_disconnect(std::exchange(x_, nullptr));
            }
        }
        return x_ != nullptr;
    }

    wl_display* wayland_ = nullptr;
    xcb_connection_t* x_ = nullptr;
};

/// How long the program waits, once its window is gone, for the work it started on other threads to end.
constexpr auto runningWorkBound = std::chrono::seconds(10);

/// The folder the module keeps its chat database in.
std::filesystem::path chatFolder() {
    return RuvoPersistence::AppStorageFactory(Platform::Foundation::UserFolders::current())
        .defaultLocation(RuvoPersistence::AppStorageFactory::chatAppName)
        .filePath()
        .parent_path();
}

} // namespace

std::unique_ptr<DesktopWindow> DesktopProgram::makeWindow(RuvoModuleInterface::RuvoModuleProviderType& provider,
                                                          const DemoModulePorts& ports,
                                                          const std::filesystem::path& plugInFolder,
                                                          std::function<void()> onShown,
                                                          DesktopWindow::LeastSizeUse use) {
    const auto iconFile = plugInFolder / "RuvoModule.resources" / "Images" / "RuvoIcon.svg";
    auto icon = std::make_shared<Platform::ViewToolkit::Image>(QIcon(QString::fromStdString(iconFile.string())));
    auto coordinator = provider.make(
        ports.platform(), ports.agreementsPreferences(), ports.agreementsNavigation(), ports.chatTools(),
        ports.hostCards(), [icon](const std::string&) { return icon; }, ports.appLog(),
        &DemoModulePorts::remoteSettings, DemoModulePorts::telemetry());
    return std::make_unique<DesktopWindow>(std::move(coordinator), std::move(onShown), use);
}

int DesktopProgram::run(int argc, char** argv, const DemoModulePorts::Log& log,
                        const std::function<void(DesktopWindow&)>& drive) {
    // SIGTERM and SIGINT reach the event loop as input; before any thread starts.
    const EndingSignals signals({SIGTERM, SIGINT}, true);
    ShortageEnd::install(DemoHostCommandLine::program);
    // Two copies on one chat database, on one machine or two, would each write their own version of the same chats.
    // Held until the program ends; a copy that is killed leaves its lock file, which the next start here replaces.
    const auto folder = chatFolder();
    const auto held = RuvoPersistence::DataFolderLock::take(folder);
    if (!held) {
        if (const auto* inUse = std::get_if<RuvoPersistence::DataFolderLock::InUse>(&held.error())) {
            log(inUse->copy() + " uses the chat folder " + folder.string() + "; this one ends" + inUse->lockFileNote());
            return folderInUseStatus;
        }
        // A folder that is not the user's alone is not used at all: the chat store keeps the session in memory and
        // says why in one line.
        if (const auto* failed = std::get_if<std::string>(&held.error())) {
            log("cannot hold the chat folder for this copy: " + *failed + "; another copy could open it too");
        }
    } else if (const auto& alone = held->onThisMachineAlone()) {
        log("the chat folder " + folder.string() + " is held for this copy on this machine alone: " + *alone +
            "; a copy on another machine could open it too");
    }
    const auto plugIn = ModulePlugIn::load(ModulePlugIn::programFolder());
    if (!plugIn) {
        log(plugIn.error());
        return 2;
    }

    SessionProbes session;
    const auto platform = DisplayPlatform::choose(session.probes());
    if (!platform) {
        log(platform.error());
        return 2;
    }
    // The choice goes to the toolkit on the command line, not in the environment the program's children inherit.
    std::vector<std::string> words(argv, argv + argc);
    words.insert(words.begin() + (argc > 0 ? 1 : 0), {"-platform", *platform});
    std::vector<char*> line;
    for (auto& word : words) {
        line.push_back(word.data());
    }
    line.push_back(nullptr);
    int lineCount = static_cast<int>(words.size());
    QApplication application(lineCount, line.data());
    session.close();
    QApplication::setStyle(Platform::Views::createToolkitStyle());
    // The module builds on the main thread and its tasks post to it: the executor comes first.
    const auto executor = std::make_shared<Platform::Views::QtMainExecutor>(application);
    Platform::Concurrency::MainActor::setExecutor(executor);
    RuvoDesignKit::QtFontRegistrar::install();

    int status = 0;
    {
        QSocketNotifier notifier(signals.descriptor(), QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &application, [&] {
            if (const int signal = signals.take(); signal != 0) {
                log(std::string("ending on ") + ::sigabbrev_np(signal));
                // Not `quit()`: that asks every window first, and a window may decline; a signal ends the loop.
                QApplication::exit(0);
            }
        });
        const DemoModulePorts ports(log, std::make_shared<Platform::Links::LinuxWorkspace>());
        const auto provider = plugIn->makeProvider();
        auto window = makeWindow(*provider, ports, plugIn->folder(), [&log] { log("window shown"); });
        window->show();
        // Only an X server destroys a client's window under it; elsewhere there is nothing to watch.
        std::optional<DestroyedWindowWatch> destroyed;
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            destroyed.emplace(window->winId(), [&log] {
                log("window destroyed");
                QApplication::exit(0);
            });
            application.installNativeEventFilter(&*destroyed);
        }
        if (drive) {
            drive(*window);
        }
        status = QApplication::exec();
        if (destroyed) {
            application.removeNativeEventFilter(&*destroyed);
        }
        // Every task stops at its next wait, so that nothing the module started reads what goes after `main`.
        Platform::Concurrency::ProgramEnd::cancelAllTasks();
        // The module goes while the application and the demo ports are still there; the card presenter it lent the
        // ports' relay holds the module's chats, which hold the tools that hold the relay.
        window.reset();
        ports.hostCards()->attach(nullptr);
        executor->runPendingJobs();
        const auto deadline = std::chrono::steady_clock::now() + runningWorkBound;
        if (!Platform::Concurrency::ProgramEnd::waitForRunningJobs(deadline,
                                                                   [&executor] { executor->runPendingJobs(); })) {
            // Returning would destroy the statics that work still reads: the process ends without its exit handlers.
            log("work still running after " + std::to_string(runningWorkBound.count()) + " s; ending without it");
            std::fflush(nullptr);
            ::_exit(status);
        }
    }
    executor->runPendingJobs();
    return status;
}

} // namespace SparrowickDemoHost
