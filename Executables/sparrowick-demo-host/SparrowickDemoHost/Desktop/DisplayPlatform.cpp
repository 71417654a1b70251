#include <SparrowickDemoHost/Desktop/DisplayPlatform.hpp>

#include <algorithm>
#include <string_view>
#include <vector>

namespace SparrowickDemoHost {

namespace {

/// The value of a variable that is set and not empty.
std::optional<std::string> setValue(const DisplayPlatform::Probes& probes, const char* name) {
    auto value = probes.variable(name);
    return value && !value->empty() ? value : std::nullopt;
}

/// How the environment names the compositor, for the line that says it does not answer.
std::string waylandSession(const DisplayPlatform::Probes& probes) {
    if (const auto display = setValue(probes, "WAYLAND_DISPLAY")) {
        return "WAYLAND_DISPLAY=" + *display;
    }
    if (setValue(probes, "WAYLAND_SOCKET")) {
        return "WAYLAND_SOCKET";
    }
    return "the default WAYLAND_DISPLAY (wayland-0)";
}

/// Why `platform` (an entry of the list, arguments included) cannot open, or none when it can.
std::optional<std::string> refusal(const DisplayPlatform::Probes& probes, std::string_view platform) {
    const auto name = platform.substr(0, platform.find(':'));
    if (name.starts_with("wayland")) {
        if (!probes.hasWaylandPlugIn()) {
            return waylandSession(probes) +
                   " needs the toolkit's Wayland platform plug-in, which is not installed (Debian: qt6-wayland)";
        }
        if (!probes.opensWayland()) {
            return "the Wayland compositor at " + waylandSession(probes) + " does not answer";
        }
        return std::nullopt;
    }
    if (name == "xcb") {
        if (const auto display = setValue(probes, "DISPLAY")) {
            if (!probes.opensX()) {
                return "the X server at DISPLAY=" + *display + " does not answer";
            }
            return std::nullopt;
        }
        return "DISPLAY is not set";
    }
    return std::nullopt;
}

} // namespace

std::expected<std::string, std::string> DisplayPlatform::choose(const Probes& probes) {
    std::vector<std::string> candidates;
    const auto chosen = setValue(probes, "QT_QPA_PLATFORM");
    if (chosen) {
        for (std::size_t start = 0; start <= chosen->size();) {
            const auto end = std::min(chosen->find(';', start), chosen->size());
            if (end > start) {
                candidates.push_back(chosen->substr(start, end - start));
            }
            start = end + 1;
        }
    } else {
        if (setValue(probes, "WAYLAND_DISPLAY") || setValue(probes, "WAYLAND_SOCKET")) {
            candidates.emplace_back("wayland");
        }
        if (setValue(probes, "DISPLAY")) {
            candidates.emplace_back("xcb");
        }
        if (candidates.empty()) {
            return std::unexpected("no desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        }
    }
    std::string reasons;
    for (const auto& candidate : candidates) {
        const auto refused = refusal(probes, candidate);
        if (!refused) {
            return candidate;
        }
        reasons += (reasons.empty() ? "" : "; ") + *refused;
    }
    if (chosen) {
        return std::unexpected("cannot open the display of QT_QPA_PLATFORM=" + *chosen + ": " +
                               (reasons.empty() ? "it names no platform" : reasons));
    }
    return std::unexpected("cannot open the display: " + reasons);
}

} // namespace SparrowickDemoHost
