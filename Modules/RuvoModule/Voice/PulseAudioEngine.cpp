/*
 * Records from the sound server's default source and hands the samples to the tap of bus 0. The
 * format is asked for over a short-lived connection with its own main loop, then kept in format_
 * for later starts. start() opens a blocking stream in that format and passes it to a thread,
 * which reads whole buffers until stop() joins it. The taps are shared between the callers and
 * that thread under mutex_.
 */
#include <RuvoModule/Voice/PulseAudioEngine.hpp>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/simple.h>

#include <memory>
#include <vector>

namespace RuvoModule {

namespace {

constexpr AudioFormat fallbackFormat{48000, 1};
constexpr std::uint32_t defaultFrames = 1024;

struct MainloopDeleter {
    void operator()(pa_mainloop* loop) const { pa_mainloop_free(loop); }
};
struct ContextDeleter {
    void operator()(pa_context* context) const {
        // Disconnecting comes first, while this reference still keeps the context alive.
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
};
struct SimpleDeleter {
    void operator()(pa_simple* stream) const { pa_simple_free(stream); }
};

struct SourceQuery {
    bool done = false;
    std::optional<AudioFormat> format;
};

void receiveSourceInfo(pa_context*, const pa_source_info* info, int eol, void* userdata) {
    auto& query = *static_cast<SourceQuery*>(userdata);
    // The server reports the source in one call and then ends the list with a non-zero eol and no
    // info. An error also arrives as a non-zero eol, so the wait ends either way and format stays
    // empty if no source came.
    if (eol != 0 || info == nullptr) {
        query.done = true;
        return;
    }
    query.format = AudioFormat{static_cast<double>(info->sample_spec.rate), info->sample_spec.channels};
}

} // namespace

std::optional<AudioFormat> PulseAudioEngine::defaultSourceFormat() {
    std::unique_ptr<pa_mainloop, MainloopDeleter> loop(pa_mainloop_new());
    if (!loop) {
        return std::nullopt;
    }
    // Declared after the loop so that it is destroyed before it: the context works through the
    // loop's API. The connection flag keeps the client library from launching a server just to
    // answer this question.
    std::unique_ptr<pa_context, ContextDeleter> context(pa_context_new(pa_mainloop_get_api(loop.get()), "Ruvo"));
    if (!context || pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return std::nullopt;
    }
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context.get());
        if (state == PA_CONTEXT_READY) {
            break;
        }
        // Each turn blocks until the loop has something to dispatch. A failed or terminated
        // context is no longer good and would never become ready, so it ends the wait.
        if (!PA_CONTEXT_IS_GOOD(state) || pa_mainloop_iterate(loop.get(), 1, nullptr) < 0) {
            return std::nullopt;
        }
    }
    SourceQuery query;
    pa_operation* operation =
        pa_context_get_source_info_by_name(context.get(), "@DEFAULT_SOURCE@", receiveSourceInfo, &query);
    if (operation == nullptr) {
        return std::nullopt;
    }
    // The operation's state is checked as well because a lost connection cancels it without
    // calling receiveSourceInfo(), and done would then stay false.
    while (!query.done && pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
        if (pa_mainloop_iterate(loop.get(), 1, nullptr) < 0) {
            break;
        }
    }
    pa_operation_unref(operation);
    if (query.format && (query.format->sampleRate <= 0 || query.format->channelCount == 0)) {
        return std::nullopt;
    }
    return query.format;
}

PulseAudioEngine::~PulseAudioEngine() {
    stop();
}

AudioFormat PulseAudioEngine::inputFormat(int) {
    if (!format_) {
        // The fallback is kept like a real answer, so the server is asked once per engine.
        format_ = defaultSourceFormat().value_or(fallbackFormat);
    }
    return *format_;
}

void PulseAudioEngine::installTap(int bus, std::uint32_t frames, TapBlock block) {
    std::lock_guard lock(mutex_);
    // Replaces a tap already on the bus. While the engine runs, the new block takes effect with
    // the next buffer, but the frame count is read only by start().
    taps_.insert_or_assign(bus, Tap{frames, std::move(block)});
}

void PulseAudioEngine::removeTap(int bus) {
    std::lock_guard lock(mutex_);
    taps_.erase(bus);
}

void PulseAudioEngine::prepare() {
    (void)inputFormat(0);
}

void PulseAudioEngine::start() {
    if (isRunning()) {
        return;
    }
    const AudioFormat format = inputFormat(0);
    std::uint32_t frames = defaultFrames;
    {
        std::lock_guard lock(mutex_);
        if (auto tap = taps_.find(0); tap != taps_.end() && tap->second.frames > 0) {
            frames = tap->second.frames;
        }
    }
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(format.sampleRate),
                              static_cast<std::uint8_t>(format.channelCount)};
    // One fragment is one tap buffer: 1024 frames of stereo floats make 1024 × 2 × 4 = 8192 bytes.
    // The other attributes are left to the server by the value -1. Without a fragment size the
    // server could deliver in larger pieces, and buffers would come late and in bursts.
    const std::uint32_t bytes = frames * format.channelCount * sizeof(float);
    const pa_buffer_attr attributes{static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
                                    static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1), bytes};
    int error = 0;
    pa_simple* stream =
        pa_simple_new(nullptr, "Ruvo", PA_STREAM_RECORD, nullptr, "Voice input", &spec, nullptr, &attributes, &error);
    if (stream == nullptr) {
        throw PulseAudioError(pa_strerror(error));
    }
    // The thread takes over the stream, and read() frees it on every way out. Format and frames
    // are handed over by value, so the thread does not touch format_.
    reading_ = std::jthread(
        [this, stream, format, frames](std::stop_token stop) { read(std::move(stop), stream, format, frames); });
}

void PulseAudioEngine::stop() {
    // Must not be called from a tap block: that runs on the reading thread, which would then be
    // joining itself. The stop request is seen between two reads, and after the join isRunning()
    // is false.
    if (reading_.joinable()) {
        reading_.request_stop();
        reading_.join();
        reading_ = std::jthread();
    }
}

void PulseAudioEngine::read(std::stop_token stop, void* handle, AudioFormat format, std::uint32_t frames) {
    const std::unique_ptr<pa_simple, SimpleDeleter> stream(static_cast<pa_simple*>(handle));
    std::vector<float> samples(static_cast<std::size_t>(frames) * format.channelCount);
    while (!stop.stop_requested()) {
        int error = 0;
        if (pa_simple_read(stream.get(), samples.data(), samples.size() * sizeof(float), &error) < 0) {
            return;
        }
        // The block is copied under the lock and called without it, so a tap may install or remove
        // taps without a deadlock. In return, a block just removed can still be called once.
        TapBlock block;
        {
            std::lock_guard lock(mutex_);
            if (auto tap = taps_.find(0); tap != taps_.end()) {
                block = tap->second.block;
            }
        }
        if (block) {
            block(Platform::Speech::AudioPCMBuffer(format.sampleRate, format.channelCount, samples));
        }
    }
}

} // namespace RuvoModule
