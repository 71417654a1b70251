#pragma once

// Header only, so that a test program with a main of its own needs no more than this include.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUVO_TESTS_LEAK_CHECKED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RUVO_TESTS_LEAK_CHECKED
#endif
#ifdef RUVO_TESTS_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace Platform::Views {

/// Runs the leak check now, in place of the one at exit; later calls do nothing. Every test program that runs the
/// toolkit calls it once its tests are done, while its application still lives: the threads the toolkit stops as the
/// application ends (its D-Bus connection's, the X11 platform's event reader, its pool's workers) are waited for only
/// until their work is done, and each frees its thread data after that, so on a loaded machine the check at exit can
/// find that data not yet freed. What the tests leave behind is all there by now. Does nothing without the checker.
inline void checkForLeaksWhileTheToolkitRuns() {
#ifdef RUVO_TESTS_LEAK_CHECKED
    __lsan_do_leak_check();
#endif
}
#undef RUVO_TESTS_LEAK_CHECKED

} // namespace Platform::Views
