/*
 * Checks that a request passes audio on only between the installing of a consumer and the end, and
 * that the end is marked once, after the buffers. The consumer writes down plain numbers, so an
 * expected sequence is a short list.
 */
#include <RuvoTranscription/SpeechAudioBufferRecognitionRequest.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace RuvoTranscription {
namespace {

using Platform::Speech::AudioPCMBuffer;

/// Records what reaches a consumer: the rate of each buffer (its name in these tests), 0 for the end mark.
struct Recording {
    std::mutex mutex;
    std::vector<double> received; // guarded by mutex

    // The consumer keeps a bare pointer to this recording, which must still exist at the last
    // delivery.
    SpeechAudioBufferRecognitionRequest::Consumer consumer() {
        return [this](std::optional<AudioPCMBuffer> buffer) {
            std::lock_guard lock(mutex);
            received.push_back(buffer ? buffer->sampleRate() : 0);
        };
    }
    std::vector<double> snapshot() {
        std::lock_guard lock(mutex);
        return received;
    }
};

// The name must not be 0, which the recording uses for the end mark.
AudioPCMBuffer named(double name) {
    return AudioPCMBuffer(name, 1, {0.0f});
}

TEST(SpeechAudioBufferRecognitionRequest, StateTable) {
    enum class Step { append, endAudio, install };
    struct Case {
        const char* name;
        // The number matters to `append` alone; the other steps carry an unused 0.
        std::vector<std::pair<Step, double>> steps;
        std::vector<double> received;
        bool completed;
    };
    // In the attached row, buffer 1 comes before the consumer and is lost, 2 and 3 pass through,
    // and the end adds 0, giving {2, 3, 0}.
    const Case cases[] = {
        {"open: appends are dropped, the end completes", {{Step::append, 1}, {Step::endAudio, 0}}, {}, true},
        {"attached: appends and one end mark",
         {{Step::append, 1}, {Step::install, 0}, {Step::append, 2}, {Step::append, 3}, {Step::endAudio, 0}},
         {2, 3, 0},
         true},
        {"completed: late appends and a second end do nothing",
         {{Step::install, 0}, {Step::append, 1}, {Step::endAudio, 0}, {Step::append, 2}, {Step::endAudio, 0}},
         {1, 0},
         true},
        {"a consumer installed after completion gets nothing",
         {{Step::endAudio, 0}, {Step::install, 0}, {Step::append, 1}, {Step::endAudio, 0}},
         {},
         true},
        {"attached and still open", {{Step::install, 0}, {Step::append, 1}}, {1}, false},
    };
    for (const Case& c : cases) {
        SpeechAudioBufferRecognitionRequest request;
        Recording recording;
        for (const auto& [step, value] : c.steps) {
            switch (step) {
            case Step::append:
                request.append(named(value));
                break;
            case Step::endAudio:
                request.endAudio();
                break;
            case Step::install:
                request.installConsumer(recording.consumer());
                break;
            }
        }
        // Must come before the snapshot: it waits for the queued steps, so the recording is
        // complete when it is read.
        EXPECT_EQ(request.isCompleted(), c.completed) << c.name;
        EXPECT_EQ(recording.snapshot(), c.received) << c.name;
    }
}

TEST(SpeechAudioBufferRecognitionRequest, AppendsFromManyThreadsAllArriveBeforeTheEnd) {
    SpeechAudioBufferRecognitionRequest request;
    Recording recording;
    request.installConsumer(recording.consumer());
    {
        // Leaving this scope joins the four threads, so their appends have been made before
        // `endAudio` is called.
        std::vector<std::jthread> appenders;
        for (int t = 0; t < 4; ++t) {
            appenders.emplace_back([&] {
                for (int i = 0; i < 50; ++i) {
                    request.append(named(1));
                }
            });
        }
    }
    request.endAudio();
    ASSERT_TRUE(request.isCompleted());
    const auto received = recording.snapshot();
    // Four threads with 50 buffers each give 200 entries, and the end mark makes 201.
    ASSERT_EQ(received.size(), 201u);
    EXPECT_EQ(received.back(), 0);
}

} // namespace
} // namespace RuvoTranscription
