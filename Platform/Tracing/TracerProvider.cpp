/*
 * Keeps one process-wide tracer provider behind a mutex and supplies a fallback that records
 * nothing. The registry starts out holding that fallback, so global() has a provider to return
 * before any registration. The fallback's tracer still builds spans, because a span must carry a
 * context for its children.
 */
#include <Platform/Tracing/TracerProvider.hpp>

#include <mutex>
#include <utility>

namespace Platform::Tracing {
namespace {

class NoopSpan final : public Span {
public:
    explicit NoopSpan(SpanContext context) : context_(std::move(context)) {}

    void setAttribute(std::string_view, AttributeValue) override {}
    void addEvent(std::string_view, Attributes) override {}
    void setStatus(SpanStatus) override {}
    void end() override {}
    [[nodiscard]] bool isRecording() const override { return false; }
    [[nodiscard]] const SpanContext& context() const override { return context_; }

private:
    SpanContext context_;
};

class NoopTracer final : public Tracer {
public:
    std::shared_ptr<Span> start(SpanStart start) override {
        // The context is moved out of start, which is this call's own parameter. With no parent
        // the span gets a default-constructed SpanContext.
        return std::make_shared<NoopSpan>(start.parent ? std::move(*start.parent) : SpanContext());
    }
};

class NoopTracerProvider final : public TracerProvider {
public:
    std::shared_ptr<Tracer> tracer(std::string_view, std::string_view) override { return tracer_; }

private:
    std::shared_ptr<Tracer> tracer_ = std::make_shared<NoopTracer>();
};

struct Registry {
    std::mutex mutex;
    std::shared_ptr<TracerProvider> provider; // guarded by mutex
};

Registry& registry() {
    // Built on the first call, which C++ makes thread-safe; the mutex then guards later reads and
    // swaps of the pointer.
    static Registry instance{{}, TracerProvider::noop()};
    return instance;
}

} // namespace

std::shared_ptr<TracerProvider> TracerProvider::noop() {
    static const std::shared_ptr<TracerProvider> provider = std::make_shared<NoopTracerProvider>();
    return provider;
}

std::shared_ptr<TracerProvider> TracerProvider::global() {
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    return shared.provider;
}

void TracerProvider::registerGlobal(std::shared_ptr<TracerProvider> provider) {
    if (!provider) {
        provider = noop();
    }
    Registry& shared = registry();
    std::lock_guard lock(shared.mutex);
    // After the swap the parameter holds the old provider, and parameters outlive the local lock.
    shared.provider.swap(provider);
    // The previous provider is released after the lock, in case its destruction calls back.
}

} // namespace Platform::Tracing
