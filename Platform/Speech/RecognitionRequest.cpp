/*
 * Passes audio from appending threads to a reader through one mutex-guarded queue: append and
 * endAudio change the state and then run the wake callback, while take empties the queue and
 * reports the end.
 */
#include <Platform/Speech/RecognitionRequest.hpp>

namespace Platform::Speech {

void BufferRecognitionRequest::append(AudioPCMBuffer buffer) {
    std::shared_ptr<std::function<void()>> wake;
    {
        std::lock_guard lock(mutex_);
        if (ended_) {
            return;
        }
        queued_.push_back(std::move(buffer));
        wake = wake_;
    }
    // Runs after the lock is released, so the callback may call take without deadlocking; the
    // shared copy keeps it alive if setWake replaces it meanwhile.
    if (wake) {
        (*wake)();
    }
}

void BufferRecognitionRequest::endAudio() {
    std::shared_ptr<std::function<void()>> wake;
    {
        std::lock_guard lock(mutex_);
        if (ended_) {
            return;
        }
        ended_ = true;
        wake = wake_;
    }
    if (wake) {
        (*wake)();
    }
}

bool BufferRecognitionRequest::take(std::vector<AudioPCMBuffer>& into) {
    std::lock_guard lock(mutex_);
    for (auto& buffer : queued_) {
        into.push_back(std::move(buffer));
    }
    queued_.clear();
    return ended_;
}

void BufferRecognitionRequest::setWake(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = wake ? std::make_shared<std::function<void()>>(std::move(wake)) : nullptr;
}

} // namespace Platform::Speech
