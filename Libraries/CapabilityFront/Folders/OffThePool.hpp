#pragma once

#include <Platform/Concurrency/CheckedContinuation.hpp>
#include <Platform/Concurrency/ConcurrentExecutor.hpp>
#include <Platform/Concurrency/QualityOfService.hpp>

#include <exception>
#include <expected>
#include <type_traits>
#include <utility>

namespace CapabilityFront {

/// Runs blocking `work` as one job of the shared user-initiated pool and waits for its value or its error, which
/// is rethrown here. The folder tools put every index read and app-name lookup through it, so none runs on the
/// caller's thread.
template <typename Work> auto offThePool(Work work) -> std::invoke_result_t<Work&> {
    using Value = std::invoke_result_t<Work&>;
    static_assert(!std::is_void_v<Value>, "off-the-pool work hands back a value");
    using Platform::Concurrency::CheckedContinuation;
    return Platform::Concurrency::withCheckedThrowingContinuation<Value>([&work](
                                                                             CheckedContinuation<Value> continuation) {
        Platform::Concurrency::ConcurrentExecutor::shared(Platform::Concurrency::QualityOfService::userInitiated)
            .enqueue([work = std::move(work), continuation = std::move(continuation)]() mutable {
                std::expected<Value, std::exception_ptr> result = [&]() -> std::expected<Value, std::exception_ptr> {
                    try {
                        return work();
                    } catch (...) {
                        return std::unexpected(std::current_exception());
                    }
                }();
                continuation.resumeWith(std::move(result));
            });
    });
}

} // namespace CapabilityFront
