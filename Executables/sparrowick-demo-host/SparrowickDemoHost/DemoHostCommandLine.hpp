#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SparrowickDemoHost {

/// The stand-in host's two command lines: the worker's, `--noUI rskill-worker --fd <descriptor>`, and the window
/// mode's, `--desktop`.
struct DemoHostCommandLine {
    DemoHostCommandLine() = delete;

    static constexpr std::string_view program = "sparrowick-demo-host";

    /// The descriptor the command line names, a decimal from 3 up (0 to 2 are the standard streams); none for any
    /// other command line.
    [[nodiscard]] static std::optional<int> workerDescriptor(const std::vector<std::string>& arguments);

    /// Whether the command line is exactly `--desktop`.
    [[nodiscard]] static bool isDesktop(const std::vector<std::string>& arguments);

    /// The line written to standard error for any other command line.
    [[nodiscard]] static std::string usageLine();
};

} // namespace SparrowickDemoHost
