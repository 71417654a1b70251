/*
 * Feeds DisplayPlatform::choose a table of made-up sessions and checks the platform it returns or
 * the error it gives. Each row states the environment variables and whether the Wayland plug-in,
 * the compositor and the X server answer; four lambdas hand these to choose in place of real
 * probes. The result is then flattened to one string and compared with the row's outcome.
 */
#include <SparrowickDemoHost/Desktop/DisplayPlatform.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace SparrowickDemoHost {
namespace {

TEST(DisplayPlatform, TakesTheFirstPlatformOfTheSessionThatOpensAndOtherwiseSaysWhyNone) {
    // The rows fill this by position, so the order of the fields matters: three booleans in a row
    // would swap without a compile error.
    struct Case {
        std::map<std::string, std::string> environment;
        bool plugIn = true;
        bool wayland = true;
        bool x = true;
        /// The platform, or "error: " and a text the error holds.
        std::string outcome;
    };
    // With both displays set, the flags true, false, true mean that the compositor does not
    // answer, so the X server is taken and "xcb" is expected.
    const Case cases[] = {
        {{{"WAYLAND_DISPLAY", "wayland-1"}}, true, true, true, "wayland"},
        {{{"WAYLAND_SOCKET", "5"}}, true, true, true, "wayland"},
        {{{"DISPLAY", ":1"}}, true, true, true, "xcb"},
        {{{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}}, true, true, true, "wayland"},
        // XWayland: without the plug-in or the compositor, the same session's X server.
        {{{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}}, false, true, true, "xcb"},
        {{{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}}, true, false, true, "xcb"},
        {{{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}},
         true,
         false,
         false,
         "error: cannot open the display: the Wayland compositor at WAYLAND_DISPLAY=wayland-1 does not answer; the X "
         "server at DISPLAY=:1 does not answer"},
        {{{"WAYLAND_DISPLAY", "wayland-1"}}, false, true, true, "error: qt6-wayland"},
        {{{"DISPLAY", ":987"}}, true, true, false, "error: the X server at DISPLAY=:987 does not answer"},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
         true,
         true,
         true,
         "error: no desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        // The user's own choice is kept, with its arguments, and only the entries that name a session are checked.
        {{{"QT_QPA_PLATFORM", "offscreen"}}, false, false, false, "offscreen"},
        {{{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}},
         true,
         true,
         true,
         "xcb:nograb"},
        {{{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":1"}}, true, false, true, "xcb"},
        {{{"QT_QPA_PLATFORM", "wayland-egl"}},
         true,
         false,
         true,
         "error: cannot open the display of QT_QPA_PLATFORM=wayland-egl: the Wayland compositor at the default "
         "WAYLAND_DISPLAY (wayland-0) does not answer"},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-1"}}, true, true, true, "error: DISPLAY is not set"},
        {{{"QT_QPA_PLATFORM", ";"}}, true, true, true, "error: names no platform"},
    };
    for (const auto& testCase : cases) {
        std::string session;
        for (const auto& [name, value] : testCase.environment) {
            session += name + "=" + value + " ";
        }
        // Names the row in a failure, for example "DISPLAY=:1 WAYLAND_DISPLAY=wayland-1 plug-in X"
        // when only the compositor is down.
        SCOPED_TRACE(session + (testCase.plugIn ? "plug-in " : "") + (testCase.wayland ? "compositor " : "") +
                     (testCase.x ? "X" : ""));
        const auto chosen = DisplayPlatform::choose({
            .variable = [&](const char* name) -> std::optional<std::string> {
                const auto found = testCase.environment.find(name);
                // A variable set to an empty string is passed on as present, unlike an absent one;
                // the row with two empty displays relies on this to check that choose treats them
                // as unset.
                return found != testCase.environment.end() ? std::optional(found->second) : std::nullopt;
            },
            .hasWaylandPlugIn = [&] { return testCase.plugIn; },
            .opensWayland = [&] { return testCase.wayland; },
            .opensX = [&] { return testCase.x; },
        });
        const auto shown = chosen ? *chosen : "error: " + chosen.error();
        if (testCase.outcome.starts_with("error: ")) {
            EXPECT_TRUE(shown.starts_with("error: ")) << shown;
            // An error row needs to give only a part of the message: substr(7) drops the seven
            // characters of "error: ", so "error: qt6-wayland" passes for any error that mentions
            // qt6-wayland.
            EXPECT_NE(shown.find(testCase.outcome.substr(7)), std::string::npos) << shown;
            // The error must stay on one line.
            EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
        } else {
            // Platforms must match in full, so losing the arguments of "xcb:nograb" would fail.
            EXPECT_EQ(shown, testCase.outcome);
        }
    }
}

} // namespace
} // namespace SparrowickDemoHost
