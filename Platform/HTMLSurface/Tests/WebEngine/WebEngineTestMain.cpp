// The main of the WebEngine test programs: one QApplication on the virtual X server, made after the surface's
// scheme is registered, with the main executor over its event loop.
#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/HTMLSurface/Widgets/WebEngineHTMLSurface.hpp>
#include <Platform/Views/Widgets/ApplicationFonts.hpp>
#include <Platform/Views/Widgets/QtMainExecutor.hpp>
#include <Platform/Views/Widgets/Testing/LeakCheck.hpp>

#include <gmock/gmock.h>

#include <QApplication>
#include <QEvent>

#include <memory>

// Chromium as Debian builds it frees some of its objects with a size that differs from the one they were made with
// (as the page goes). The sanitizer's check of that is off in these programs only; every other check stays.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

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
    Platform::Views::checkForLeaksWhileTheToolkitRuns();
    return status;
}
