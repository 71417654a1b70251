/*
 * Checks recording spans from builder to processor, the global provider registry and the
 * identifier text. Most tests build a provider around a collecting processor, start and end spans,
 * then examine the copies that the processor took. The registry test changes process-wide state,
 * so it puts the no-op provider back before it finishes.
 */
#include <Platform/Tracing/RecordingTracerProvider.hpp>
#include <Platform/Tracing/TracerProvider.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::Tracing {
namespace {

using namespace std::chrono_literals;

// Copies the data at both hooks under a lock, since spans may end on several threads. The start
// hook is used only when the constructor is told so.
class CollectingProcessor final : public SpanProcessor {
public:
    explicit CollectingProcessor(bool wantsStart = false) : wantsStart_(wantsStart) {}

    bool isStartRequired() const override { return wantsStart_; }
    bool isEndRequired() const override { return true; }
    void onStart(const SpanData& span) override {
        std::lock_guard lock(mutex_);
        started_.push_back(span);
    }
    void onEnd(const SpanData& span) override {
        std::lock_guard lock(mutex_);
        ended_.push_back(span);
    }
    void shutdown() override {}
    void forceFlush() override {}

    std::vector<SpanData> started() const {
        std::lock_guard lock(mutex_);
        return started_;
    }
    std::vector<SpanData> ended() const {
        std::lock_guard lock(mutex_);
        return ended_;
    }

private:
    bool wantsStart_;
    mutable std::mutex mutex_;
    std::vector<SpanData> started_; // guarded by mutex_
    std::vector<SpanData> ended_;   // guarded by mutex_
};

// A fixed time counted from the clock's epoch, so tests can compare times exactly.
std::chrono::system_clock::time_point at(int seconds) {
    return std::chrono::system_clock::time_point(seconds * 1s);
}

TEST(RecordingTracer, ChildSharesTheTraceAndNamesItsParent) {
    auto processor = std::make_shared<CollectingProcessor>(true);
    RecordingTracerProvider provider(processor);
    auto tracer = provider.tracer("scope", "1.0");
    auto root = tracer->spanBuilder("root").setAttribute("k", "v").startSpan();
    auto child = tracer->spanBuilder("child").setParent(*root).startSpan();
    // Stands for a parent from another process: valid identifiers, a trace state and the remote
    // flag set.
    SpanContext remote{TraceID::random(), SpanID::random(), SpanContext::sampledFlag, "a=b", true};
    auto remoteChild = tracer->spanBuilder("remote").setParent(remote).startSpan();
    // A default context has all-zero identifiers, so this span must become a root, just as if no
    // parent had been set.
    auto invalidParent = tracer->spanBuilder("orphan").setParent(SpanContext()).startSpan();

    EXPECT_TRUE(root->context().isValid());
    EXPECT_TRUE(root->context().isSampled());
    EXPECT_EQ(child->context().traceID, root->context().traceID);
    EXPECT_NE(child->context().spanID, root->context().spanID);
    EXPECT_EQ(remoteChild->context().traceID, remote.traceID);
    EXPECT_FALSE(remoteChild->context().isRemote);

    // The child ends before its parent. The indexes into `ended` below follow this list: 0 child,
    // 1 root, 2 remote child, 3 orphan.
    for (const auto& span : {child, root, remoteChild, invalidParent}) {
        span->end();
    }
    const auto ended = processor->ended();
    ASSERT_EQ(ended.size(), 4u);
    EXPECT_EQ(ended[0].parentSpanID, root->context().spanID);
    EXPECT_EQ(ended[1].parentSpanID, std::nullopt);
    EXPECT_EQ(ended[2].parentSpanID, remote.spanID);
    EXPECT_EQ(ended[3].parentSpanID, std::nullopt);
    EXPECT_EQ(ended[1].instrumentationName, "scope");
    EXPECT_EQ(ended[1].instrumentationVersion, "1.0");
    // Start attributes are there for the start hook already.
    ASSERT_EQ(processor->started().size(), 4u);
    // Started spans are listed in start order, so index 0 is the root here, while in `ended` the
    // root is index 1.
    ASSERT_NE(processor->started()[0].attributes.find("k"), nullptr);
    // `started` returns a fresh copy each time, so the found pointer is good only within this one
    // expression.
    EXPECT_EQ(std::get<std::string>(*processor->started()[0].attributes.find("k")), "v");
}

TEST(RecordingTracer, EndingIsFinalAndReachesTheProcessorOnce) {
    auto processor = std::make_shared<CollectingProcessor>();
    int tick = 0;
    // Each reading moves the time on by one second: the start reads 1, the event 2 and the end 3.
    // Setting attributes or a status does not read the clock, which the exact times below rely on.
    RecordingTracerProvider provider(processor, [&] { return at(++tick); });
    auto span = provider.tracer("scope", "1.0")->spanBuilder("s").startSpan();
    span->setAttribute("a", std::int64_t{1});
    span->setAttribute("a", std::int64_t{2});
    span->setAttribute("b", true);
    span->addEvent("e", [] {
        Attributes attributes;
        attributes.set("x", "y");
        return attributes;
    }());
    span->setStatus(SpanStatus::error("bad"));
    // The later status replaces the error, and its description is discarded because the code is
    // not an error.
    span->setStatus(SpanStatus{StatusCode::ok, "dropped"});
    EXPECT_TRUE(span->isRecording());
    span->end();
    EXPECT_FALSE(span->isRecording());
    // From here on each call comes after the end and must leave no trace. The late event and
    // second end still read the clock, but their times are thrown away.
    span->setAttribute("late", "x");
    span->addEvent("late");
    span->setStatus(SpanStatus::error("late"));
    span->end();

    const auto ended = processor->ended();
    ASSERT_EQ(ended.size(), 1u);
    const SpanData& data = ended[0];
    EXPECT_EQ(data.startTime, at(1));
    ASSERT_EQ(data.events.size(), 1u);
    EXPECT_EQ(data.events[0].time, at(2));
    EXPECT_EQ(data.endTime, at(3));
    EXPECT_EQ(data.status, SpanStatus::ok());
    // Setting "a" twice leaves one entry, with the later value 2 in the first position, so "a" and
    // "b" make two.
    ASSERT_EQ(data.attributes.size(), 2u);
    EXPECT_EQ(std::get<std::int64_t>(*data.attributes.find("a")), 2);
    EXPECT_EQ(data.attributes.begin()->first, "a");
    EXPECT_EQ(data.attributes.find("late"), nullptr);
}

TEST(RecordingTracer, ConcurrentUseEndsOnce) {
    auto processor = std::make_shared<CollectingProcessor>();
    RecordingTracerProvider provider(processor);
    auto span = provider.tracer("scope", "1.0")->spanBuilder("s").startSpan();
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
        // `t` is captured by value because the loop changes it; the span is shared by reference
        // and outlives the threads.
        threads.emplace_back([&span, t] {
            for (int i = 0; i < 100; ++i) {
                span->setAttribute("k" + std::to_string(t), std::int64_t{i});
                span->addEvent("e");
            }
            // Each thread ends the span after its own 100 rounds, perhaps while others still
            // write. How many writes get in therefore varies, and only the number of ends is
            // checked.
            span->end();
        });
    }
    // Joins the threads, so all four calls to `end` have returned before the count is read.
    threads.clear();
    EXPECT_EQ(processor->ended().size(), 1u);
}

TEST(TracerProviderRegistry, NoopUntilRegisteredAndNoopSpansCarryTheirParent) {
    // Holds only if no provider is registered when the test begins.
    ASSERT_EQ(TracerProvider::global(), TracerProvider::noop());
    auto tracer = TracerProvider::global()->tracer("scope", "1.0");
    auto root = tracer->spanBuilder("root").startSpan();
    EXPECT_FALSE(root->isRecording());
    EXPECT_FALSE(root->context().isValid());
    SpanContext remote{TraceID::random(), SpanID::random(), SpanContext::sampledFlag, "", true};
    // A no-op span takes over its parent's context whole, remote flag included, so the trace is
    // passed on even when nothing records. Without a parent, as above, its context is invalid.
    EXPECT_EQ(tracer->spanBuilder("child").setParent(remote).startSpan()->context(), remote);

    auto processor = std::make_shared<CollectingProcessor>();
    TracerProvider::registerGlobal(std::make_shared<RecordingTracerProvider>(processor));
    TracerProvider::global()->tracer("scope", "1.0")->spanBuilder("recorded").startSpan()->end();
    // This span came from the no-op provider before the registration, so ending it now must not
    // reach the processor; the count below stays at 1.
    root->end();
    // Registering null brings the no-op provider back, so later tests in the same process do not
    // record into this one.
    TracerProvider::registerGlobal(nullptr);
    EXPECT_EQ(TracerProvider::global(), TracerProvider::noop());
    ASSERT_EQ(processor->ended().size(), 1u);
    EXPECT_EQ(processor->ended()[0].name, "recorded");
}

TEST(Identifiers, HexTextIsLowercaseAndFixedLength) {
    SpanID span;
    // Covers a leading zero byte and both digits and letters, so dropped zeros or swapped halves
    // would show.
    span.bytes = {0x00, 0x01, 0xab, 0xcd, 0xef, 0x10, 0x9f, 0xff};
    EXPECT_EQ(span.hex(), "0001abcdef109fff");
    EXPECT_FALSE(SpanID().isValid());
    TraceID trace;
    // One non-zero byte, even the last, is enough to make an identifier valid.
    trace.bytes[15] = 0x0a;
    EXPECT_EQ(trace.hex(), "0000000000000000000000000000000a");
    EXPECT_TRUE(trace.isValid());
    EXPECT_NE(TraceID::random(), TraceID::random());
}

} // namespace
} // namespace Platform::Tracing
