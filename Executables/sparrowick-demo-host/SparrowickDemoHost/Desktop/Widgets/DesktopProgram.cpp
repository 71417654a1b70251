#include <SparrowickDemoHost/Desktop/Widgets/DesktopProgram.hpp>

#include <SparrowickDemoHost/Desktop/ModulePlugIn.hpp>

#include <RuvoDesignKit/Widgets/Tokens/QtFontRegistrar.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Links/LinuxWorkspace.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>
#include <Platform/Views/Widgets/ToolkitStyle.hpp>
#include <Platform/Views/Widgets/ViewToolkit.hpp>

#include <QApplication>
#include <QSocketNotifier>

#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace SparrowickDemoHost {

namespace {

/// SIGTERM and SIGINT, blocked in this thread and every thread it starts later, as a descriptor to read them from:
/// the event loop sees them as input instead of a handler interrupting whatever runs.
class EndingSignals {
public:
    EndingSignals() {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGTERM);
        sigaddset(&signals_, SIGINT);
        ::pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
        descriptor_ = ::signalfd(-1, &signals_, SFD_CLOEXEC | SFD_NONBLOCK);
    }
    ~EndingSignals() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    [[nodiscard]] int descriptor() const noexcept { return descriptor_; }
    /// The signal waiting on the descriptor, or 0.
    [[nodiscard]] int take() const {
        signalfd_siginfo info{};
        return ::read(descriptor_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)
                   ? static_cast<int>(info.ssi_signo)
                   : 0;
    }

private:
    sigset_t signals_{};
    sigset_t previous_{};
    int descriptor_ = -1;
};

} // namespace

std::unique_ptr<DesktopWindow> DesktopProgram::makeWindow(RuvoModuleInterface::RuvoModuleProviderType& provider,
                                                          const DemoModulePorts& ports,
                                                          const std::filesystem::path& plugInFolder,
                                                          std::function<void()> onShown) {
    const auto iconFile = plugInFolder / "RuvoModule.resources" / "Images" / "RuvoIcon.svg";
    auto icon = std::make_shared<Platform::ViewToolkit::Image>(QIcon(QString::fromStdString(iconFile.string())));
    auto coordinator = provider.make(
        ports.platform(), ports.agreementsPreferences(), ports.agreementsNavigation(), ports.chatTools(),
        ports.hostCards(), [icon](const std::string&) { return icon; }, ports.appLog(),
        &DemoModulePorts::remoteSettings, DemoModulePorts::telemetry());
    return std::make_unique<DesktopWindow>(std::move(coordinator), std::move(onShown));
}

int DesktopProgram::run(int argc, char** argv, const DemoModulePorts::Log& log) {
    // Before any thread starts, so that every thread leaves the two signals to the descriptor.
    const EndingSignals signals;
    const auto plugIn = ModulePlugIn::load(ModulePlugIn::programFolder());
    if (!plugIn) {
        log(plugIn.error());
        return 2;
    }

    QApplication application(argc, argv);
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
        status = QApplication::exec();
        // The module goes while the application and the demo ports are still there.
        window.reset();
        executor->runPendingJobs();
    }
    executor->runPendingJobs();
    return status;
}

} // namespace SparrowickDemoHost
