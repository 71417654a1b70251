/*
 * Forwards captured microphone buffers into a stream; `prepare` must come before `start`, and both
 * leave a running engine alone.
 */
#include <RuvoModule/Voice/AudioSession.hpp>
#include <RuvoModule/Voice/AudioSessionError.hpp>

namespace RuvoModule {

AudioSession::AudioSession(MakeEngine makeEngine, std::uint32_t bufferSize, int numberOfBus, Stream streamSubject)
    : makeEngine_(std::move(makeEngine)), bufferSize_(bufferSize), numberOfBus_(numberOfBus),
      streamSubject_(std::move(streamSubject)) {}

void AudioSession::prepare() {
    if (engine_ && engine_->isRunning()) {
        return;
    }
    if (!engine_) {
        engine_ = makeEngine_();
    }
    (void)engine_->inputFormat(numberOfBus_);
    // The engine is reused between calls and may still carry the tap of an earlier `prepare`.
    engine_->removeTap(numberOfBus_);
    engine_->installTap(numberOfBus_, bufferSize_,
                        [weak = weak_from_this()](const Platform::Speech::AudioPCMBuffer& buffer) {
                            // The session owns the engine, which holds this block; a strong
                            // capture would keep both alive. Buffers arriving after the session is
                            // gone are dropped.
                            if (auto self = weak.lock()) {
                                self->streamSubject_.send(buffer);
                            }
                        });
    engine_->prepare();
}

void AudioSession::start() {
    if (!engine_) {
        throw AudioSessionError::notPrepared();
    }
    if (!engine_->isRunning()) {
        engine_->start();
    }
}

} // namespace RuvoModule
