// The main of the WebEngine test programs: one QApplication on the virtual X server, made after the surface's
// scheme is registered, with the main executor over its event loop.
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/HTMLSurface/Widgets/WebEngineHTMLSurface.hpp>
#include <Platform/Views/Widgets/ApplicationFonts.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>

#include <gmock/gmock.h>

#include <QApplication>
#include <QEvent>

#include <memory>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUVO_LEAK_CHECKED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RUVO_LEAK_CHECKED
#endif
#ifdef RUVO_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

// Chromium as Debian builds it frees some of its objects with a size that differs from the one they were made with
// (as the page goes). The sanitizer's check of that is off in these programs only; every other check stays.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

namespace {

/// Runs the leak check now, while the toolkit's threads still run, in place of the one at exit. The threads the
/// toolkit stops as the program ends (QtDBus's connection thread, the X11 platform's event reader) are waited for
/// only until their work is done: each holds its thread data until it has ended, so on a loaded machine the check
/// at exit can find that data not yet freed. What the tests leave behind is all there by now.
void checkForLeaks() {
#ifdef RUVO_LEAK_CHECKED
    __lsan_do_leak_check();
#endif
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    Platform::HTMLSurface::WebEngineHTMLSurface::registerSchemes();
    QApplication application(argc, argv);
    auto executor = std::make_shared<Platform::Views::QtMainExecutor>(application);
    Platform::Concurrency::MainActor::setExecutor(executor);
    Platform::Views::useStandardFonts();
    const int status = RUN_ALL_TESTS();
    executor->runPendingJobs();
    // Surfaces hand their views to a later turn: the last test's go here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    checkForLeaks();
    return status;
}
