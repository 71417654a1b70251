/*
 * Makes spans that gather their data under a lock and hand it to one processor. The provider
 * passes its processor and clock to each tracer, and the tracer passes them on to each span.
 * Starting a span fills in its data, shows it to the start hook if wanted, and moves it into the
 * span. Ending a span freezes the data and gives it to the end hook.
 */
#include <Platform/Tracing/RecordingTracerProvider.hpp>

#include <mutex>
#include <string>
#include <utility>

namespace Platform::Tracing {
namespace {

using Clock = RecordingTracerProvider::Clock;

class RecordingSpan final : public Span {
public:
    // Members are initialized in the order they are declared, so `context_` copies from `data`
    // before `data_` moves it away. Keep `context_` declared above `data_`.
    RecordingSpan(SpanData data, std::shared_ptr<SpanProcessor> processor, Clock clock)
        : processor_(std::move(processor)), clock_(std::move(clock)), context_(data.context), data_(std::move(data)) {}

    void setAttribute(std::string_view key, AttributeValue value) override {
        std::lock_guard lock(mutex_);
        if (!ended_) {
            data_.attributes.set(key, std::move(value));
        }
    }

    void addEvent(std::string_view name, Attributes attributes) override {
        // The clock is caller code, so it runs before the lock is taken; a slow clock does not
        // block other threads using the span.
        const auto time = clock_();
        std::lock_guard lock(mutex_);
        if (!ended_) {
            data_.events.push_back(SpanEvent{std::string(name), time, std::move(attributes)});
        }
    }

    void setStatus(SpanStatus status) override {
        // Keeps the rule that only an error carries a description: an ok status given with
        // "dropped" is stored with an empty one.
        if (status.code != StatusCode::error) {
            status.description.clear();
        }
        std::lock_guard lock(mutex_);
        if (!ended_) {
            data_.status = std::move(status);
        }
    }

    void end() override {
        const auto time = clock_();
        {
            std::lock_guard lock(mutex_);
            if (ended_) {
                return;
            }
            // Set under the lock, so when several threads call `end`, just the first gets past the
            // check above and reaches the processor.
            ended_ = true;
            data_.endTime = time;
        }
        // Nothing writes the data once ended, so the processor reads it without the lock.
        if (processor_ && processor_->isEndRequired()) {
            processor_->onEnd(data_);
        }
    }

    [[nodiscard]] bool isRecording() const override {
        std::lock_guard lock(mutex_);
        return !ended_;
    }

    // Needs no lock, since the context is a const copy kept apart from the guarded data.
    [[nodiscard]] const SpanContext& context() const override { return context_; }

private:
    const std::shared_ptr<SpanProcessor> processor_;
    const Clock clock_;
    const SpanContext context_;
    mutable std::mutex mutex_;
    SpanData data_;      // guarded by mutex_ until ended_
    bool ended_ = false; // guarded by mutex_
};

class RecordingTracer final : public Tracer {
public:
    RecordingTracer(std::string_view name, std::string_view version, std::shared_ptr<SpanProcessor> processor,
                    Clock clock)
        : name_(name), version_(version), processor_(std::move(processor)), clock_(std::move(clock)) {}

    std::shared_ptr<Span> start(SpanStart start) override {
        SpanData data;
        data.name = std::move(start.name);
        // A parent with either identifier all zero is treated as no parent, and the span starts a
        // new trace.
        if (start.parent && start.parent->isValid()) {
            data.context.traceID = start.parent->traceID;
            data.context.traceState = start.parent->traceState;
            data.parentSpanID = start.parent->spanID;
        } else {
            data.context.traceID = TraceID::random();
        }
        data.context.spanID = SpanID::random();
        // Set for each span, whatever the parent's flags say. `isRemote` is not copied either, so
        // a child of a remote parent is itself local.
        data.context.traceFlags = SpanContext::sampledFlag;
        data.instrumentationName = name_;
        data.instrumentationVersion = version_;
        data.startTime = clock_();
        data.attributes = std::move(start.attributes);
        // Runs before the span object exists, on data that already has its identifiers, start time
        // and start attributes.
        if (processor_ && processor_->isStartRequired()) {
            processor_->onStart(data);
        }
        return std::make_shared<RecordingSpan>(std::move(data), processor_, clock_);
    }

private:
    std::string name_;
    std::string version_;
    std::shared_ptr<SpanProcessor> processor_;
    Clock clock_;
};

} // namespace

// An empty std::function throws when called, so a missing clock is replaced here and the spans can
// call theirs unchecked.
RecordingTracerProvider::RecordingTracerProvider(std::shared_ptr<SpanProcessor> processor, Clock clock)
    : processor_(std::move(processor)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {}

std::shared_ptr<Tracer> RecordingTracerProvider::tracer(std::string_view instrumentationName,
                                                        std::string_view instrumentationVersion) {
    return std::make_shared<RecordingTracer>(instrumentationName, instrumentationVersion, processor_, clock_);
}

} // namespace Platform::Tracing
