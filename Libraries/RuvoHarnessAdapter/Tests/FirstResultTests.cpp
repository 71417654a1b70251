/*
 * Checks a box that a caller can wait on until another thread settles it with a value or an error.
 * The tests settle it ahead of the read, from a second thread during the read, and from a
 * cancellation handler competing with a normal resolution. In each case the first settlement
 * decides what value() returns or throws.
 */
#include <RuvoHarnessAdapter/Control/FirstResult.hpp>

#include <Platform/Concurrency/Cancellation.hpp>
#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/Task.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Platform::Concurrency::CancellationError;
using Platform::Concurrency::Task;
using RuvoHarnessAdapter::FirstResult;

TEST(FirstResult, TheFirstResolutionWinsAndLaterOnesAreDropped) {
    const auto box = FirstResult<std::string>::make();
    box->resolve(std::string("first"));
    box->resolve(std::string("second"));
    box->resolveThrowing(std::make_exception_ptr(std::runtime_error("late")));
    EXPECT_EQ(box->value(), "first");
}

TEST(FirstResult, AWaitingCallerReturnsWhenTheResolutionComes) {
    const auto box = FirstResult<int>::make();
    // The task and the resolver thread are not ordered, so value() may start before or after
    // resolve(7). Both orders must give 7.
    Task<int> waiting([box] { return box->value(); });
    std::thread resolver([box] { box->resolve(7); });
    EXPECT_EQ(waiting.value(), 7);
    resolver.join();
}

TEST(FirstResult, AnErrorIsThrownByValue) {
    const auto box = FirstResult<int>::make();
    box->resolveThrowing(std::make_exception_ptr(std::runtime_error("capability failed")));
    try {
        (void)box->value();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "capability failed");
    }
}

TEST(FirstResult, ACancellationHandlersResolutionRacesANormalOne) {
    for (int round = 0; round < 200; ++round) {
        const auto box = FirstResult<int>::make();
        std::atomic<bool> installed = false;
        Task<int> caller([box, &installed] {
            return Platform::Concurrency::withTaskCancellationHandler(
                [&] {
                    installed = true;
                    return box->value();
                },
                [box]() noexcept { box->resolveThrowing(std::make_exception_ptr(CancellationError())); });
        });
        // Cancelling waits until the operation is running, so that the handler, not an early
        // cancellation, competes with resolve(1).
        while (!installed) {
            std::this_thread::yield();
        }
        std::thread normal([box] { box->resolve(1); });
        caller.cancel();
        const auto result = caller.result();
        normal.join();
        // Either side may win a round, so both endings are accepted: the value 1 or the
        // CancellationError, and nothing else.
        if (result) {
            EXPECT_EQ(*result, 1);
        } else {
            EXPECT_TRUE(Platform::Core::holds<CancellationError>(result.error()));
        }
    }
}

} // namespace
