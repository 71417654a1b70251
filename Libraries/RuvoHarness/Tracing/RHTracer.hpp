#pragma once

#include <RuvoHarness/Tracing/SpanHandle.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Concurrency/TaskLocal.hpp>
#include <Platform/Tracing/SpanContext.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace RuvoHarness {

/// Where harness spans start: the instrumentation scope, the choice of a span's parent and its conversation. Spans
/// go to the process's registered tracer provider; with none registered nothing is recorded and everything else
/// behaves the same.
struct RHTracer {
    RHTracer() = delete;

    static constexpr std::string_view instrumentationName = "com.ruvo.ruvo-harness";
    static constexpr std::string_view version = "1.0.0";

    /// The span bound to the running task and inherited by its child tasks; null by default. Bind it with
    /// `currentSpan.withValue(handle, body)`.
    static inline const Platform::Concurrency::TaskLocal<std::shared_ptr<const SpanHandle>> currentSpan{nullptr};
    /// A parent that arrived from outside the process; used only when there is no parent handle.
    static inline const Platform::Concurrency::TaskLocal<std::optional<Platform::Tracing::SpanContext>> remoteParent{
        std::nullopt};

    /// Starts a span under `parent`, else the current span, else the remote parent, else as a root. Its
    /// conversation is `conversationID`, else the parent handle's. The new span is not made current.
    [[nodiscard]] static std::shared_ptr<const SpanHandle> startSpan(std::string_view name,
                                                                     std::shared_ptr<const SpanHandle> parent,
                                                                     std::optional<std::string> conversationID);

    /// Runs `body` in a new span bound as the current span. A return ends it OK; a cancellation ends it with its
    /// status untouched; any other error ends it with the error recorded. Errors are rethrown unchanged.
    template <typename Body> static std::invoke_result_t<Body&> withSpan(std::string_view name, Body&& body) {
        const std::shared_ptr<const SpanHandle> handle = startSpan(name, nullptr, std::nullopt);
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
                currentSpan.withValue(handle, body);
                handle->endOk();
            } else {
                std::invoke_result_t<Body&> result = currentSpan.withValue(handle, body);
                handle->endOk();
                return result;
            }
        } catch (const Platform::Concurrency::CancellationError&) {
            handle->end();
            throw;
        } catch (...) {
            handle->endError(std::current_exception());
            throw;
        }
    }
};

} // namespace RuvoHarness
