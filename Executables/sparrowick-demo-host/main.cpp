/*
 * Starts the program either as the desktop application or as a worker, as its arguments decide,
 * and ends with that side's exit code.
 */
#include <SparrowickDemoHost/DemoHost.hpp>
#include <SparrowickDemoHost/DemoHostCommandLine.hpp>
#include <SparrowickDemoHost/Desktop/Widgets/DesktopProgram.hpp>

#include <Platform/Foundation/FreedMemory.hpp>

#include <unistd.h>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace SparrowickDemoHost;
    // Before any thread starts: the long replies a chat shows and lets go of give their memory back.
    Platform::Foundation::mapLargeBlocksApart();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (DemoHostCommandLine::isDesktop(arguments)) {
        return DesktopProgram::run(argc, argv, &DemoHost::log);
    }
    // Arguments that describe neither a desktop start nor a worker end here with the usage line on
    // stderr and exit code 2.
    const auto descriptor = DemoHostCommandLine::workerDescriptor(arguments);
    if (!descriptor) {
        const auto usage = DemoHostCommandLine::usageLine();
        (void)::write(STDERR_FILENO, usage.data(), usage.size());
        return 2;
    }
    const DemoHost host;
    return host.serveWorker(*descriptor, &DemoHost::log);
}
