#pragma once

#include <RuvoModule/Voice/AudioSession.hpp>
#include <RuvoModule/Voice/AudioSpectrumProcessor.hpp>
#include <RuvoModule/Voice/VoiceInputEnvironment.hpp>

#include <RuvoApplication/Store/AssistantState.hpp>
#include <RuvoFoundationExtensions/Atomic.hpp>

#include <DXRedux/BaseMiddleware.hpp>

#include <Platform/Concurrency/Task.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace RuvoModule {

class TranscriptionService;

/// Dictation for the store: `VoiceInputAction.start` asks for permission, starts the transcription and the
/// microphone and reports the listening as `VoiceInputUpdateAction` values (levels per buffer, the text so far,
/// the end or a failure); `stopRecognitionIfNeeded` ends it. Every action goes on down the chain at once; the voice
/// work follows on the main thread. Make it with `std::make_shared` (its tasks hold it weakly).
class VoiceInputMiddleware final : public DXRedux::BaseMiddleware<RuvoApplication::AssistantState>,
                                   public std::enable_shared_from_this<VoiceInputMiddleware> {
public:
    using MakeAudioSession = std::function<std::shared_ptr<AudioSession>()>;

    explicit VoiceInputMiddleware(MakeAudioSession makeAudioSession,
                                  VoiceInputEnvironment environment = VoiceInputEnvironment::system());
    ~VoiceInputMiddleware() override;

    /// A session over the default capture source, 1024 frames a buffer on bus 0.
    [[nodiscard]] static std::shared_ptr<AudioSession> makeSystemAudioSession();

    void onAction(const DXRedux::Action& action, const DXRedux::StateReader<RuvoApplication::AssistantState>& state,
                  const DXRedux::ActionSink& dispatch, const DXRedux::ActionSink& next) override;

    [[nodiscard]] const std::shared_ptr<TranscriptionService>& transcriptionService() const {
        return environment_.transcriptionService;
    }
    /// None until first used. Main thread.
    [[nodiscard]] const std::shared_ptr<AudioSession>& audioSession() const { return audioSession_; }
    [[nodiscard]] const AudioSpectrumProcessor& audioProcessor() const { return audioProcessor_; }
    [[nodiscard]] bool isRecording() const { return isRecording_.value(); }
    [[nodiscard]] bool isStarting() const { return isStarting_.value(); }
    /// Whether the buffer task or the text task of a listening has yet to end; their last steps need the main
    /// thread. For tests and orderly shutdown.
    [[nodiscard]] bool hasUnfinishedTasks() const;

private:
    enum class Permission { granted, refused };

    void start(const DXRedux::ActionSink& dispatch);
    [[nodiscard]] Permission permission(const DXRedux::ActionSink& dispatch) const;
    void begin(const DXRedux::ActionSink& dispatch);
    void finish(const DXRedux::ActionSink& dispatch);
    void stopCapture();
    [[nodiscard]] AudioSession& session();

    VoiceInputEnvironment environment_;
    MakeAudioSession makeAudioSession_;
    std::shared_ptr<AudioSession> audioSession_; // main thread
    AudioSpectrumProcessor audioProcessor_;
    RuvoFoundationExtensions::Atomic<bool> isRecording_{false};
    RuvoFoundationExtensions::Atomic<bool> isStarting_{false};
    RuvoFoundationExtensions::Atomic<std::optional<Platform::Concurrency::Task<void>>> bufferTask_{std::nullopt};
    /// The text task of the latest listening and the buffer task of the latest stop, kept only to tell when they
    /// have ended.
    RuvoFoundationExtensions::Atomic<std::optional<Platform::Concurrency::Task<void>>> stoppedBufferTask_{std::nullopt};
    RuvoFoundationExtensions::Atomic<std::optional<Platform::Concurrency::Task<void>>> textTask_{std::nullopt};
    /// Counts listenings, so that the end of an earlier one's texts cannot finish a later one. Main thread.
    std::uint64_t listening_ = 0;
};

} // namespace RuvoModule
