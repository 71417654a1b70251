#pragma once

#include <Platform/Speech/AudioPCMBuffer.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform::Speech {

/// What kind of speech a request carries; a recogniser may tune itself to it.
enum class TaskHint { unspecified, dictation, search, confirmation };

/// What to recognise, with its options. Options are set before the task starts.
class RecognitionRequest {
public:
    virtual ~RecognitionRequest() = default;

    /// Whether the handler hears interim hypotheses besides the final result. On by default.
    [[nodiscard]] bool shouldReportPartialResults() const { return shouldReportPartialResults_; }
    void setShouldReportPartialResults(bool value) { shouldReportPartialResults_ = value; }
    [[nodiscard]] TaskHint taskHint() const { return taskHint_; }
    void setTaskHint(TaskHint hint) { taskHint_ = hint; }

private:
    bool shouldReportPartialResults_ = true;
    TaskHint taskHint_ = TaskHint::unspecified;
};

/// The audio of a recorded file: RIFF WAVE, 16-bit PCM.
class FileRecognitionRequest final : public RecognitionRequest {
public:
    explicit FileRecognitionRequest(std::filesystem::path path) : path_(std::move(path)) {}
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Live audio, appended from any thread while the task runs. Appending never waits for the recogniser.
class BufferRecognitionRequest final : public RecognitionRequest {
public:
    /// Queues `buffer`; dropped once the audio has ended.
    void append(AudioPCMBuffer buffer);
    /// No more audio follows. Later calls do nothing.
    void endAudio();

    /// For recognisers: moves the queued buffers into `into` and answers whether the audio has ended.
    bool take(std::vector<AudioPCMBuffer>& into);
    /// For recognisers: `wake` runs, on the appending thread, after every append and at the end of the audio.
    void setWake(std::function<void()> wake);

private:
    std::mutex mutex_;
    std::vector<AudioPCMBuffer> queued_;          // guarded by mutex_
    bool ended_ = false;                          // guarded by mutex_
    std::shared_ptr<std::function<void()>> wake_; // guarded by mutex_
};

} // namespace Platform::Speech
