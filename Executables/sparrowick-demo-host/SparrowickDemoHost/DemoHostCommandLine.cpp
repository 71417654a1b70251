#include <SparrowickDemoHost/DemoHostCommandLine.hpp>

#include <charconv>

namespace SparrowickDemoHost {

std::optional<int> DemoHostCommandLine::workerDescriptor(const std::vector<std::string>& arguments) {
    if (arguments.size() != 4 || arguments[0] != "--noUI" || arguments[1] != "rskill-worker" ||
        arguments[2] != "--fd") {
        return std::nullopt;
    }
    const auto& text = arguments[3];
    int descriptor = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), descriptor);
    // from_chars takes a leading "-" but no "+"; digits only, so that "+3" and " 3" are refused alike.
    if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size() ||
        descriptor < 3) {
        return std::nullopt;
    }
    return descriptor;
}

bool DemoHostCommandLine::isDesktop(const std::vector<std::string>& arguments) {
    return arguments.size() == 1 && arguments[0] == "--desktop";
}

std::string DemoHostCommandLine::usageLine() {
    const std::string name(program);
    return name + ": usage: " + name + " --noUI rskill-worker --fd 3, or " + name + " --desktop\n";
}

} // namespace SparrowickDemoHost
