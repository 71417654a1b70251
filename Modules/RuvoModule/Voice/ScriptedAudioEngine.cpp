/*
 * Stands in for a capture device by keeping taps, a running flag and call counters behind one
 * mutex. A buffer goes through deliver() straight to the tap of bus 0, on the caller's thread, and
 * only between a successful start() and the next stop(). A scripted error is used up by the
 * start() that throws it.
 */
#include <RuvoModule/Voice/ScriptedAudioEngine.hpp>

#include <algorithm>

namespace RuvoModule {

void ScriptedAudioEngine::failNextStart(std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    // A second call before start() replaces the first error, and a null pointer takes the scripted
    // failure back.
    startError_ = std::move(error);
}

bool ScriptedAudioEngine::deliver(const Platform::Speech::AudioPCMBuffer& buffer) {
    TapBlock block;
    {
        std::lock_guard lock(mutex_);
        const auto tap = std::find_if(taps_.begin(), taps_.end(), [](const auto& entry) { return entry.first == 0; });
        if (!running_ || tap == taps_.end()) {
            return false;
        }
        block = tap->second;
    }
    // Called without the lock, so the tap may call back into the engine, for example stop(),
    // without a deadlock.
    block(buffer);
    return true;
}

bool ScriptedAudioEngine::hasTap(int bus) const {
    std::lock_guard lock(mutex_);
    return std::any_of(taps_.begin(), taps_.end(), [bus](const auto& entry) { return entry.first == bus; });
}

int ScriptedAudioEngine::installTapCount() const {
    std::lock_guard lock(mutex_);
    return installTapCount_;
}

int ScriptedAudioEngine::prepareCount() const {
    std::lock_guard lock(mutex_);
    return prepareCount_;
}

int ScriptedAudioEngine::startCount() const {
    std::lock_guard lock(mutex_);
    return startCount_;
}

int ScriptedAudioEngine::stopCount() const {
    std::lock_guard lock(mutex_);
    return stopCount_;
}

AudioFormat ScriptedAudioEngine::inputFormat(int) {
    return format_;
}

void ScriptedAudioEngine::installTap(int bus, std::uint32_t, TapBlock block) {
    std::lock_guard lock(mutex_);
    // Removing the old entry first keeps at most one tap per bus. The count still goes up on a
    // replacement, and the frame count is ignored: buffers keep the length deliver() is given.
    std::erase_if(taps_, [bus](const auto& entry) { return entry.first == bus; });
    taps_.emplace_back(bus, std::move(block));
    ++installTapCount_;
}

void ScriptedAudioEngine::removeTap(int bus) {
    std::lock_guard lock(mutex_);
    std::erase_if(taps_, [bus](const auto& entry) { return entry.first == bus; });
}

void ScriptedAudioEngine::prepare() {
    std::lock_guard lock(mutex_);
    ++prepareCount_;
}

void ScriptedAudioEngine::start() {
    std::exception_ptr error;
    {
        std::lock_guard lock(mutex_);
        ++startCount_;
        // The swap empties startError_, so the start after a failed one succeeds. A failed start
        // is counted too, and leaves running_ as it was.
        std::swap(error, startError_);
        if (!error) {
            running_ = true;
        }
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

void ScriptedAudioEngine::stop() {
    std::lock_guard lock(mutex_);
    running_ = false;
    // Counts calls, including those made while the engine is not running.
    ++stopCount_;
}

bool ScriptedAudioEngine::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

} // namespace RuvoModule
