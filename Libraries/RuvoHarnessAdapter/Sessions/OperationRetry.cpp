/*
 * Repeats a failing operation a fixed number of times with a short pause in between. An attempt
 * ends in one of three ways: success returns, a final failure rethrows, and any other failure is
 * logged and followed by the pause. The operation may run again after a partial effect, so it must
 * be repeatable.
 */
#include <RuvoHarnessAdapter/Sessions/OperationRetry.hpp>

#include <RuvoHarnessAdapter/AdapterLoggers.hpp>
#include <RuvoHarnessAdapter/Sessions/SessionBackendError.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Core/Error.hpp>

#include <exception>
#include <string>

namespace RuvoHarnessAdapter {

namespace {

constexpr int maximumAttempts = 3;
constexpr auto pause = Platform::Concurrency::Duration::milliseconds(50);

} // namespace

void retrying(std::string_view label, const std::function<void()>& operation,
              const Platform::Concurrency::Clock& clock) {
    for (int attempt = 1;; ++attempt) {
        try {
            operation();
            return;
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            // A failure on attempt 1 or 2 goes on, on attempt 3 it ends; a SessionBackendError on
            // attempt 1 leaves at once without a log line.
            if (attempt == maximumAttempts || Platform::Core::holds<SessionBackendError>(error)) {
                if (attempt > 1) {
                    moduleLogger().log(RuvoLoggingCore::LogLevel::warning,
                                       std::string(label) + " failed after " + std::to_string(attempt) +
                                           " attempts: " + Platform::Core::describe(error));
                }
                // A bare throw keeps the original exception object and its type.
                throw;
            }
            moduleLogger().log(RuvoLoggingCore::LogLevel::info,
                               std::string(label) + " attempt " + std::to_string(attempt) +
                                   " failed, retrying: " + Platform::Core::describe(error));
        }
        try {
            clock.sleepUntil(clock.now() + pause, Platform::Concurrency::Duration::zero());
        } catch (const Platform::Concurrency::CancellationError&) {
            // The stored messages matter more than the cancelled turn: go on at once.
        }
    }
}

} // namespace RuvoHarnessAdapter
