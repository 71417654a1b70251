#include <SparrowickDemoHost/DemoHost.hpp>
#include <SparrowickDemoHost/DemoHostCommandLine.hpp>

#include <unistd.h>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace SparrowickDemoHost;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto descriptor = DemoHostCommandLine::workerDescriptor(arguments);
    if (!descriptor) {
        const auto usage = DemoHostCommandLine::usageLine();
        (void)::write(STDERR_FILENO, usage.data(), usage.size());
        return 2;
    }
    const DemoHost host;
    return host.serveWorker(*descriptor, &DemoHost::log);
}
