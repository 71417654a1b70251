/*
 * Queues sound names and plays them on one detached worker thread, started by the first `play`.
 * The player and the worker share a `State` by reference count; its mutex guards the queue and the
 * flags, and one condition variable signals new names, a finished sound and the stop. The worker
 * takes a name, looks up its event id and calls the backend without holding the lock.
 */
#include <Platform/Sounds/NamedSound.hpp>

#include <Platform/OSLog/Logger.hpp>
#include <Platform/Sounds/CanberraBackend.hpp>
#include <Platform/Sounds/EventSounds.hpp>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace Platform::Sounds {

namespace {

bool soundsSwitchedOff() {
    const char* setting = std::getenv("RUVO_SOUNDS");
    return setting != nullptr && std::string_view(setting) == "off";
}

} // namespace

/// Shared with the worker thread, which outlives the player when a sound hangs in the backend.
struct NamedSound::State {
    State(std::shared_ptr<EventSoundBackend> backend, std::shared_ptr<OSLog::LogSink> logSink)
        : backend(std::move(backend)), logger("PlatformSounds", "NamedSound", std::move(logSink)) {}

    const std::shared_ptr<EventSoundBackend> backend;
    const OSLog::Logger logger;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> pending; // guarded by mutex
    // Set by the first `play` and never cleared, so a player has at most one worker.
    bool started = false;            // guarded by mutex
    bool busy = false;               // guarded by mutex
    bool stopped = false;            // guarded by mutex

    void logDebug(const std::string& message) const {
        if (logger.isEnabled(OSLog::LogType::debug)) {
            logger.log(OSLog::LogType::debug, message);
        }
    }

    void playNow(const std::string& name) const {
        const auto eventID = eventSoundID(name);
        if (!eventID) {
            logDebug("no sound is named \"" + name + "\"");
            return;
        }
        if (auto played = backend->play(*eventID); !played) {
            logDebug("the sound \"" + name + "\" did not play: " + played.error());
        }
    }

    static void run(const std::shared_ptr<State>& state) {
        std::unique_lock lock(state->mutex);
        while (true) {
            // The predicate is checked before waiting, so a name queued before the thread got here
            // is not missed.
            state->changed.wait(lock, [&] { return state->stopped || !state->pending.empty(); });
            if (state->stopped) {
                return;
            }
            auto name = std::move(state->pending.front());
            state->pending.pop_front();
            // Set before the unlock: with the last name taken the queue is empty, and
            // `waitUntilIdle` would otherwise return before the backend was called.
            state->busy = true;
            lock.unlock();
            state->playNow(name);
            lock.lock();
            state->busy = false;
            state->changed.notify_all();
        }
    }
};

NamedSound::NamedSound(std::shared_ptr<EventSoundBackend> backend, std::shared_ptr<OSLog::LogSink> logSink)
    : state_(std::make_shared<State>(std::move(backend), std::move(logSink))) {}

NamedSound::~NamedSound() {
    std::lock_guard lock(state_->mutex);
    state_->stopped = true;
    state_->pending.clear();
    state_->changed.notify_all();
}

NamedSound& NamedSound::shared() {
    static NamedSound player(std::make_shared<CanberraBackend>());
    return player;
}

void NamedSound::play(std::string_view name) {
    // Read on each call, so a change of the variable takes effect with the next sound; values
    // other than "off" leave sounds on.
    if (soundsSwitchedOff()) {
        return;
    }
    std::lock_guard lock(state_->mutex);
    state_->pending.emplace_back(name);
    if (!state_->started) {
        state_->started = true;
        // Detached: joining would wait for a sound server that hangs. The thread keeps the state alive.
        std::thread([state = state_] { State::run(state); }).detach();
    }
    state_->changed.notify_all();
}

void NamedSound::waitUntilIdle() {
    std::unique_lock lock(state_->mutex);
    // A stop ends the wait too, even while the worker is still inside the backend.
    state_->changed.wait(lock, [&] { return state_->stopped || (state_->pending.empty() && !state_->busy); });
}

} // namespace Platform::Sounds
