#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace SparrowickDemoHost {

/// The toolkit platform the window mode opens on, chosen before the application object is made: the toolkit ends the
/// process with an abort when no platform it tries opens, so the session is checked first.
struct DisplayPlatform {
    DisplayPlatform() = delete;

    /// What the choice asks of the machine.
    struct Probes {
        /// The environment variable's value; none when unset.
        std::function<std::optional<std::string>(const char* name)> variable;
        /// Whether the toolkit's Wayland platform plug-in is installed.
        std::function<bool()> hasWaylandPlugIn;
        /// Whether the Wayland compositor the environment names accepts a connection.
        std::function<bool()> opensWayland;
        /// Whether the X server the environment names accepts a connection.
        std::function<bool()> opensX;
    };

    /// The first platform of QT_QPA_PLATFORM (a list separated by ";", each entry optionally followed by ":" and its
    /// arguments) that opens, when it is set; otherwise Wayland when WAYLAND_DISPLAY or WAYLAND_SOCKET is set and the
    /// compositor answers, then X when DISPLAY is set and the server answers. Only "wayland*" and "xcb" entries are
    /// checked; others (offscreen, ...) are taken as they are. The error is one line saying why none opens.
    [[nodiscard]] static std::expected<std::string, std::string> choose(const Probes& probes);
};

} // namespace SparrowickDemoHost
