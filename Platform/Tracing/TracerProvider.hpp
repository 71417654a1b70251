#pragma once

#include <Platform/Tracing/Tracer.hpp>

#include <memory>
#include <string_view>

namespace Platform::Tracing {

/// Hands out tracers. One provider is registered for the process; until one is, a provider that records nothing
/// serves: its spans are never recording and carry their parent's context, or an invalid one.
class TracerProvider {
public:
    virtual ~TracerProvider() = default;

    [[nodiscard]] virtual std::shared_ptr<Tracer> tracer(std::string_view instrumentationName,
                                                         std::string_view instrumentationVersion) = 0;

    /// The registered provider; the recording-nothing one when none is.
    [[nodiscard]] static std::shared_ptr<TracerProvider> global();
    /// Replaces the process's provider (null restores the recording-nothing one); spans started before keep theirs.
    static void registerGlobal(std::shared_ptr<TracerProvider> provider);
    /// The provider that records nothing.
    [[nodiscard]] static std::shared_ptr<TracerProvider> noop();
};

} // namespace Platform::Tracing
