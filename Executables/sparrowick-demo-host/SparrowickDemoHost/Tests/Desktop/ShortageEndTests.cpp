#include <SparrowickDemoHost/DemoHostCommandLine.hpp>
#include <SparrowickDemoHost/Desktop/Widgets/ShortageEnd.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Concurrency/Testing/FailingThreadStarts.hpp>
#include <Platform/Core/Testing/FailingAllocations.hpp>

#include <QtGlobal>

#include <glib.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

namespace SparrowickDemoHost {
namespace {

/// Runs `body` on a thread of its own, which nothing catches for.
void unhandledOnAThread(const std::function<void()>& body) {
    std::thread(body).join();
}

TEST(ShortageEnd, AWindowWithoutAThreadOrMemoryForItsWorkEndsWithOneLineAndItsStatus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string noThread = "sparrowick-demo-host: cannot go on without a thread for the window's work "
                                 "(Resource temporarily unavailable); this copy ends\n";
    const std::string noMemory = "sparrowick-demo-host: cannot go on without memory for the window's work; this copy "
                                 "ends\n";
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::string line;
    };
    const Case cases[] = {
        // The toolkit's own thread (its session bus, its X connection's reader) cannot be had.
        {"a thread the toolkit could not start",
         [] { qWarning("QThread::start: Thread creation error (Resource temporarily unavailable)"); }, noThread},
        // GLib ends the program with a trap where it cannot make a thread (the settings' dconf worker).
        {"a thread GLib could not make",
         [] {
             g_log("GLib", G_LOG_LEVEL_ERROR, "creating thread '%s': %s", "dconf worker",
                   "Error creating thread: Resource temporarily unavailable");
         },
         noThread},
        {"a task that got no thread",
         [] {
             unhandledOnAThread([] {
                 const Platform::Concurrency::Testing::FailingThreadStarts noThreads;
                 Platform::Concurrency::Task<void>([] {});
             });
         },
         noThread},
        {"memory that could not be had", [] { unhandledOnAThread([] { throw std::bad_alloc(); }); }, noMemory},
        // Not a byte more for the line itself: a failing allocation in the end would abort without a word.
        {"no memory left at all",
         [] {
             unhandledOnAThread([] {
                 Platform::Core::Testing::FailingAllocations::smallestFailing().store(1);
                 throw std::bad_alloc();
             });
         },
         noMemory},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EXIT(
            {
                ShortageEnd::install(DemoHostCommandLine::program);
                each.fail();
            },
            testing::ExitedWithCode(ShortageEnd::status), testing::Eq(each.line));
    }
    // Any other error nothing handled ends the program as it did.
    EXPECT_EXIT(
        {
            ShortageEnd::install(DemoHostCommandLine::program);
            unhandledOnAThread([] { throw std::runtime_error("a fault"); });
        },
        testing::KilledBySignal(SIGABRT), testing::HasSubstr("a fault"));
}

} // namespace
} // namespace SparrowickDemoHost
