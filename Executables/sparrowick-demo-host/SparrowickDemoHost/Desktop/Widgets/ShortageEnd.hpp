#pragma once

#include <string_view>

namespace SparrowickDemoHost {

/// The end of a window that cannot go on for want of a thread or of memory: one line and `status`, at once, where
/// the toolkit or GLib could not start a thread of its own (the window would stand still, with no input and a session
/// bus waited for for good, or GLib would end it with a trap) or a `std::system_error` (no thread for a task) or
/// `std::bad_alloc` reached no handler. Anything else nothing handled ends the program as it would have.
struct ShortageEnd {
    ShortageEnd() = delete;

    /// The status of such an end (`EX_OSERR`).
    static constexpr int status = 71;

    /// Installs the ends for the rest of the program; their line, on standard error, begins with `program` and
    /// takes no memory. Main thread, before the toolkit.
    static void install(std::string_view program);
};

} // namespace SparrowickDemoHost
